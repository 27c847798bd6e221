/*
 * Runs the cleanup of the work folders and the restore of a medium's backup on real files and
 * checks the outcome from file names, bytes, log lines and shown messages. A test builds its own
 * Rig, seeds files, and hands the context from ctx() to OpschonenLDDirs, askCleanup or
 * restoreBackup. The restore after a store and a load needs those steps in that order, since the
 * load leaves behind the backup that the restore puts back. The Linux tests add odd names and
 * links and check that files outside the work folders or the medium stay as they were.
 */
#include "transfer/Cleanup.h"
#include "transfer/Load.h"
#include "transfer/Restore.h"
#include "transfer/Store.h"

#include "TransferRig.h"

#include <QSettings>
#include <QTest>

using namespace carrivane;
using namespace carrivane::test;

class TestCleanupRestore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanupArchivesEveryWorkFolder();
    void cleanupAfterLanguageSwitch();
    void cleanupWithoutArchiveNameMovesNothing();
    void cleanupSkipsAFolderWhoseArchiveCannotBeMade();
    void cleanupQuestion_data();
    void cleanupQuestion();
    void restoreAfterStoreAndLoad();
    void restoreWithoutBackup();
    void restoreWarnsButGoesOnWhenDropboxBusy();
#ifdef Q_OS_LINUX
    // Linux only: a name with backslashes, links (Wine shows a link as what it points to).
    void restoreNeverLeavesTheMedium_data();
    void restoreNeverLeavesTheMedium();
#endif
#ifdef Q_OS_LINUX
    // Linux only: a name with "\\" in it, which Windows reads as folders.
    void cleanupTakesOnlyPlainNames();
#endif
};

// One run must empty the top level of seven work folders into their archive folders, while files
// in other subfolders stay where they are.
void TestCleanupRestore::cleanupArchivesEveryWorkFolder()
{
    Rig rig;
    const QStringList work{
        "InfoScreens", "Powerpoint", "Media", "Documents", "Info", "Admin/WorshipLists", "Images/InfoscreenImages"};
    // The slash becomes a blank so that the name stays one file: "Admin/WorshipLists" gives "file
    // in Admin WorshipLists", not a file in a further subfolder.
    for (const QString &f : work)
        writeFile(rig.data(f + "/file in " + QString(f).replace('/', ' ')), f.toUtf8());
    // The same name waits in the work folder and in the archive; the newer file must replace the
    // archived one.
    writeFile(rig.data("Admin/WorshipLists/a.ldw"), "newer");
    writeFile(rig.data("Admin/WorshipLists/Old/a.ldw"), "older");
    writeFile(rig.data("Media/.hidden.mp4"), "hidden");
    writeFile(rig.data("Media/Sub/keep.mp4"), "in a subfolder");
    // A file its owner may only read must be archived like the others.
    QFile::setPermissions(rig.data("Info/file in Info"), QFileDevice::ReadOwner);
    rig.tree.mkdir("home/LumedraData/Images/InfoscreenImages"); // exists, the rest are made above
    QDir(rig.data("Documents")).removeRecursively();            // a work folder that is missing
    TransferContext ctx = rig.ctx();
    QVERIFY(OpschonenLDDirs(ctx));

    QCOMPARE(filesIn(rig.data("Admin/WorshipLists")), QStringList{});
    QCOMPARE(readFile(rig.data("Admin/WorshipLists/Old/a.ldw")), QByteArray("newer"));
    QCOMPARE(filesIn(rig.data("Media")), QStringList{});
    // filesIn() also lists hidden files, so .hidden.mp4 would show up if it had been left behind
    // or lost.
    QCOMPARE(filesIn(rig.data("Media/Old")), (QStringList{".hidden.mp4", "file in Media"}));
    QCOMPARE(readFile(rig.data("Media/Sub/keep.mp4")), QByteArray("in a subfolder"));
    QVERIFY(QFileInfo::exists(rig.data("Info/Old/file in Info")));
    // The whole Documents folder was removed above, so the cleanup must have made both the work
    // folder and its archive.
    QVERIFY(QFileInfo(rig.data("Documents/Old")).isDir());
    for (const QString &f : work)
        QVERIFY2(QFileInfo(rig.data(f + "/Old")).isDir(), qPrintable(f));
}

