#pragma once

#include <QDate>
#include <QString>

#include <array>

namespace carrivane {

// One church holiday of the year (date and Dutch name).
struct Holiday {
    QDate date;
    QString name;
};

// Easter Sunday of a Gregorian year.
QDate GetEaster(int year);
// The 13 church holidays of `year` (New Year's Day of year + 1 included), in table order.
std::array<Holiday, 13> holidayTable(int year);
// yyyy-mm-dd: the name of a date folder, and how generated file names carry a service date.
QString serviceDateText(const QDate &d);
// A service date read back: exactly "yyyy-mm-dd" naming a real day; invalid otherwise
// (folders with other names are not date folders).
QDate parseServiceDate(const QString &text);

// The holiday's name and one blank when the language is "NL" and the date is in the
// table; empty otherwise.
QString holidayPrefix(const QString &language, const QDate &serviceDate, const std::array<Holiday, 13> &holidays);
// A time slot text as file names carry it: "09:00  uur" becomes "09_00  uur". Every
// character that a Windows file name cannot hold (\ / : * ? " < > | and control characters)
// becomes "_".
QString serviceTimeText(const QString &slotText);

} // namespace carrivane
