/*
 * Walks a calendar browser through a folder tree and checks where it lands, what it lists and when
 * it can move on. Qt Test runs initTestCase once before the other slots; it builds the tree, and
 * the cases then read it through a new browser of their own. ZoekZondag has to come first in a
 * case, because it sets the date folder from which back, forward and click go on. Its offset
 * counts date folders, not days or weeks.
 */
#include "panels/ServiceDateBrowser.h"
#include "support/PathCompare.h"
#include "support/TempTree.h"

#include <QtTest>

using namespace carrivane;
using carrivane::test::TempTree;

// The browser over a Dutch calendar folder laid out as members fill it.
class TestServiceDateBrowser : public QObject {
    Q_OBJECT

    TempTree m_dropbox;
    // Empty until initTestCase has run, so browser() is of use only after that.
    QString m_dates;

    // Returns a new browser that has its folder and title prefix but no position yet, so a case
    // cannot inherit the position of another.
    ServiceDateBrowser browser() const
    {
        ServiceDateBrowser b;
        b.setDatesFolder(m_dates);
        b.setTitlePrefix(QStringLiteral("Bestanden voor: "));
        return b;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_dropbox.mkdir(QStringLiteral("Komende Zondagen"));
        m_dates = m_dropbox.path(QStringLiteral("Komende Zondagen"));
        // The date folders are the 15th, 22nd, 24th and 29th; the 22nd comes into being as the
        // parent of its subfolders. The 24th is a Tuesday: a name in date form counts, not just a
        // Sunday. ".sync" and "notes" must never be landed on.
        for (const char *f :
             {"Komende Zondagen/.sync", "Komende Zondagen/notes", "Komende Zondagen/2013-12-15",
              "Komende Zondagen/2013-12-24", "Komende Zondagen/2013-12-29", "Komende Zondagen/2013-12-22/2e dienst",
              "Komende Zondagen/2013-12-22/Middag dienst", "Komende Zondagen/2013-12-22/.dropbox.cache"})
            m_dropbox.mkdir(QLatin1String(f));
        // "1e dienst" and "Beamer" have no mkdir of their own; writing the files has to create
        // them. The mix of "b.txt" and "A.doc" shows whether sorting ignores case.
        for (const char *f :
             {"Komende Zondagen/2013-12-22/Liturgie.pptx", "Komende Zondagen/2013-12-22/b.txt",
              "Komende Zondagen/2013-12-22/A.doc", "Komende Zondagen/2013-12-22/1e dienst/Mededelingen.ppt",
              "Komende Zondagen/2013-12-22/1e dienst/Beamer/intro.mp4"})
            m_dropbox.write(QLatin1String(f), "x");
    }

