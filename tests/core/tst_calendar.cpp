/*
 * Checks the date and naming functions behind the service folders: Easter, the holiday table built
 * on it, the text form of a service date, file-name text for a time slot, and the holiday prefix.
 * Apart from the 2013 holiday table, each test takes its rows from the function of the same name
 * ending in _data, which Qt Test runs first. The functions work on their arguments alone, so the
 * rows need no files, no clock and no order.
 */
#include "core/Calendar.h"

#include <QtTest>

using namespace carrivane;

class TestCalendar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void easter_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("easter");
        QTest::newRow("2011") << 2011 << QDate(2011, 4, 24);
        QTest::newRow("2013") << 2013 << QDate(2013, 3, 31);
        QTest::newRow("2014") << 2014 << QDate(2014, 4, 20);
        // 1900 and 2100 are divisible by 100 but not by 400 and have no 29 February, while 2000
        // has one. A calculation that treats every fourth year as a leap year can pass the years
        // around 2013 and still fail here.
        QTest::newRow("1900, century") << 1900 << QDate(1900, 4, 15);
        QTest::newRow("2000, century leap year") << 2000 << QDate(2000, 4, 23);
        QTest::newRow("2100, century") << 2100 << QDate(2100, 3, 28);
        QTest::newRow("2038, latest possible") << 2038 << QDate(2038, 4, 25);
        QTest::newRow("2285, earliest possible") << 2285 << QDate(2285, 3, 22);
    }
    void easter()
    {
        QFETCH(int, year);
        QFETCH(QDate, easter);
        QCOMPARE(GetEaster(year), easter);
    }

    void holidaysOf2013()
    {
        const auto t = holidayTable(2013);
        // The loop compares by index, so the order of the table is checked too: the fixed days
        // first, with New Year's Day taken from the following year, then the days that move with
        // Easter, not sorted by date. From Easter on 31 March 2013, Ascension Day is 39 days
        // later, 9 May, and Whit Sunday 49 days later, 19 May.
        const QList<QPair<QDate, QString>> expected{
            {QDate(2013, 12, 24), "Kerstavond"},    {QDate(2013, 12, 25), "1e Kerstdag"},
            {QDate(2013, 12, 26), "2e Kerstdag"},   {QDate(2013, 12, 31), "Oudjaarsdag"},
            {QDate(2014, 1, 1), "Nieuwjaarsdag"},   {QDate(2013, 3, 31), "1e Paasdag"},
            {QDate(2013, 4, 1), "2e Paasdag"},      {QDate(2013, 5, 9), "Hemelvaartsdag"},
            {QDate(2013, 5, 19), "1e Pinksterdag"}, {QDate(2013, 5, 20), "2e Pinksterdag"},
            {QDate(2013, 3, 29), "Goede vrijdag"},  {QDate(2013, 3, 30), "Stille zaterdag"},
            {QDate(2013, 3, 28), "Witte donderdag"}};
        for (int i = 0; i < 13; ++i) {
            QCOMPARE(t[i].date, expected.at(i).first);
            QCOMPARE(t[i].name, expected.at(i).second);
        }
        QCOMPARE(t[7].date.dayOfWeek(), int(Qt::Thursday));
    }

    void serviceDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("padded") << "2014-01-05" << QDate(2014, 1, 5);
        QTest::newRow("end of year") << "2013-12-31" << QDate(2013, 12, 31);
        // Well formed, but February 2013 has 28 days. A refused text gives a null QDate, and two
        // null dates compare equal, so the refused rows need no separate test.
        QTest::newRow("no such day") << "2013-02-30" << QDate();
        QTest::newRow("not padded") << "2013-1-5" << QDate();
        QTest::newRow("trailing text") << "2013-12-22 old" << QDate();
        QTest::newRow("other separator") << "2013/12/22" << QDate();
        QTest::newRow("a word") << "notes" << QDate();
        // This has the ten characters and both dashes of a proper date. QString::toInt accepts a
        // leading plus sign, so reading the fields as numbers is not enough to refuse it.
        QTest::newRow("sign in a field") << "2013-+1-05" << QDate();
    }
    void serviceDates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(parseServiceDate(text), date);
        // Only an accepted text has to come back unchanged; a null date has no text to compare
        // with.
        if (date.isValid())
            QCOMPARE(serviceDateText(date), text);
    }

    void timeText_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("text");
        QTest::newRow("two blanks kept") << "09:00  uur"
                                         << "09_00  uur";
        QTest::newRow("one blank") << "17:00 uur"
                                   << "17_00 uur";
        // A second ":" would make an NTFS stream of the name; Windows and FAT sticks take
        // none of these characters.
        QTest::newRow("every colon") << "9:30:00 hour"
                                     << "9_30_00 hour";
        QTest::newRow("slash") << "18:00 1e/2e uur"
                               << "18_00 1e_2e uur";
        QTest::newRow("what Windows refuses") << "a\\b*c?d\"e<f>g|h"
                                              << "a_b_c_d_e_f_g_h";
        QTest::newRow("control characters") << QStringLiteral("10:00\tuur\x01") << "10_00_uur_";
        QTest::newRow("no colon") << "evening"
                                  << "evening";
        QTest::newRow("non-ASCII kept") << "Avond · Kerstfeest"
                                        << "Avond · Kerstfeest";
    }
    void timeText()
    {
        QFETCH(QString, slot);
        QFETCH(QString, text);
        QCOMPARE(serviceTimeText(slot), text);
    }

    void prefixOnlyInDutch_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("NL Whit Sunday") << "NL" << QDate(2011, 6, 12) << "1e Pinksterdag ";
        // One week after Whit Sunday, which in 2011 is 24 April plus 49 days, 12 June. Being a
        // Sunday alone gives no prefix.
        QTest::newRow("NL ordinary Sunday") << "NL" << QDate(2011, 6, 19) << "";
        QTest::newRow("UK Whit Sunday") << "UK" << QDate(2011, 6, 12) << "";
        QTest::newRow("DE Christmas") << "DE" << QDate(2011, 12, 25) << "";
    }
    void prefixOnlyInDutch()
    {
        QFETCH(QString, language);
        QFETCH(QDate, date);
        QFETCH(QString, prefix);
        // The table is the same for every row, so the empty prefix for UK on 12 June comes from
        // the language and not from a missing holiday. The Dutch prefix ends in a blank, ready for
        // text to follow it directly.
        QCOMPARE(holidayPrefix(language, date, holidayTable(2011)), prefix);
    }
};

QTEST_GUILESS_MAIN(TestCalendar)
#include "tst_calendar.moc"