// The archive folder takes its name from the loaded texts, so a switch of language starts a second
// archive beside the first.
void TestCleanupRestore::cleanupAfterLanguageSwitch()
{
    Rig rig;
    rig.state.texts.oldMediaFolder = QStringLiteral("Oud");
    writeFile(rig.data("InfoScreens/first.ldi"), "1");
    TransferContext ctx = rig.ctx();
    QVERIFY(OpschonenLDDirs(ctx));
    // The same ctx serves both runs: the second one finds the new name only because the context
    // reads rig.state itself and not a copy made by ctx().
    rig.state.texts.oldMediaFolder = QStringLiteral("Old");
    writeFile(rig.data("InfoScreens/second.ldi"), "2");
    QVERIFY(OpschonenLDDirs(ctx));
    QCOMPARE(filesIn(rig.data("InfoScreens/Oud")), QStringList{"first.ldi"});
    QCOMPARE(filesIn(rig.data("InfoScreens/Old")), QStringList{"second.ldi"});
    QVERIFY(QFileInfo(rig.data("InfoScreens/Oud")).isDir()); // the old archive is not archived itself
}

void TestCleanupRestore::cleanupWithoutArchiveNameMovesNothing()
{
    // No language loaded: the archive would be the work folder itself.
    Rig rig;
    rig.state.texts.oldMediaFolder.clear();
    writeFile(rig.data("Admin/WorshipLists/a.ldw"), "list");
    // The snapshot maps relative paths to digests, so a moved, added or altered file makes the
    // comparison fail; an empty folder would not show.
    const auto before = snapshot(rig.state.dataFolder);
    TransferContext ctx = rig.ctx();
    QVERIFY(!OpschonenLDDirs(ctx));
    QCOMPARE(snapshot(rig.state.dataFolder), before);
    // logLines() has already cut off the time stamp, so the text starts with the message itself.
    QVERIFY(rig.logLines().last().startsWith("Cleanup not done"));
}

// A folder that cannot be archived is left out, but the others are still done and the result stays
// true.
void TestCleanupRestore::cleanupSkipsAFolderWhoseArchiveCannotBeMade()
{
    Rig rig;
    writeFile(rig.data("Media/clip.mp4"), "clip");
    // A plain file holds the name Old, so no folder of that name can be made in Media.
    writeFile(rig.data("Media/Old"), "a file where the archive folder belongs");
    writeFile(rig.data("InfoScreens/a.ldi"), "info");
    TransferContext ctx = rig.ctx();
    QVERIFY(OpschonenLDDirs(ctx));
    // The order is by name with case counted, so the capital O comes before the small c.
    QCOMPARE(filesIn(rig.data("Media")), (QStringList{"Old", "clip.mp4"}));
    QCOMPARE(filesIn(rig.data("InfoScreens/Old")), QStringList{"a.ldi"});
    const QStringList failed = rig.logLines().filter("Could not create folder: ");
    // Exactly one failure is logged, which shows that only Media was passed over.
    QCOMPARE(failed.size(), 1);
    QVERIFY2(failed.first().contains("Media"), qPrintable(failed.first()));
}

void TestCleanupRestore::cleanupQuestion_data()
{
    QTest::addColumn<MsgAnswer>("answer");
    QTest::newRow("Yes") << MsgAnswer::Yes;
    QTest::newRow("No") << MsgAnswer::No;
}

// Both answers count as asked and are remembered; only Yes moves files, calls the refresh callback
// and returns true.
void TestCleanupRestore::cleanupQuestion()
{
    QFETCH(MsgAnswer, answer);
    Rig rig;
    writeFile(rig.data("Powerpoint/a.ppt"), "ppt");
    rig.messages.answers = {answer};
    int refreshed = 0;
    TransferContext ctx = rig.ctx();
    QCOMPARE(askCleanup(ctx, [&] { ++refreshed; }), answer == MsgAnswer::Yes);
    QCOMPARE(rig.messages.shown.at(0).text, QStringLiteral("Cleun up work directories?"));
    QCOMPARE(rig.messages.shown.at(0).buttons, MsgButtons::YesNo);
    QVERIFY(rig.state.cleanupRecent);
    QCOMPARE(refreshed, answer == MsgAnswer::Yes ? 1 : 0);
    QCOMPARE(QFileInfo::exists(rig.data("Powerpoint/Old/a.ppt")), answer == MsgAnswer::Yes);
    // Kept at once: a run killed before its close does not ask again at the next start (and
    // a Yes then would archive the set it had just loaded).
    QSettings ini(rig.platform.programFolderPath + QStringLiteral("Carrivane.INI"), QSettings::IniFormat);
    // The value is the rig's fixed clock, 18 December 2013, written as dd-MM-yyyy.
    QCOMPARE(ini.value(QStringLiteral("Settings/CleanLDDirsDone")).toString(), QStringLiteral("18-12-2013"));
}

