/*
 * Checks the panel code against real files in a temporary tree: which names a folder shows, which
 * items the week selection ticks, how the old transfer folder is moved and which path a button
 * opens. Most tests build their own tree, call the functions under test and compare the names,
 * ticks or paths that come back. The current time is handed in rather than read from the clock, so
 * age limits can be tested to the second. The one process-wide setting that is changed, TZ, is put
 * back within the same test.
 */
#include "panels/FilePanels.h"

#include "core/RunState.h"
#include "platform/FileOps.h"
#include "support/FakePlatform.h"
#include "support/PathCompare.h"
#include "support/TempTree.h"

#include <QFile>
#include <QTimeZone>
#include <QtTest>

using namespace carrivane;
using carrivane::test::TempTree;

// QTest::addColumn and QFETCH carry a Tick in a QVariant, which needs the type declared to Qt. The
// macro specialises a Qt template, so it has to stand outside the namespaces and before the first
// use.
Q_DECLARE_METATYPE(carrivane::Tick)

namespace {

// No time zone is given, so this is noon in the machine's local zone. File stamps are set relative
// to it and the same value goes to selectionTicks, so the results do not depend on the day of the
// run.
const QDateTime kNow(QDate(2013, 12, 18), QTime(12, 0, 0));

#ifdef Q_OS_LINUX
// A file whose name a Linux file system takes and Windows does not.
void writeRaw(const QString &folder, const QString &name)
{
    // The two parts are joined as they are: the folder has to end in a separator, or the file
    // lands beside it under a run-together name.
    QFile f(folder + name);
    // A failing QVERIFY returns from this helper only; the test that called it is marked as failed
    // but goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}
#endif

} // namespace

// Qt Test runs the private slots as tests and calls a slot named like a test plus _data first,
// then the test once per row. Renaming one of such a pair cuts the test off from its rows.
class TestFilePanels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void masks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("match");
        QTest::newRow("plain") << "talk.ppt"
                               << "*.ppt" << true;
        QTest::newRow("case") << "TALK.PpT"
                              << "*.ppt" << true;
        // A mask with a three-letter extension also takes longer extensions that begin with those
        // letters, so "*.ppt" finds "pptx". The "four-letter mask is exact" row below shows that
        // this does not carry over to "*.docx".
        QTest::newRow("longer extension") << "talk.pptx"
                                          << "*.ppt" << true;
        QTest::newRow("longer, upper case") << "CLIP.MP4V"
                                            << "*.mp4" << true;
        QTest::newRow("other extension") << "talk.pps"
                                         << "*.ppt" << false;
        QTest::newRow("shorter extension") << "talk.pp"
                                           << "*.ppt" << false;
        // Only what follows the last dot counts as the extension: here that is "bak", although
        // ".ppt" occurs earlier in the name.
        QTest::newRow("extension inside") << "talk.ppt.bak"
                                          << "*.ppt" << false;
        QTest::newRow("no extension") << "ppt"
                                      << "*.ppt" << false;
        QTest::newRow("upper-case mask") << "show.smx"
                                         << "*.SMX" << true;
        // "*.*" stands for every name, even one without a dot; taken literally it would miss
        // README.
        QTest::newRow("all, no dot") << "README"
                                     << "*.*" << true;
        QTest::newRow("all") << "a.b.c"
                             << "*.*" << true;
        QTest::newRow("question mark") << "a1.ldw"
                                       << "a?.ldw" << true;
        // The question mark has to use up a character: "a1" fits "a?", a bare "a" does not.
        QTest::newRow("question mark needs one") << "a.ldw"
                                                 << "a?.ldw" << false;
        QTest::newRow("four-letter mask is exact") << "x.docx2"
                                                   << "*.docx" << false;
        QTest::newRow("dotted base") << "v1.2.mp3"
                                     << "*.mp3" << true;
    }
    void masks()
    {
        QFETCH(QString, name);
        QFETCH(QString, mask);
        QFETCH(bool, match);
        QCOMPARE(matchesMask(name, mask), match);
    }

    // The six PC panels from one data folder, names written in another case than the
    // program composes them.
    void pcPanels()
    {
        TempTree t;
        t.write("Admin/WorshipLists/b.ldw");
        t.write("Admin/WorshipLists/A.LDW");
        t.write("Admin/WorshipLists/notes.txt");
        t.write("InfoScreens/1 Bible Mat 5.ldi");
        t.write("PowerPoint/talk.pptx");
        t.write("PowerPoint/Break.ppt");
        t.write("PowerPoint/show.pps");
        // A folder whose name fits the mask. The PowerPoint panel is expected to list it, while
        // the folder sub.pdf made below must stay out of the Info panel.
        t.mkdir("PowerPoint/archive.ppt");
        t.write("media/song.mp3");
        t.write("media/clip.MP4");
        t.write("media/notes.txt");
        t.write("media/show.smx");
        // Fits the media masks but lies one level down; the listing does not go into subfolders.
        t.write("media/Oud/old.mp3");
        t.write("Documents/psalm 23.xml");
        t.write("Info/rooster.pdf");
        t.write("Info/readme");
        t.mkdir("Info/sub.pdf");

        const QString data = t.root();
        // The order ignores case. By character code "Break.ppt" would come before "archive.ppt" in
        // the PowerPoint list below.
        QCOMPARE(listPcPanel(data, PcPanel::Worship).names, (QStringList{"A.LDW", "b.ldw"}));
        QCOMPARE(listPcPanel(data, PcPanel::InfoScreens).names, QStringList{"1 Bible Mat 5.ldi"});
        QCOMPARE(listPcPanel(data, PcPanel::Powerpoint).names, (QStringList{"archive.ppt", "Break.ppt", "talk.pptx"}));
        QCOMPARE(listPcPanel(data, PcPanel::Media).names, (QStringList{"clip.MP4", "show.smx", "song.mp3"}));
        QCOMPARE(listPcPanel(data, PcPanel::Export).names, QStringList{"psalm 23.xml"});
        // The Info panel does not go by extension: "readme" has none and is still listed.
        QCOMPARE(listPcPanel(data, PcPanel::Info).names, (QStringList{"readme", "rooster.pdf"}));
        // Files that the masks pass over, such as notes.txt, are no problem worth a log line.
        QVERIFY(listPcPanel(data, PcPanel::Media).problems.isEmpty());
    }

    void missingOrBadFolders()
    {
        TempTree t;
        // A data folder without its subfolders, or one that went away: empty, quietly.
        PanelListing l = listPcPanel(t.root(), PcPanel::Media);
        QVERIFY(l.names.isEmpty());
        QVERIFY(l.problems.isEmpty());
        l = listPcPanel(t.path("gone/"), PcPanel::Media);
        QVERIFY(l.names.isEmpty() && l.problems.isEmpty());
        // An empty path, as when no drive is chosen, must give an empty list and not the contents
        // of the working directory.
        QVERIFY(listUsbMedium({}).names.isEmpty());

#ifdef Q_OS_LINUX
        // Linux only: a file system that takes such names.
        // A name Windows cannot store is listed (the store refuses it by name), with a line for the log.
        const QString media = t.mkdir("Media");
        t.write("Media/good.mp3");
        writeRaw(media, QStringLiteral("what?.mp3"));
        // On Linux a backslash is an ordinary character, so this makes one file inside Media with
        // an odd name. Windows would read the same text as a path two folders up.
        writeRaw(media, QStringLiteral("..\\..\\evil.mp3"));
        l = listPcPanel(t.root(), PcPanel::Media);
        QCOMPARE(l.names, (QStringList{"..\\..\\evil.mp3", "good.mp3", "what?.mp3"}));
        // One line for each of the two odd names, none for good.mp3.
        QCOMPARE(l.problems.size(), 2);
        QVERIFY(l.problems.first().startsWith("File with a name Windows cannot store: "));
#endif
    }

    void unreadableFolder()
    {
        TempTree t;
        const QString media = t.mkdir("Media");
        t.write("Media/a.mp3");
        // Write permission alone takes away both reading and searching the folder, so its entries
        // cannot be listed.
        QFile::setPermissions(media, QFileDevice::WriteOwner);
        // Some users, such as root, are not held back by permissions. If the file can still be
        // seen the test proves nothing, so it is skipped, after the permissions are put back
        // because QSKIP leaves the function.
        if (QFileInfo(media).isReadable() && QDir(media).entryList(QDir::Files).size() == 1) {
            QFile::setPermissions(media, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("permissions do not stop this user");
        }
        const PanelListing l = listPcPanel(t.root(), PcPanel::Media);
        // Put back before the checks: a failing check returns at once and would leave a closed
        // folder behind that is hard to remove.
        QFile::setPermissions(media, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(l.names.isEmpty());
        // An existing folder that cannot be read is reported, unlike a missing one, which is
        // passed over quietly.
        QCOMPARE(l.problems.size(), 1);
        QVERIFY(l.problems.first().startsWith("Cannot read folder: "));
    }

    // The medium panel: the known extensions differ between a stick and the Dropbox
    // medium, and only the Dropbox side honours the transfer INI's Media keys.
    void mediumListing_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("usb");
        QTest::addColumn<QStringList>("dropbox");
        // What a stick shows of the files made in mediumListing(): song.mp3, voice.wma, intro.mov
        // and x.ini are left out, whatever the INI says.
        const QStringList usb{"a.LDW", "Info.docx", "talk.pptx"};
        // The Dropbox side adds mp3 and wma by itself; intro.mov comes in only when a Media key
        // names it.
        const QStringList dropbox{"a.LDW", "Info.docx", "song.mp3", "talk.pptx", "voice.wma"};
        QTest::newRow("no INI") << QByteArray() << usb << dropbox;
        // The key names a file that is not there. It neither adds other.mov to the list nor lets
        // in other files with the extension mov.
        QTest::newRow("no Media key") << QByteArray("[Media]\r\nother.mov=other.mov\r\n") << usb << dropbox;
        QTest::newRow("Media key") << QByteArray("[Settings]\r\nx=1\r\n[Media]\r\nintro.mov=intro.mov\r\n") << usb
                                   << QStringList{"a.LDW",    "Info.docx", "intro.mov",
                                                  "song.mp3", "talk.pptx", "voice.wma"};
        // The section and the key both differ in case here, so the row shows that the two together
        // are not honoured, not which of them decides.
        QTest::newRow("key in another case") << QByteArray("[media]\r\nIntro.mov=Intro.mov\r\n") << usb << dropbox;
        QTest::newRow("key in another section") << QByteArray("[Images]\r\nintro.mov=intro.mov\r\n") << usb << dropbox;
    }
    void mediumListing()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, usb);
        QFETCH(QStringList, dropbox);
        TempTree t;
        for (const char *n : {"a.LDW", "talk.pptx", "song.mp3", "voice.wma", "intro.mov", "Info.docx", "x.ini"})
            t.write(QStringLiteral("Carrivane/") + QLatin1String(n));
        // Lies in the backup subfolder and must not turn up in either list.
        t.write("Carrivane/backup/b.ldw");
        // An empty value means that no INI is written at all, so the "no INI" row tests a missing
        // file and not an empty one.
        if (!ini.isEmpty())
            t.write("Carrivane/Carrivane.INI", ini);
        const QString folder = t.path("Carrivane/");
        // Both functions read the same folder, so any difference between the two lists comes from
        // their own rules and not from the files.
        QCOMPARE(listUsbMedium(folder).names, usb);
        QCOMPARE(listDropboxMedium(folder, QStringLiteral("Carrivane.INI")).names, dropbox);
    }

