/*
 * Checks the event log on real files in a temporary folder, with a fixed clock so that whole lines
 * can be compared byte for byte. The first tests cover writing: the form of a line, a file that is
 * moved between two lines, and writes that fail. The others cover Reducelogsize, which cuts the
 * log back to its last five runs, counted by the banner lines, and must leave it untouched when it
 * cannot write.
 */
#include "core/EventLog.h"
#include "platform/AnsiCodec.h"
#include "support/FixedClock.h"
#include "support/TempTree.h"

#include <QtTest>

using namespace carrivane;

namespace {
const QString kBanner = QStringLiteral("===============================");

// Builds the lines of a log with two lines for each run, the banner first. Without a preamble, run
// n therefore starts at index 2(n-1), which the expected values rely on when they cut with mid().
QStringList runs(int count, const QString &preamble = {})
{
    QStringList lines;
    if (!preamble.isEmpty())
        lines << preamble;
    for (int i = 1; i <= count; ++i)
        lines << "01-12-2013 10:00:00 " + kBanner
              << QStringLiteral("01-12-2013 10:00:01 Program Started, run %1").arg(i);
    return lines;
}
} // namespace

class TestEventLog : public QObject {
    Q_OBJECT

private slots:
    void lineForm();
    void opensAndClosesTheFileForEveryLine();
    void failedWritesAreCountedNotThrown_data();
    void failedWritesAreCountedNotThrown();
    void reducelogsize_data();
    void reducelogsize();
    void reducelogsizeKeepsTheLogWhenItCannotWrite_data();
    void reducelogsizeKeepsTheLogWhenItCannotWrite();
};

void TestEventLog::lineForm()
{
    test::TempTree t;
    const FixedClock clock(QDate(2013, 12, 8), QTime(9, 5, 3));
    EventLog log(t.path("Carrivane.Log"), clock);
    // A system locale with other digits and date order changes nothing.
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    // The results are gathered in one flag because a failing QVERIFY returns at once, which would
    // leave the Arabic locale set for the tests that follow. The default is put back before
    // anything is verified.
    const bool ok = log.WriteLog(kBanner) && log.WriteLog(QStringLiteral("Café €"))
                    && log.WriteLog(QStringLiteral("Not copied:\rSong.xml\r\nTwo.xml"));
    QLocale::setDefault(old);
    QVERIFY(ok);
    // The file is in the Windows ANSI code page, one byte for a character: E9 for é and 80 for the
    // euro sign. A line break inside a message becomes one blank, also for the pair \r\n, so a
    // message stays on one line.
    QCOMPARE(t.read("Carrivane.Log"), QByteArray("08-12-2013 09:05:03 ===============================\r\n"
                                                 "08-12-2013 09:05:03 Caf\xE9 \x80\r\n"
                                                 "08-12-2013 09:05:03 Not copied: Song.xml Two.xml\r\n"));
    QCOMPARE(log.failedWrites(), 0);
}

void TestEventLog::opensAndClosesTheFileForEveryLine()
{
    test::TempTree t;
    const FixedClock clock(QDate(2013, 12, 8), QTime(23, 59, 59));
    EventLog log(t.path("Carrivane.Log"), clock);
    QVERIFY(log.ensureExists());
    QCOMPARE(t.read("Carrivane.Log"), QByteArray());
    QVERIFY(log.WriteLog("first"));
    // Another program (the copy to the shared folder, a user) may move it between lines.
    QVERIFY(QFile::rename(t.path("Carrivane.Log"), t.path("Old.Log")));
    QVERIFY(log.WriteLog("second"));
    QCOMPARE(t.read("Carrivane.Log"), QByteArray("08-12-2013 23:59:59 second\r\n"));
    QCOMPARE(t.read("Old.Log"), QByteArray("08-12-2013 23:59:59 first\r\n"));
}

void TestEventLog::failedWritesAreCountedNotThrown_data()
{
    QTest::addColumn<QString>("situation");
    QTest::newRow("folder with the log's name") << "folder";
    QTest::newRow("write-protected log") << "protected";
    QTest::newRow("folder missing") << "no folder";
}

