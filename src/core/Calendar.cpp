/*
 * Derives the church holidays from the date of Easter and converts service dates and time slots to
 * and from the text used in file names. The caller builds a table for one year and hands it to
 * holidayPrefix(), which finds names only for dates in that table.
 */
#include "core/Calendar.h"

namespace carrivane {

QDate GetEaster(int year)
{
    const int g = year % 19;
    const int c = year / 100;
    // i places the full moon in days after 21 March, j is its weekday (0 for Sunday) and l the
    // Sunday on or before it; Easter is a week after that. For 2024, h = 4, i = 4, j = 1 and l =
    // 3, giving 31 March.
    const int h = (c - c / 4 - (8 * c + 13) / 25 + 19 * g + 15) % 30;
    const int i = h - (h / 28) * (1 - (29 / (h + 1)) * ((21 - g) / 11));
    const int j = (year + year / 4 + i + 2 - c + c / 4) % 7;
    const int l = i - j;
    const int month = 3 + (l + 40) / 44;
    const int day = l + 28 - 31 * (month / 4);
    QDate easter(year, month, day);
    // An invalid date has weekday 0 and would never reach Sunday, so the validity test is what
    // ends the loop for year 0.
    while (easter.isValid() && easter.dayOfWeek() != Qt::Sunday)
        easter = easter.addDays(1);
    return easter;
}

// 1 January of `year` itself is absent: 2025-01-01 is found in the table for 2024.
std::array<Holiday, 13> holidayTable(int year)
{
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

QString serviceDateText(const QDate &d)
{
    return QStringLiteral("%1-%2-%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QDate parseServiceDate(const QString &text)
{
    if (text.size() != 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return {};
    // toInt() alone accepts a sign, so "2024-+1-05" would otherwise pass as a date.
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return {};
    return QDate(text.left(4).toInt(), text.mid(5, 2).toInt(), text.right(2).toInt());
}

QString holidayPrefix(const QString &language, const QDate &serviceDate, const std::array<Holiday, 13> &holidays)
{
    QString prefix;
    if (language != QLatin1String("NL"))
        return prefix;
    // Two invalid dates compare equal, so without isValid() an invalid service date would match
    // invalid Easter entries.
    for (const Holiday &h : holidays)
        if (h.date.isValid() && h.date == serviceDate)
            prefix += h.name + u' ';
    return prefix;
}

QString serviceTimeText(const QString &slotText)
{
    // The first ":" always became "_"; every other character a Windows name cannot hold
    // goes the same way, so a slot never names a folder, a stream or an unusable file.
    QString t = slotText;
    for (QChar &c : t)
        if (c.unicode() < 0x20 || QStringView(u"\\/:*?\"<>|").contains(c))
            c = u'_';
    return t;
}

} // namespace carrivane
