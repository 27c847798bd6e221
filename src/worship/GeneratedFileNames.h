#pragma once

#include "core/Calendar.h"

#include <QDate>
#include <QString>

#include <array>

namespace carrivane {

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