// Store, load and restore in a row must bring the transfer folder back to exactly what the store
// had made.
void TestCleanupRestore::restoreAfterStoreAndLoad()
{
    Rig rig;
    writeFile(rig.data("Admin/WorshipLists/Dienst.ldw"), worshipList(rig.state.dataFolder.toUtf8()));
    writeFile(rig.data("InfoScreens/s.ldi"), withImage(".\\Images\\Scenery\\a.jpg"));
    writeFile(rig.data("Images/Scenery/a.jpg"), "JPEG");
    writeFile(rig.data("Media/clip.mp4"), "MP4");
    StoreSelection sel;
    sel.worshipLists = {"Dienst.ldw"};
    sel.infoscreens = {"s.ldi"};
    sel.media = {"clip.mp4"};
    QVERIFY(TransferStore(rig.ctx(), &rig.view).run(sel));
    // Taken before the load empties the folder; it covers subfolders too, so a leftover or missing
    // file anywhere below would show after the restore.
    const auto stored = snapshot(rig.transfer());

    // items and ticked run side by side: the tick at an index belongs to the item at that index.
    MediumItems panel;
    for (const char *n : {"Dienst.ldw", "s.ldi", "clip.mp4"}) {
        panel.items << n;
        panel.ticked << true;
    }
    QCOMPARE(TransferLoad(rig.ctx(), &rig.view).run(panel), TransferLoad::Outcome::Loaded);
    // Only the INI is still directly in the transfer folder, so the other files can come back only
    // from the backup.
    QCOMPARE(filesIn(rig.transfer()), QStringList{"Carrivane.INI"});
    // The restore must also write over a file that is present and differs from its backup.
    writeFile(rig.transfer("Carrivane.INI"), "changed after the store");

    // Drops what the store and the load may have shown, so that the later check is about the
    // restore alone.
    rig.messages.shown.clear();
    TransferContext ctx = rig.ctx();
    QVERIFY(restoreBackup(ctx, &rig.view));
    auto restored = snapshot(rig.transfer());
    QCOMPARE(restored, stored);
    QVERIFY(rig.messages.shown.isEmpty());
    QVERIFY(rig.logLines().contains("Restored data to " + rig.root()));
}

// Without a backup the restore returns false and leaves the panels alone, yet its log line is
// still written.
void TestCleanupRestore::restoreWithoutBackup()
{
    Rig rig;
    TransferContext ctx = rig.ctx();
    QVERIFY(!restoreBackup(ctx, &rig.view));
    QCOMPARE(rig.view.refreshes, 0);
    QVERIFY(rig.logLines().contains("Restored data to " + rig.root()));
}

void TestCleanupRestore::restoreWarnsButGoesOnWhenDropboxBusy()
{
    Rig rig;
    // Set before backup() is called, because that path is built from the medium root and would
    // otherwise name another medium.
    rig.state.preferredMedium = 1;
    rig.platform.defaultDropboxStatus = {true, 4, {}};
    writeFile(rig.backup("a.ldw"), "list");
    TransferContext ctx = rig.ctx();
    QVERIFY(restoreBackup(ctx, &rig.view));
    QVERIFY(rig.messages.shown.at(0).text.startsWith("De Dropbox is (nog) niet up2date."));
    QCOMPARE(readFile(rig.transfer("a.ldw")), QByteArray("list"));
    QVERIFY(rig.root().startsWith(rig.tree.path("Dropbox/Carrivane/Anna")));
}

#ifdef Q_OS_LINUX
void TestCleanupRestore::restoreNeverLeavesTheMedium_data()
{
    QTest::addColumn<QString>("entry"); // what the backup on the stick holds besides a.ldw
    QTest::newRow("name with backslashes") << "dots";
    QTest::newRow("link to a file") << "file link";
    QTest::newRow("backup folder is a link") << "folder link";
}

