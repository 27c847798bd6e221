/*
 * Runs CreateDropboxfolders on fixed days against temporary folders and checks which date folders
 * it makes, keeps, prunes and logs. Each test builds a Run, puts any folders of earlier use into
 * its Dropbox tree, then calls start(), which makes the clock and the log and does the pass under
 * test. The outcome is read back from the disk, from the log with its line prefix cut off, and
 * from the fake platform's trash list. Folders the pass has to find must therefore be written
 * before start(), and the log can be read only after it.
 */
#include "core/EventLog.h"
#include "core/Languages.h"
#include "dropbox/FolderLayouts.h"
#include "platform/AnsiCodec.h"
#include "support/FakePlatform.h"
#include "support/FixedClock.h"
#include "support/PathCompare.h"
#include "support/TempTree.h"

#include <QDir>
#include <QtTest>

using namespace carrivane;
using carrivane::test::TempTree;

namespace {

LanguageTexts ukTexts()
{
    // The program's own English texts, so the tests follow the tables.
    return languageTable(QStringLiteral("UK"))->texts;
}

// The holiday table of a year, written out here rather than taken from the calendar code.
std::array<Holiday, 13> holidays(QDate easter, int year)
{
    // The first five entries follow from the year, with New Year's Day in the next one; the other
    // eight are counted from Easter. With Easter on 2011-04-24, 39 days later is 2011-06-02 and 49
    // days later is Sunday 2011-06-12. The caller must pass an Easter that belongs to the year, as
    // nothing here checks it.
    return {{{QDate(year, 12, 24), "Kerstavond"},
             {QDate(year, 12, 25), "1e Kerstdag"},
             {QDate(year, 12, 26), "2e Kerstdag"},
             {QDate(year, 12, 31), "Oudjaarsdag"},
             {QDate(year + 1, 1, 1), "Nieuwjaarsdag"},
             {easter, "1e Paasdag"},
             {easter.addDays(1), "2e Paasdag"},
             {easter.addDays(39), "Hemelvaartsdag"},
             {easter.addDays(49), "1e Pinksterdag"},
             {easter.addDays(50), "2e Pinksterdag"},
             {easter.addDays(-2), "Goede vrijdag"},
             {easter.addDays(-1), "Stille zaterdag"},
             {easter.addDays(-3), "Witte donderdag"}}};
}

// Both ends count, and the dates come out in ascending order, written the way the folders are
// named.
QStringList sundaysBetween(QDate from, QDate to)
{
    QStringList out;
    for (QDate d = from; d <= to; d = d.addDays(1))
        if (d.dayOfWeek() == Qt::Sunday)
            out << d.toString(QStringLiteral("yyyy-MM-dd"));
    return out;
}

// One run on a fixed day against a real Dropbox folder.
struct Run {
    TempTree dropbox;
    FakePlatform platform;
    // Null until start() runs. The clock stands before the log, so it is destroyed after the log
    // that was built on it.
    std::unique_ptr<FixedClock> clock;
    std::unique_ptr<EventLog> log;
    // The log lies in a tree of its own, so the Dropbox tree holds nothing but what a test or the
    // pass put there. noLanguageLoaded relies on this when it expects an empty root.
    TempTree logFolder;

    QString datesFolder() const { return dropbox.path(QStringLiteral("Coming Sundays")); }

    void start(QDate today, const std::array<Holiday, 13> &table, const LanguageTexts &texts = ukTexts())
    {
        clock = std::make_unique<FixedClock>(today);
        log = std::make_unique<EventLog>(logFolder.path(QStringLiteral("Carrivane.Log")), *clock);
        log->ensureExists();
        CreateDropboxfolders(dropbox.root(), texts, table, today, platform, *log);
    }
    QStringList dateFolders() const
    {
        // Hidden folders are listed too, so a stray one spoils the comparison instead of going
        // unnoticed. Sorting by name puts yyyy-MM-dd dates in order of time.
        return QDir(datesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
    QStringList logTexts() const
    {
        QStringList out;
        // An empty text formatted by the same log gives the length of what stands before a text,
        // so the cut follows the log's own format. This holds as long as that part is equally long
        // on each line.
        const int prefix = log->formatLine(QString()).size();
        for (const QString &line : splitLines(ansiDecode(logFolder.read(QStringLiteral("Carrivane.Log")))))
            out << line.mid(prefix);
        return out;
    }
};

} // namespace

class TestFolderLayouts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wednesdayBeforeChristmas2013()
    {
        Run run;
        // On this day Easter 2013 and the days counted from it are past, the last being
        // 2013-05-20. Only the five holidays from Christmas Eve to New Year's Day can add folders.
        run.start(QDate(2013, 12, 18), holidays(QDate(2013, 3, 31), 2013));

