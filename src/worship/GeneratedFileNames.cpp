/*
 * Builds the full paths for one service from a shared stamp, the date and the time with two blanks
 * between, so that the worship list, song list and readings of a service carry matching names.
 */
#include "worship/GeneratedFileNames.h"

#include "platform/Paths.h"

namespace carrivane {

GeneratedFileNames generatedFileNames(const QString &dataFolder, const QString &language, const QDate &serviceDate,
                                      const QString &slotText, const std::array<Holiday, 13> &holidays)
{
    const QString stamp = serviceDateText(serviceDate) + QStringLiteral("  ") + serviceTimeText(slotText);
    const QString prefix = holidayPrefix(language, serviceDate, holidays);
    const QString lists = paths::join(dataFolder, QStringLiteral("Admin\\worshiplists\\"));
    const QString screens = paths::join(dataFolder, QStringLiteral("infoscreens\\"));
    GeneratedFileNames n;
    n.worshipList = lists + prefix + stamp + QStringLiteral(".ldw");
    n.songList = screens + prefix + stamp + QStringLiteral(".ldi");
    // Differs from songList in the folder's capitals even when no holiday prefix applies, so the
    // two strings are not interchangeable.
    n.songListId = paths::join(dataFolder, QStringLiteral("InfoScreens\\")) + stamp + QStringLiteral(".ldi");
    // Readings count from 1 in the names: index 0 gives "1 Bible ...".
    for (int k = 0; k < 3; ++k)
        n.readings[k] = screens + QString::number(k + 1) + QStringLiteral(" Bible ") + stamp + QStringLiteral(".ldi");
    return n;
}

} // namespace carrivane