// The home folder lies outside the medium: its files may be neither overwritten nor copied in. A
// refused entry does not make the restore fail, so the result is true in all three rows.
void TestCleanupRestore::restoreNeverLeavesTheMedium()
{
    QFETCH(QString, entry);
    Rig rig;
    // The path from mkdir must end in a separator, as "secret.ldw" is appended to it directly
    // below.
    const QString home = rig.tree.mkdir("home/user");
    rig.tree.write("home/user/.profile", "PROFILE");
    rig.tree.write("home/user/secret.ldw", "SECRET");
    if (entry == "folder link") {
        // The parent of the link must exist first. mkdir takes a path relative to the tree, so the
        // root is cut off: with root "/tmp/x/" (7 characters), "/tmp/x/stick/Carrivane/" becomes
        // "stick/Carrivane/".
        rig.tree.mkdir(rig.transfer().mid(rig.tree.root().size()));
        QVERIFY(QFile::link(paths::withoutTrailingSeparator(home), paths::withoutTrailingSeparator(rig.backup())));
    } else {
        writeFile(rig.backup("a.ldw"), "list");
        if (entry == "dots") {
            // A plain name on an ext4 stick; composed with the folders it reads a file planted
            // on the stick and would write over the home folder's one.
            writeFile(rig.backup() + "..\\..\\home\\user\\.profile", "EVIL");
            // Read as folders, Carrivane/backup/../../home/user/.profile leads to this file on the
            // medium, while the same name below Carrivane/ leads one level higher, to the real
            // home folder.
            writeFile(rig.root() + "home/user/.profile", "EVIL");
        } else
            QVERIFY(QFile::link(home + "secret.ldw", rig.backup("secret.ldw")));
    }
    const auto before = snapshot(rig.tree.root() + "home");
    TransferContext ctx = rig.ctx();
    QVERIFY(restoreBackup(ctx, &rig.view));

    QCOMPARE(snapshot(rig.tree.root() + "home"), before);
    QCOMPARE(readFile(rig.tree.path("home/user/.profile")), QByteArray("PROFILE"));
    if (entry == "folder link") {
        QCOMPARE(filesIn(rig.transfer()), QStringList());
        QCOMPARE(rig.messages.texts(),
                 QStringList{rig.state.texts.notRestored + "\rbackup (" + rig.state.texts.reasonLink + ")"});
    } else if (entry == "dots") {
        // The name with backslashes is passed over without a message, and the plain file beside it
        // is still restored.
        QCOMPARE(filesIn(rig.transfer()), QStringList{"a.ldw"});
        QVERIFY(rig.messages.shown.isEmpty());
    } else {
        // A link is refused by name with its reason, and the plain file beside it is still
        // restored.
        QCOMPARE(filesIn(rig.transfer()), QStringList{"a.ldw"});
        QCOMPARE(rig.messages.texts(),
                 QStringList{rig.state.texts.notRestored + "\rsecret.ldw (" + rig.state.texts.reasonLink + ")"});
    }
}
#endif

#ifdef Q_OS_LINUX
void TestCleanupRestore::cleanupTakesOnlyPlainNames()
{
    Rig rig;
    // "..\..\victim.txt" in the documents folder names a file beside the data folder.
    const QString victim = paths::withoutTrailingSeparator(rig.state.dataFolder) + "/../victim.txt";
    writeFile(victim, "VICTIM");
    writeFile(rig.data("Documents/") + "..\\..\\victim.txt", "odd name");
    writeFile(rig.data("Documents/lied.xml"), "<Lumedra/>");
    TransferContext ctx = rig.ctx();
    QVERIFY(OpschonenLDDirs(ctx));
    QCOMPARE(readFile(victim), QByteArray("VICTIM"));
    // Only the plain name reaches the archive; the odd one stays in the work folder, as the next
    // check shows.
    QCOMPARE(filesIn(rig.data("Documents/Old")), QStringList{"lied.xml"});
    QCOMPARE(filesIn(rig.data("Documents")), QStringList{"..\\..\\victim.txt"});
}
#endif

// The test class is declared in this source file, so the moc output must be included here after
// it. The guiless main needs no display.
QTEST_GUILESS_MAIN(TestCleanupRestore)
#include "tst_cleanup_restore.moc"