        // The end lies 180 days after the start, which gives 26 Sundays. None of the five holidays
        // is a Sunday, so 31 folders are expected.
        QStringList expected = sundaysBetween(QDate(2013, 12, 18), QDate(2014, 6, 16));
        QCOMPARE(expected.first(), QStringLiteral("2013-12-22"));
        QCOMPARE(expected.last(), QStringLiteral("2014-06-15"));
        const QStringList holidayFolders{"2013-12-24", "2013-12-25", "2013-12-26", "2013-12-31", "2014-01-01"};
        expected += holidayFolders;
        expected.sort();
        QCOMPARE(run.dateFolders(), expected);

        const QString sunday = run.datesFolder() + QStringLiteral("/2013-12-22/");
        for (const char *service : {"First Service", "Second Service", "Evening Service"})
            QVERIFY(QFileInfo(sunday + service).isDir());
        for (const QString &h : holidayFolders)
            QVERIFY(QDir(run.datesFolder() + u'/' + h).isEmpty());

        const QStringList log = run.logTexts();
        const QStringList seen = test::asFileSystemSees(log);
        // The logged lines and the expected line both go through asFileSystemSees, so they are
        // compared in the same form.
        QCOMPARE(seen.count(test::asFileSystemSees(QStringLiteral("Created folder: ") + run.datesFolder()
                                                   + QStringLiteral("/2013-12-24"))),
                 1);
        QCOMPARE(seen.count(test::asFileSystemSees(QStringLiteral("Created folderStructure: ") + run.datesFolder()
                                                   + QStringLiteral("/2013-12-29"))),
                 1);
        // The colon in the search text matters: without it the "Created folderStructure: " lines
        // would match as well. With it the two kinds are counted apart, here 5 and 26.
        QCOMPARE(log.filter(QStringLiteral("Created folder: ")).size(), holidayFolders.size());
        QCOMPARE(log.filter(QStringLiteral("Created folderStructure: ")).size(),
                 expected.size() - holidayFolders.size());

        // A second start finds everything in place and logs nothing new.
        const int before = run.logTexts().size();
        // Called directly, since start() would build a new clock and a new log; the counts before
        // and after have to come from the same log.
        CreateDropboxfolders(run.dropbox.root(), ukTexts(), holidays(QDate(2013, 3, 31), 2013), QDate(2013, 12, 18),
                             run.platform, *run.log);
        QCOMPARE(run.logTexts().size(), before);
        QVERIFY(run.platform.trashed.isEmpty());
    }

    // On Easter Sunday 2011: today's folder, the three holidays of the past days, and the
    // holidays after Easter each before their following Sunday; no folder of their own for
    // Easter Sunday and Whit Sunday.
    void startOnASunday()
    {
        Run run;
        const QDate easter(2011, 4, 24);
        run.start(easter, holidays(easter, 2011));
        const QStringList folders = run.dateFolders();
        for (const char *d : {"2011-04-21", "2011-04-22", "2011-04-23", "2011-04-24", "2011-04-25", "2011-06-02",
                              "2011-06-12", "2011-06-13"})
            QVERIFY2(folders.contains(QLatin1String(d)), d);
        QVERIFY(QFileInfo(run.datesFolder() + QStringLiteral("/2011-04-24/First Service")).isDir());
        QVERIFY(!QFileInfo(run.datesFolder() + QStringLiteral("/2011-04-21/First Service")).exists());
        // The 180 days hold 26 Sundays. The six others are 21, 22, 23 and 25 April, 2 June and 13
        // June, while the year-end holidays of the table lie beyond the last day, 2011-10-21.
        QCOMPARE(folders.size(), sundaysBetween(easter, easter.addDays(180)).size() + 6);
    }

