/*
 * Works out Easter and the holidays that hang on it, and turns service dates and times into file
 * names. The holiday table for a year feeds the prefix lookup, and the prefix, date and time slot
 * together form the names of the generated files. The table can hold invalid dates when Easter is
 * invalid, so lookups check each date first.
 */
#include "panels/Calendar.h"

#include "dropbox/FolderLayouts.h"
#include "platform/Paths.h"

namespace carrivane {

QDate GetEaster(int year)
{
    const int g = year % 19;
    const int c = year / 100;
    // For 2024: g is 10, c is 20, h is 214 % 30 = 4, i stays 4, j is 2521 % 7 = 1 and l is 3. That
    // gives month 3 and day 31, so 31 March.
    const int h = (c - c / 4 - (8 * c + 13) / 25 + 19 * g + 15) % 30;
    const int i = h - (h / 28) * (1 - (29 / (h + 1)) * ((21 - g) / 11));
    const int j = (year + year / 4 + i + 2 - c + c / 4) % 7;
    const int l = i - j;
    const int month = 3 + (l + 40) / 44;
    const int day = l + 28 - 31 * (month / 4);
    QDate easter(year, month, day);
    // An invalid date has weekday 0, which is not Sunday, so without the validity check this loop
    // would not end.
    while (easter.isValid() && easter.dayOfWeek() != Qt::Sunday)
        easter = easter.addDays(1);
    return easter;
}

std::array<Holiday, 13> holidayTable(int year)
{
    // The movable days are offsets from Easter: with 31 March 2024, adding 39 gives 9 May and
    // adding 49 gives 19 May.
    const QDate e = GetEaster(year);
    return {{
        {QDate(year, 12, 24), QStringLiteral("Kerstavond")},
        {QDate(year, 12, 25), QStringLiteral("1e Kerstdag")},
        {QDate(year, 12, 26), QStringLiteral("2e Kerstdag")},
        {QDate(year, 12, 31), QStringLiteral("Oudjaarsdag")},
        {QDate(year + 1, 1, 1), QStringLiteral("Nieuwjaarsdag")},
        {e, QStringLiteral("1e Paasdag")},
        {e.addDays(1), QStringLiteral("2e Paasdag")},
        {e.addDays(39), QStringLiteral("Hemelvaartsdag")},
        {e.addDays(49), QStringLiteral("1e Pinksterdag")},
        {e.addDays(50), QStringLiteral("2e Pinksterdag")},
        {e.addDays(-2), QStringLiteral("Goede vrijdag")},
        {e.addDays(-1), QStringLiteral("Stille zaterdag")},
        {e.addDays(-3), QStringLiteral("Witte donderdag")},
    }};
}

QString serviceDateText(const QDate &d) { return dateFolderName(d); }

QDate parseServiceDate(const QString &text) { return dateOfFolderName(text); }

QString holidayPrefix(const QString &language, const QDate &serviceDate, const std::array<Holiday, 13> &holidays)
{
    QString prefix;
    if (language != QLatin1String("NL"))
        return prefix;
    for (const Holiday &h : holidays)
        if (h.date.isValid() && h.date == serviceDate)
            prefix += h.name + u' ';
    return prefix;
}

QString serviceTimeText(const QString &slotText)
{
    // Windows does not allow a colon in file names: "9:30" becomes "9_30".
    QString t = slotText;
    const qsizetype colon = t.indexOf(u':');
    if (colon >= 0)
        t[colon] = u'_';
    return t;
}

GeneratedFileNames generatedFileNames(const QString &dataFolder, const QString &language, const QDate &serviceDate,
                                      const QString &slotText, const std::array<Holiday, 13> &holidays)
{
    // Two blanks separate date and time, as in "1e Paasdag 2024-03-31  9_30.ldw" with the holiday
    // prefix in front.
    const QString stamp = serviceDateText(serviceDate) + QStringLiteral("  ") + serviceTimeText(slotText);
    const QString prefix = holidayPrefix(language, serviceDate, holidays);
    const QString lists = paths::join(dataFolder, QStringLiteral("Admin\\worshiplists\\"));
    const QString screens = paths::join(dataFolder, QStringLiteral("infoscreens\\"));
    GeneratedFileNames n;
    n.worshipList = lists + prefix + stamp + QStringLiteral(".ldw");
    n.songList = screens + prefix + stamp + QStringLiteral(".ldi");
    n.songListId = paths::join(dataFolder, QStringLiteral("InfoScreens\\")) + stamp + QStringLiteral(".ldi");
    for (int k = 0; k < 3; ++k)
        n.readings[k] = screens + QString::number(k + 1) + QStringLiteral(" Bible ") + stamp + QStringLiteral(".ldi");
    return n;
}

} // namespace carrivane