    void positioning_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("shown"); // empty: nothing changes
        QTest::newRow("on a date folder") << 0 << "2013-12-22"
                                          << "2013-12-22";
        // Without an exact match the first later folder is taken: from the 18th that is the 22nd,
        // not the 15th, although the 15th is nearer.
        QTest::newRow("between two: the next one") << 0 << "2013-12-18"
                                                   << "2013-12-22";
        QTest::newRow("before the first") << 0 << "2013-01-01"
                                          << "2013-12-15";
        // In the order 15, 22, 24, 29 the 22nd is second; one step back is the 15th, seven days
        // earlier, while one step forward is just two days on.
        QTest::newRow("one back") << -1 << "2013-12-22"
                                  << "2013-12-15";
        QTest::newRow("one forward") << 1 << "2013-12-22"
                                     << "2013-12-24";
        // The last folder is the 29th, so nothing lies on or after the 30th and the search fails.
        QTest::newRow("after the last") << 0 << "2013-12-30"
                                        << "";
        QTest::newRow("back from the first") << -1 << "2013-12-15"
                                             << "";
        QTest::newRow("forward from the last") << 1 << "2013-12-29"
                                               << "";
        QTest::newRow("not a date") << 0 << "notes"
                                    << "";
    }
    void positioning()
    {
        QFETCH(int, offset);
        QFETCH(QString, date);
        QFETCH(QString, shown);
        ServiceDateBrowser b = browser();
        // Starts from a known position, so that a refused search can be seen to leave the folder,
        // the title and the shown path as they were.
        QVERIFY(b.ZoekZondag(0, QStringLiteral("2013-12-24")));
        QCOMPARE(b.ZoekZondag(offset, date), !shown.isEmpty());
        const QString expected = shown.isEmpty() ? QStringLiteral("2013-12-24") : shown;
        QCOMPARE(b.currentDateFolder(), expected);
        QCOMPARE(b.title(), QStringLiteral("Bestanden voor: ") + expected);
        QCOMPARE_PATHS(b.shownFolder(), m_dates + u'/' + expected);
    }

    void dateFolderListing()
    {
        ServiceDateBrowser b = browser();
        QVERIFY(b.ZoekZondag(0, QDate(2013, 12, 22)));
        // Folders (without "." ones) first, then files, without regard to case.
        QCOMPARE(b.entryTexts(), (QStringList{"  Folder: 1e dienst", "  Folder: 2e dienst", "  Folder: Middag dienst",
                                              "A.doc", "b.txt", "Liturgie.pptx"}));
    }

    void backAndForwardAtTheEnds()
    {
        ServiceDateBrowser b = browser();
        // Earlier than any folder, so the browser lands on the first one, where going back is
        // refused.
        QVERIFY(b.ZoekZondag(0, QDate(2013, 12, 1)));
        QCOMPARE(b.currentDateFolder(), QStringLiteral("2013-12-15"));
        QVERIFY(!b.backEnabled());
        QVERIFY(b.forwardEnabled());
        QVERIFY(!b.back());

        QStringList walked{b.currentDateFolder()};
        // Ends when forward() refuses at the last folder. The starting folder was put in before
        // the loop, so four names come from three steps.
        while (b.forward())
            walked << b.currentDateFolder();
        QCOMPARE(walked, (QStringList{"2013-12-15", "2013-12-22", "2013-12-24", "2013-12-29"}));
        QVERIFY(b.backEnabled());
        QVERIFY(!b.forwardEnabled());
        // One step back from the 29th must free the forward button again.
        QVERIFY(b.back());
        QCOMPARE(b.currentDateFolder(), QStringLiteral("2013-12-24"));
        QVERIFY(b.forwardEnabled());
    }

    void openServiceFolderAndGoBack()
    {
        ServiceDateBrowser b = browser();
        QVERIFY(b.ZoekZondag(0, QDate(2013, 12, 22)));
        const QString title = b.title();

        // click takes a row of the entry list. If the text is missing, indexOf gives -1, which
        // click refuses, so this line fails in that case too.
        QVERIFY(b.click(b.entryTexts().indexOf(QStringLiteral("  Folder: 1e dienst"))));
        QCOMPARE(b.selectedServiceFolder(), QStringLiteral("1e dienst"));
        QCOMPARE_PATHS(b.shownFolder(), m_dates + QStringLiteral("/2013-12-22/1e dienst"));
        QCOMPARE(b.entryTexts().first(), QStringLiteral("  Back "));
        // Just the first row is fixed here; the others are sorted before the comparison, so their
        // order in a service folder is not tested.
        QStringList rest = b.entryTexts().mid(1);
        rest.sort();
        QCOMPARE(rest, (QStringList{"  Folder: Beamer", "Mededelingen.ppt"}));
        // Title and buttons belong to the date, not to the open subfolder: the 22nd has a
        // neighbour on both sides, so both stay enabled.
        QCOMPARE(b.title(), title);
        QVERIFY(b.backEnabled() && b.forwardEnabled());

        // A file click does nothing but forget the chosen service folder.
        QVERIFY(!b.click(b.entryTexts().indexOf(QStringLiteral("Mededelingen.ppt"))));
        QCOMPARE(b.selectedServiceFolder(), QString());
        QCOMPARE_PATHS(b.shownFolder(), m_dates + QStringLiteral("/2013-12-22/1e dienst"));

        QVERIFY(b.click(0)); // "  Back "
        QCOMPARE_PATHS(b.shownFolder(), m_dates + QStringLiteral("/2013-12-22"));
        QCOMPARE(b.entryTexts().first(), QStringLiteral("  Folder: 1e dienst"));
        QCOMPARE(b.selectedServiceFolder(), QString());

        // Rows before and past the list are refused and must not crash.
        QVERIFY(!b.click(-1));
        QVERIFY(!b.click(99));
    }

    // A folder inside a service folder opens where it is (beside the service folder it
    // does not exist, and the list would show nothing of it).
    void folderInsideAServiceFolder()
    {
        ServiceDateBrowser b = browser();
        QVERIFY(b.ZoekZondag(0, QDate(2013, 12, 22)));
        QVERIFY(b.click(b.entryTexts().indexOf(QStringLiteral("  Folder: 1e dienst"))));
        QVERIFY(b.click(b.entryTexts().indexOf(QStringLiteral("  Folder: Beamer"))));
        QCOMPARE_PATHS(b.shownFolder(), m_dates + QStringLiteral("/2013-12-22/1e dienst/Beamer"));
        QCOMPARE(b.entryTexts(), (QStringList{"  Back ", "intro.mp4"}));
        // "  Back " leads from two levels down straight to the date folder, not to "1e dienst" in
        // between.
        QVERIFY(b.click(0));
        QCOMPARE_PATHS(b.shownFolder(), m_dates + QStringLiteral("/2013-12-22"));
    }

    void missingCalendarFolder()
    {
        ServiceDateBrowser b;
        // This folder is never made. For the same date the existing calendar would give the 22nd,
        // so the refusal comes from the missing folder alone.
        b.setDatesFolder(m_dropbox.path(QStringLiteral("Coming Sundays")));
        QVERIFY(!b.ZoekZondag(0, QDate(2013, 12, 18)));
        QVERIFY(b.entries().isEmpty());
        QVERIFY(!b.backEnabled() && !b.forwardEnabled());
        QVERIFY(!b.back() && !b.forward());
        QCOMPARE(b.shownFolder(), QString());
    }
};

// The browser needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestServiceDateBrowser)
#include "tst_servicedatebrowser.moc"