    void pruning_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("lastSundayStays");
        // The folder in question is 2013-12-15. The two rows pin the age limit from both sides.
        QTest::newRow("Wednesday: three days old stays") << QDate(2013, 12, 18) << true;
        QTest::newRow("Thursday: four days old goes") << QDate(2013, 12, 19) << false;
    }
    void pruning()
    {
        QFETCH(QDate, today);
        QFETCH(bool, lastSundayStays);
        Run run;
        // Both old folders hold a file, so pruning has to cope with folders that are not empty.
        run.dropbox.write(QStringLiteral("Coming Sundays/2013-12-15/First Service/liturgy.pptx"), "x");
        run.dropbox.write(QStringLiteral("Coming Sundays/2013-11-03/notes.txt"), "x");
        // Not date folders: never touched.
        for (const char *keep :
             {"Coming Sundays/.sync/2013-01-01", "Coming Sundays/.2013-01-01", "Coming Sundays/notes",
              "Coming Sundays/2013-02-30", "Coming Sundays/2013-1-5", "Coming Sundays/2013-11-03 old"})
            run.dropbox.mkdir(QLatin1String(keep));
        // The name is a valid date and old enough to go, so only its being a file keeps it.
        run.dropbox.write(QStringLiteral("Coming Sundays/2013-01-06"), "a file, not a folder");

        run.start(today, holidays(QDate(2013, 3, 31), 2013));

        QVERIFY(!run.dropbox.exists(QStringLiteral("Coming Sundays/2013-11-03")));
        QCOMPARE(run.dropbox.exists(QStringLiteral("Coming Sundays/2013-12-15/First Service/liturgy.pptx")),
                 lastSundayStays);
        for (const char *keep : {"Coming Sundays/.sync/2013-01-01", "Coming Sundays/.2013-01-01",
                                 "Coming Sundays/notes", "Coming Sundays/2013-02-30", "Coming Sundays/2013-1-5",
                                 "Coming Sundays/2013-11-03 old", "Coming Sundays/2013-01-06"})
            QVERIFY2(run.dropbox.exists(QLatin1String(keep)), keep);

        QStringList deleted = run.logTexts().filter(QStringLiteral("Deleted folder: "));
        QStringList expected{QStringLiteral("Deleted folder: ") + run.datesFolder() + QStringLiteral("/2013-11-03")};
        if (!lastSundayStays)
            expected << QStringLiteral("Deleted folder: ") + run.datesFolder() + QStringLiteral("/2013-12-15");
        QCOMPARE_PATHS(deleted, expected);
        QCOMPARE(run.platform.trashed.size(), expected.size()); // through the trash, not deleted for good
    }

    // A folder that could not be removed is not logged as deleted.
    void failedDeletionIsNotReportedAsDone()
    {
        Run run;
        // The folder below is 45 days old on the day of the run, so the pass does try to remove it
        // and meets the failing trash.
        run.platform.trashWorks = false;
        run.dropbox.mkdir(QStringLiteral("Coming Sundays/2013-11-03"));
        run.start(QDate(2013, 12, 18), holidays(QDate(2013, 3, 31), 2013));
        QVERIFY(run.dropbox.exists(QStringLiteral("Coming Sundays/2013-11-03")));
        const QStringList log = run.logTexts();
        QVERIFY(log.filter(QStringLiteral("Deleted folder: ")).isEmpty());
        QCOMPARE(log.filter(QStringLiteral("Could not delete folder: ")).size(), 1);
    }

    // Names compare without regard to case: an existing folder in other case is used.
    void existingFoldersInOtherCaseAreReused()
    {
        Run run;
        run.dropbox.mkdir(QStringLiteral("coming sundays/2013-12-22/first service"));
        run.start(QDate(2013, 12, 18), holidays(QDate(2013, 3, 31), 2013));
        QCOMPARE(QDir(run.dropbox.root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"coming sundays"});
        const QStringList created = QDir(run.dropbox.path(QStringLiteral("coming sundays/2013-12-22")))
                                        .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        // Only the two missing services are added beside the existing one. The sort is
        // case-sensitive, which puts the lower-case name last.
        QCOMPARE(created, (QStringList{"Evening Service", "Second Service", "first service"}));
        QVERIFY(run.logTexts().filter(QStringLiteral("2013-12-22")).isEmpty());
    }

    // Without the language's folder name nothing may be created in the Dropbox root.
    void noLanguageLoaded()
    {
        Run run;
        run.start(QDate(2013, 12, 18), holidays(QDate(2013, 3, 31), 2013), LanguageTexts{});
        QVERIFY(QDir(run.dropbox.root()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFolderLayouts)
#include "tst_folderlayouts.moc"