#ifdef Q_OS_LINUX
    // Linux only: links (Wine shows a link as what it points to).
    void linksOnTheMediumAreNotListed()
    {
        TempTree t;
        const QString outside = t.write("secret/passwords.txt", "x");
        t.write("Carrivane/a.ldw");
        QVERIFY(QFile::link(outside, t.path("Carrivane/passwords.txt")));
        const PanelListing l = listUsbMedium(t.path("Carrivane/"));
        QCOMPARE(l.names, QStringList{"a.ldw"});
        // The link is left out but not silently: one problem is recorded.
        QCOMPARE(l.problems.size(), 1);
    }
#endif

    // A copy in progress, or one a killed run left behind, is no file of the set.
    void temporaryFilesAreNotListed()
    {
        TempTree t;
        // Creates only the temporary file for a target and not the target itself, which is what a
        // copy stopped halfway leaves. The name comes from files::temporaryNameFor, so the test
        // does not repeat its pattern.
        const auto temporaryFor = [&](const QString &rel) {
            const QString path = files::temporaryNameFor(t.path(rel));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("half");
        };
        t.write("data/Media/clip.mp4");
        temporaryFor("data/Media/film.mp4");
        t.write("data/info/notes.pdf");
        temporaryFor("data/info/rooster.pdf");
        t.write("Carrivane/a.ldw");
        temporaryFor("Carrivane/b.ldw");
        temporaryFor("Carrivane/intro.mov");
        t.write("Carrivane/backup/a.ldw");
        temporaryFor("Carrivane/backup/b.ldw");
        // Even a Media key that names the temporary file must not bring it into the Dropbox list.
        // The key fits the file made above only if temporaryNameFor gives the same name for the
        // same path on both calls.
        const QString tempKey = QFileInfo(files::temporaryNameFor(t.path("Carrivane/intro.mov"))).fileName();
        t.write("Carrivane/Carrivane.INI", "[Media]\r\n" + tempKey.toUtf8() + "=x\r\n");
        // Gives the backup an INI as well, so both sides hold two real files. With the temporary
        // files counted it would be four against three, and the button would show.
        t.write("Carrivane/backup/Carrivane.INI");

        QCOMPARE(listPcPanel(t.path("data/"), PcPanel::Media).names, QStringList{"clip.mp4"});
        QCOMPARE(listPcPanel(t.path("data/"), PcPanel::Info).names, QStringList{"notes.pdf"});
        QCOMPARE(listUsbMedium(t.path("Carrivane/")).names, QStringList{"a.ldw"});
        QCOMPARE(listDropboxMedium(t.path("Carrivane/"), QStringLiteral("Carrivane.INI")).names, QStringList{"a.ldw"});
        // Nor counted: the set and its backup hold the same files.
        QVERIFY(!restoreButtonShown(t.path("Carrivane/")));
    }

    // The button shows when the backup holds at least one file and its number of files differs
    // from that of the set, in either direction. An empty or missing backup has nothing to
    // restore.
    void restoreButton_data()
    {
        QTest::addColumn<int>("here");
        QTest::addColumn<int>("backup");
        QTest::addColumn<bool>("shown");
        QTest::newRow("5/5") << 5 << 5 << false;
        QTest::newRow("5/0") << 5 << 0 << false;
        QTest::newRow("no backup folder") << 5 << -1 << false;
        QTest::newRow("5/7") << 5 << 7 << true;
        QTest::newRow("after a load: 0/6") << 0 << 6 << true;
        QTest::newRow("7/5") << 7 << 5 << true;
    }
    void restoreButton()
    {
        QFETCH(int, here);
        QFETCH(int, backup);
        QFETCH(bool, shown);
        TempTree t;
        t.mkdir("Carrivane");
        for (int i = 0; i < here; ++i)
            t.write(QStringLiteral("Carrivane/f%1.ldw").arg(i));
        // Zero still makes the folder, so "5/0" is an empty backup, while -1 leaves the folder out
        // altogether.
        if (backup >= 0)
            t.mkdir("Carrivane/Backup"); // written by the store in this case
        for (int i = 0; i < backup; ++i)
            t.write(QStringLiteral("Carrivane/Backup/f%1.ldw").arg(i));
        // The extra folder goes to one side only. If it were counted, the "5/5" row would become
        // five against six and show the button.
        t.mkdir(backup >= 0 ? "Carrivane/Backup/sub" : "Carrivane/sub"); // folders are not counted
        QCOMPARE(restoreButtonShown(t.path("Carrivane/")), shown);
    }

    // A file stamped exactly seven days ago is unticked; a folder of the name keeps the tick.
    void weekRule_data()
    {
        QTest::addColumn<int>("secondsAgo"); // -1: a folder of that name; -2: no such entry
        QTest::addColumn<carrivane::Tick>("tick");
        QTest::newRow("an hour ago") << 3600 << Tick::On;
        QTest::newRow("yesterday") << 24 * 3600 << Tick::On;
        // The limit itself is already too old: 604799 seconds give On, 604800 give Off.
        QTest::newRow("seven days less a second") << 7 * 24 * 3600 - 1 << Tick::On;
        QTest::newRow("exactly seven days") << 7 * 24 * 3600 << Tick::Off;
        QTest::newRow("eight days") << 8 * 24 * 3600 << Tick::Off;
        QTest::newRow("a folder of the name") << -1 << Tick::Keep;
        QTest::newRow("gone since the listing") << -2 << Tick::Keep;
    }
    void weekRule()
    {
        QFETCH(int, secondsAgo);
        QFETCH(carrivane::Tick, tick);
        TempTree t;
        t.mkdir("Admin/WorshipLists");
        if (secondsAgo == -1) {
            t.mkdir("Admin/WorshipLists/x.ldw");
        } else if (secondsAgo >= 0) {
            t.write("Admin/WorshipLists/x.ldw");
            // Counting back in seconds equals calendar days only if the local zone has no clock
            // change in the days before kNow. The change itself is tested separately below.
            t.touch("Admin/WorshipLists/x.ldw", kNow.addSecs(-secondsAgo));
        }
        const QString folder = pcPanelWeekFolder(t.root(), PcPanel::Worship);
        const QStringList items{"x.ldw"};
        QCOMPARE(selectionTicks(SelectWeek, folder, items, kNow), QList<Tick>{tick});
        // Only the week selection depends on the entry. All and none give the same tick even in
        // the rows where x.ldw is a folder or does not exist.
        QCOMPARE(selectionTicks(SelectAll, folder, items, kNow), QList<Tick>{Tick::On});
        QCOMPARE(selectionTicks(SelectNone, folder, items, kNow), QList<Tick>{Tick::Off});
        // A selection number that is none of the known ones leaves the tick as it was.
        QCOMPARE(selectionTicks(-1, folder, items, kNow), QList<Tick>{Tick::Keep});
    }