void TestEventLog::failedWritesAreCountedNotThrown()
{
    QFETCH(QString, situation);
    test::TempTree t;
    QString path = t.path("Carrivane.Log");
    if (situation == "folder") {
        t.mkdir("Carrivane.Log");
    } else if (situation == "protected") {
        t.write("Carrivane.Log", "old\r\n");
        QVERIFY(t.writeProtect("Carrivane.Log"));
    } else {
        // The folder "gone" is not made, and writing a line does not create it.
        path = t.path("gone/Carrivane.Log");
    }
    const FixedClock clock(QDate(2013, 12, 8));
    EventLog log(path, clock);
    QVERIFY(!log.WriteLog("Store started"));
    QVERIFY(!log.WriteLog("Store ended"));
    // Each failed line adds one to the count, and the second call is still attempted after the
    // first has failed.
    QCOMPARE(log.failedWrites(), 2);
    if (situation == "protected")
        QCOMPARE(t.read("Carrivane.Log"), QByteArray("old\r\n"));
}

void TestEventLog::reducelogsize_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("no banner") << QStringList{"a", "b"} << QStringList{"a", "b"};
    QTest::newRow("five runs") << runs(5, "older line") << runs(5, "older line");
    // Run 1 goes, and with it the older line before its banner: 13 lines become the 10 of runs 2
    // to 6. With five runs nothing is cut, so there the older line stays.
    QTest::newRow("six runs") << runs(6, "older line") << runs(6).mid(2);
    QTest::newRow("seven runs") << runs(7) << runs(7).mid(4);
    QStringList inside = runs(5);
    // A line counts as a banner when it contains the signs anywhere. This one makes six with the
    // five real banners, so the cut falls on it and only the very first banner, at index 0, is
    // lost.
    inside.insert(1, "01-12-2013 10:00:02 Not found: x" + kBanner + "x");
    QTest::newRow("banner inside other text") << inside << inside.mid(1);
    QStringList short30 = runs(5);
    // One sign short of the banner, so it does not count: the log still has five runs and stays
    // whole.
    short30.insert(3, "01-12-2013 10:00:02 " + kBanner.mid(1));
    QTest::newRow("thirty equals signs") << short30 << short30;
}

void TestEventLog::reducelogsize()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, kept);
    test::TempTree t;
    t.write("Carrivane.Log", ansiEncode(joinLinesCrLf(lines)));
    const FixedClock clock(QDate(2013, 12, 8));
    EventLog log(t.path("Carrivane.Log"), clock);
    QVERIFY(log.Reducelogsize());
    QCOMPARE(splitLines(ansiDecode(t.read("Carrivane.Log"))), kept);
    // The comparison of bytes also covers what splitting into lines hides, such as the CR LF line
    // ends.
    QCOMPARE(t.read("Carrivane.Log"), ansiEncode(joinLinesCrLf(kept)));
    // No temporary file or backup may stay behind beside the log.
    QCOMPARE(t.files(""), QStringList{"Carrivane.Log"});
}

void TestEventLog::reducelogsizeKeepsTheLogWhenItCannotWrite_data()
{
    QTest::addColumn<QString>("protect");
    QTest::newRow("write-protected log") << "Carrivane.Log";
    QTest::newRow("write-protected folder") << "";
}

void TestEventLog::reducelogsizeKeepsTheLogWhenItCannotWrite()
{
    QFETCH(QString, protect);
    test::TempTree t;
    // Eight runs are more than the five that are kept, so there is something to cut and the call
    // has to try to write.
    const QByteArray before = ansiEncode(joinLinesCrLf(runs(8)));
    t.write("Carrivane.Log", before);
    QVERIFY(t.writeProtect(protect));
    const FixedClock clock(QDate(2013, 12, 8));
    EventLog log(t.path("Carrivane.Log"), clock);
    QVERIFY(!log.Reducelogsize());
    // The log must be whole after the failure, not emptied or half written, and the folder must
    // hold no leftover of the attempt.
    QCOMPARE(t.read("Carrivane.Log"), before);
    QCOMPARE(t.files(""), QStringList{"Carrivane.Log"});
}

QTEST_GUILESS_MAIN(TestEventLog)
#include "tst_eventlog.moc"
