#pragma once

#include "app/RunState.h"

#include <QDate>
#include <QString>

#include <array>

namespace carrivane {

// Easter Sunday of a Gregorian year.
QDate GetEaster(int year);
// The 13 church holidays of `year` (New Year's Day of year + 1 included), in table order.
std::array<Holiday, 13> holidayTable(int year);
// yyyy-mm-dd
QString serviceDateText(const QDate &d);
// A service date read back: exactly "yyyy-mm-dd" naming a real day; invalid otherwise
// (folders with other names are not date folders).
QDate parseServiceDate(const QString &text);

// The holiday's name and one blank when the language is "NL" and the date is in the
// table; empty otherwise.
QString holidayPrefix(const QString &language, const QDate &serviceDate, const std::array<Holiday, 13> &holidays);
// A time slot text as file names carry it: its first ":" becomes "_".
QString serviceTimeText(const QString &slotText);

// The files the worship-list builder writes for one service, with full paths.
struct GeneratedFileNames {
    QString worshipList;             // Admin\worshiplists\ P D "  " T .ldw
    QString songList;                // infoscreens\ P D "  " T .ldi
    QString songListId;              // InfoScreens\ D "  " T .ldi (no prefix): the list's own ItemID
    std::array<QString, 3> readings; // infoscreens\ "k Bible " D "  " T .ldi
};
GeneratedFileNames generatedFileNames(const QString &dataFolder, const QString &language, const QDate &serviceDate,
                                      const QString &slotText, const std::array<Holiday, 13> &holidays);

} // namespace carrivane