#ifdef Q_OS_LINUX
    // Linux only: the time zone is set through TZ, which the C library of Windows reads in
    // another form.
    // Seven calendar days back on the wall clock, with the clock put back an hour in between
    // (Amsterdam, 27 October 2013, 03:00 summer time became 02:00).
    void weekRuleAcrossTheClockChange_data()
    {
        QTest::addColumn<QDateTime>("written"); // UTC
        QTest::addColumn<carrivane::Tick>("tick");
        // The times are given in UTC because the wall clock shows the hour from 02:00 to 03:00
        // twice that night, so a local time would be ambiguous.
        const auto utc = [](int day, int h, int m, int sec) {
            return QDateTime(QDate(2013, 10, day), QTime(h, m, sec), Qt::UTC);
        };
        // Now is 30 October 12:00 winter time, 11:00 UTC. Seven calendar days back is 23 October
        // 12:00 summer time, 10:00 UTC, which is 169 hours. A limit of 7 * 24 hours would fall at
        // 11:00 UTC and wrongly untick this file.
        QTest::newRow("12:00:01 summer time, seven days before") << utc(23, 10, 0, 1) << Tick::On;
        QTest::newRow("11:59:59 summer time, seven days before") << utc(23, 9, 59, 59) << Tick::Off;
        // 00:59:30 UTC is 02:59:30 summer time, and the next row, 01:00:30 UTC, is 02:00:30 winter
        // time: a minute later, though the wall clock reads earlier.
        QTest::newRow("the last summer-time minute") << utc(27, 0, 59, 30) << Tick::On;
        QTest::newRow("the first winter-time minute") << utc(27, 1, 0, 30) << Tick::On;
        QTest::newRow("a week and a day before") << utc(22, 12, 0, 0) << Tick::Off;
    }
    void weekRuleAcrossTheClockChange()
    {
        QFETCH(QDateTime, written);
        QFETCH(carrivane::Tick, tick);
        // Checked before TZ is touched, so that skipping leaves nothing to put back.
        if (!QTimeZone(QByteArrayLiteral("Europe/Amsterdam")).isValid())
            QSKIP("no time-zone data here");
        const QByteArray oldTz = qgetenv("TZ");
        qputenv("TZ", "Europe/Amsterdam");
        TempTree t;
        // Many files written in the same minutes, as a copied folder has: each gets its own time.
        for (int i = 0; i < 20; ++i) {
            const QString name = QStringLiteral("Media/clip %1.mp4").arg(i);
            t.write(name);
            // Odd files are two minutes older. In the first row that puts them before the limit,
            // so a time taken from a neighbour would turn On into Off. The two files asked for
            // below are both even and carry the row's own time.
            t.touch(name, written.addSecs(i % 2 == 0 ? 0 : -120));
        }
        const QDateTime now(QDate(2013, 10, 30), QTime(12, 0), QTimeZone(QByteArrayLiteral("Europe/Amsterdam")));
        const QList<Tick> ticks = selectionTicks(SelectWeek, t.path("Media/"), {"clip 0.mp4", "CLIP 2.MP4"}, now);
        // Restored before the comparison, which returns on failure and would leave later tests in
        // the Amsterdam zone. A null value means TZ was not set, which differs from set but empty.
        if (oldTz.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", oldTz);
        QCOMPARE(ticks, (QList<Tick>{tick, tick}));
    }
#endif

    void weekRuleUsesEachPanelsFolder()
    {
        TempTree t;
        t.write("Media/clip.mp4");
        t.touch("Media/clip.mp4", kNow.addDays(-1));
        t.write("Carrivane/clip.mp4");
        // The same name as in Media but nine days old instead of one, so the tick shows which
        // folder was looked at.
        t.touch("Carrivane/clip.mp4", kNow.addDays(-9));
        t.write("Media/Old.MP3");
        t.touch("Media/Old.MP3", kNow.addDays(-30));
        QCOMPARE(selectionTicks(SelectWeek, pcPanelWeekFolder(t.root(), PcPanel::Media), {"clip.mp4", "old.mp3"}, kNow),
                 (QList<Tick>{Tick::On, Tick::Off}));
        // Both spellings find the one file on disk and get its tick.
        QCOMPARE(selectionTicks(SelectWeek, t.path("Carrivane/"), {"clip.mp4", "CLIP.MP4"}, kNow),
                 (QList<Tick>{Tick::Off, Tick::Off}));
        // Nothing to look at without a data folder or a chosen drive.
        QCOMPARE(selectionTicks(SelectWeek, QString(), {"clip.mp4"}, kNow), QList<Tick>{Tick::Keep});
        QVERIFY(pcPanelWeekFolder(QString(), PcPanel::Media).isEmpty());
    }

    // One read of a panel's folder gives the listing and the week's ticks that reading
    // the folder for each would give; the listing's folder and the week's differ in case.
    void panelReadOnceServesListingAndWeek()
    {
        TempTree t;
        t.write("InfoScreens/new.ldi");
        t.touch("InfoScreens/new.ldi", kNow.addDays(-2));
        t.write("InfoScreens/old.LDI");
        t.touch("InfoScreens/old.LDI", kNow.addDays(-8));
        t.write("Admin/WorshipLists/Dienst.ldw");
        // Two seconds inside the seven days.
        t.touch("Admin/WorshipLists/Dienst.ldw", kNow.addSecs(-7 * 24 * 3600 + 2));
        t.write("Media/clip.mp4");
        t.mkdir("Media/folder.mp4");
        t.write("Info/a.pdf");
        // Goes through the program's own table of panels, so a panel added there is compared too.
        // No PowerPoint or Documents folder is made above, so a panel that reads one of those is
        // compared with its folder missing.
        for (const PcPanelSource &s : pcPanelSources()) {
            const PcPanelRead read = readPcPanel(t.root(), s.panel);
            const PanelListing listing = listPcPanel(t.root(), s.panel);
            QCOMPARE(read.listing.names, listing.names);
            QCOMPARE(read.listing.problems, listing.problems);
            const QString week = pcPanelWeekFolder(t.root(), s.panel);
            // The first call works on entries already read, the second reads the folder by path;
            // the ticks have to agree item by item.
            QCOMPARE(selectionTicks(SelectWeek, read.weekEntries, listing.names, kNow),
                     selectionTicks(SelectWeek, week, listing.names, kNow));
        }
        // The loop only compares two results with each other and would pass if both were wrong in
        // the same way. These checks pin down actual names and ticks: two days old is On, eight
        // days is Off.
        const PcPanelRead screens = readPcPanel(t.root(), PcPanel::InfoScreens);
        QCOMPARE(screens.listing.names, (QStringList{"new.ldi", "old.LDI"}));
        QCOMPARE(selectionTicks(SelectWeek, screens.weekEntries, screens.listing.names, kNow),
                 (QList<Tick>{Tick::On, Tick::Off}));
    }

    // A stick that still holds the folder of older versions.
    void legacyMigration()
    {
        TempTree t;
        FakePlatform platform;
        t.write("Carrivale/a.ldw", "new");
        t.write("Carrivale/backup/a.ldw", "new backup");
        t.write("Carrivale/keep.ldi", "legacy");
        t.write("Carrivane/keep.ldi", "current");

        const LegacyMigration m = migrateLegacyTransferFolder(platform, t.root());
        QVERIFY(m.found);
        QVERIFY(m.removed);
        // a.ldw and backup/a.ldw. keep.ldi is already in the new folder, so it is not copied, yet
        // it does not count as a failure and the old folder is still removed.
        QCOMPARE(m.copied, 2);
        QVERIFY(!t.exists("Carrivale"));
        QCOMPARE(t.read("Carrivane/a.ldw"), QByteArray("new"));
        QCOMPARE(t.read("Carrivane/backup/a.ldw"), QByteArray("new backup"));
        QCOMPARE(t.read("Carrivane/keep.ldi"), QByteArray("current")); // never overwritten
        QCOMPARE(listUsbMedium(t.path("Carrivane/")).names, (QStringList{"a.ldw", "keep.ldi"}));

        // Nothing left to do the next time.
        QVERIFY(!migrateLegacyTransferFolder(platform, t.root()).found);
    }

#ifdef Q_OS_LINUX
    // Linux only: a name with ":" and a link, which Windows cannot hold.
    void legacyFolderStaysWhenAFileCannotBeMoved()
    {
        TempTree t;
        FakePlatform platform;
        t.write("Carrivale/a.ldw", "a");
        writeRaw(t.path("Carrivale/"), QStringLiteral("b:c.ldw"));
        t.write("Carrivale/backup"); // a file named like the backup folder is not copied
        const QString outside = t.write("elsewhere/secret.txt", "secret");
        QVERIFY(QFile::link(outside, t.path("Carrivale/secret.txt")));

        const LegacyMigration m = migrateLegacyTransferFolder(platform, t.root());
        QVERIFY(m.found);
        QVERIFY(!m.removed);
        // One entry is reported as failed, although the link and the file named backup are not
        // copied either.
        QCOMPARE(m.failed.size(), 1);
        QVERIFY(t.exists("Carrivale/b:c.ldw"));
        // One file that cannot be moved does not hold up the others; only the removal of the old
        // folder is called off.
        QCOMPARE(t.read("Carrivane/a.ldw"), QByteArray("a"));
        QVERIFY(!t.exists("Carrivane/secret.txt"));
        // The new folder gets a real backup folder even though the old one had a file of that
        // name.
        QVERIFY(QFileInfo(t.path("Carrivane/backup")).isDir());
        QVERIFY(!m.logLines.isEmpty());
    }
#endif

    void explorerFolders_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("medium");
        QTest::addColumn<QString>("relative"); // below the temp root; "" for none
        QTest::newRow("worship lists") << "SpeedButton7" << 0 << "data/Admin/WorshipLists";
        QTest::newRow("infoscreens") << "SpeedButton8" << 0 << "data/InfoScreens";
        QTest::newRow("powerpoint") << "SpeedButton9" << 0 << "data/Powerpoint";
        QTest::newRow("media") << "SpeedButton4" << 0 << "data/Media";
        QTest::newRow("export") << "SpeedButton10" << 0 << "data/Documents";
        QTest::newRow("info") << "SpeedButton13" << 0 << "data/Info";
        QTest::newRow("stick") << "SpeedButton11" << 0 << "stick/Carrivane/";
        // The medium decides for this button: 1 takes the Dropbox folder, with the member's name
        // between two Carrivane levels, and 0 the chosen drive.
        QTest::newRow("dropbox") << "SpeedButton11" << 1 << "Dropbox/Carrivane/Anna/Carrivane/";
        QTest::newRow("shown folder") << "SpeedButton12" << 1 << "shown/";
        QTest::newRow("other") << "SpeedButton1" << 0 << "";
    }
    void explorerFolders()
    {
        QFETCH(QString, button);
        QFETCH(int, medium);
        QFETCH(QString, relative);
        TempTree t;
        RunState s;
        s.dataFolder = t.path("data/");
        s.dropboxFolder = t.path("Dropbox/");
        s.memberName = QStringLiteral("Anna");
        s.chosenDriveRoot = t.path("stick/");
        s.preferredMedium = medium;
        bool create = false;
        // None of these folders is created, so the function composes paths without needing them on
        // disk. The empty case is kept apart because the row expects no path at all, not one built
        // from the temp root.
        QCOMPARE(explorerFolderFor(button, s, t.path("shown/"), &create),
                 relative.isEmpty() ? QString() : t.path(relative));
        // Only the Info button asks for its folder to be created.
        QCOMPARE(create, button == QLatin1String("SpeedButton13"));

        // No drive chosen, no Dropbox folder: nothing to show rather than a relative path.
        s.chosenDriveRoot.clear();
        s.dropboxFolder.clear();
        // This button occurs in two rows, so both the missing drive and the missing Dropbox folder
        // are covered.
        if (button == QLatin1String("SpeedButton11"))
            QVERIFY(explorerFolderFor(button, s, {}).isEmpty());
    }

    void rightClickPath()
    {
        TempTree t;
        t.write("Media/Clip.MP4");
        // The folder comes with a Windows separator and the wrong case; the result has to be the
        // path as it is spelled on disk.
        QCOMPARE_PATHS(panelItemPath(t.root(), QStringLiteral("media\\"), QStringLiteral("clip.mp4")),
                       t.path("Media/Clip.MP4"));
        // A name that climbs out of the panel's folder gives no path.
        QVERIFY(panelItemPath(t.root(), QStringLiteral("media\\"), QStringLiteral("../x")).isEmpty());
        QVERIFY(panelItemPath(QString(), QStringLiteral("media\\"), QStringLiteral("clip.mp4")).isEmpty());
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The moc file has to be
// included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFilePanels)
#include "tst_filepanels.moc"
