/*
 * Runs complete stores from a data folder to a medium and checks what ends up there. A test fills
 * the folders of a Rig, ticks names in a StoreSelection and calls TransferStore::run; afterwards
 * it compares the transfer folder, the backup folder inside it, the transfer INI, the messages
 * shown and the lists of failures. Many tests take a snapshot beforehand, to prove that a refused
 * store deleted nothing or that the data folder was left alone. Full, pulled and linked sticks are
 * imitated by limits, failing flushes or small mounted volumes, some of them only on Linux.
 */
#include "transfer/Store.h"

#include "TransferRig.h"
#include "support/ScratchVolume.h"
#ifdef Q_OS_LINUX
#include "platform/linux/LinuxPlatform.h"
#include "support/FileSizeLimit.h"
#endif

#include <QTest>

#include <chrono>
#include <thread>

using namespace carrivane;
using namespace carrivane::test;

namespace {
// Lets a test that watches the messages through answerFor give the normal answer to each of them,
// so that the store goes on.
MsgAnswer answerOk(const QString &) { return MsgAnswer::OK; }
} // namespace

// Each test builds its own Rig, so no files, settings or messages pass from one test to another
// and their order does not matter.
class TestStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storesEveryPanelKindWithIniAndBackup();
    void rejectsWrongExtensions_data();
    void rejectsWrongExtensions();
    void infoscreenPicture_data();
    void infoscreenPicture();
    void nothingTicked();
    void noUsableMedium_data();
    void noUsableMedium();
    void existingSetIsNamedAndAbortTouchesNothing();
    void dropboxFirstTimeCreatesMemberFolder();
#ifdef Q_OS_LINUX
    // Linux only: a nearly full stick through the file-size limit.
    void failedCopiesAreListedAndTheRestIsStored();
    void transferIniOnAFullStick();
#endif
    void setNotOnTheStickIsReported();
    void undeletableBackupIsReported();
    void largeFileReportsProgressWithinTheFile();
    void setThatCannotFitIsRefusedFirst_data();
    void setThatCannotFitIsRefusedFirst();
#ifdef Q_OS_LINUX
    // Linux only: mounts a small volume.
    void setThatCannotFitOnARealStick();
#endif
    void namesThatCannotTravelAreFailures_data();
    void namesThatCannotTravelAreFailures();
    void refusedKeyKeepsTheRestOfTheIni();
#ifdef Q_OS_LINUX
    // Linux only: a link (Wine shows a link as what it points to).
    void linkOnTheStickLeadsNowhere();
#endif
    void settingsChangedDuringTheStoreMoveNothing();
    void pulledStickNamesEveryFileNotStored();
};

// One store with something from each panel, checked from all sides: files, backup, INI, log,
// messages and progress. Seven names are ticked and eight files travel, because the infoscreen
// brings its background picture.
void TestStore::storesEveryPanelKindWithIniAndBackup()
{
    Rig rig;
    writeFile(rig.data("Admin/WorshipLists/Dienst.ldw"), worshipList("C:\\LumedraData\\"));
    writeFile(rig.data("InfoScreens/Psalmbord.ldi"), withImage(".\\Images\\Scenery\\a.jpg"));
    writeFile(rig.data("Images/Scenery/a.jpg"), "JPEG");
    writeFile(rig.data("Powerpoint/one.ppt"), "PPT1");
    writeFile(rig.data("Powerpoint/two.pptx"), "PPT2");
    writeFile(rig.data("Documents/Lied 12.xml"), "<Lumedra/>");
    writeFile(rig.data("Media/clip.mp4"), QByteArray(1000, 'v'));
    writeFile(rig.data("Info/notes.pdf"), "PDF");
    // Taken after the last source file is written and before the store runs, so that any
    // difference found later comes from the store.
    const auto before = snapshot(rig.state.dataFolder);

    StoreSelection sel;
    sel.worshipLists = {QStringLiteral("Dienst.ldw")};
    sel.infoscreens = {QStringLiteral("Psalmbord.ldi")};
    sel.powerpoints = {QStringLiteral("one.ppt"), QStringLiteral("two.pptx")};
    sel.exported = {QStringLiteral("Lied 12.xml")};
    sel.media = {QStringLiteral("clip.mp4")};
    sel.documents = {QStringLiteral("notes.pdf")};
    TransferStore store(rig.ctx(), &rig.view);
    QVERIFY(store.run(sel));

    QCOMPARE(rig.messages.shown.size(), 1); // the confirmation only
    QCOMPARE(rig.messages.shown.at(0).text, rig.state.texts.storeWarningUsb);
    QCOMPARE(rig.messages.shown.at(0).buttons, MsgButtons::OKAbort);
    QVERIFY(store.failures().isEmpty());
    QCOMPARE(snapshot(rig.state.dataFolder), before); // storing never changes the data folder

    // File name on the medium against its source. The set is flat: files from different folders of
    // the data folder lie side by side in the transfer folder.
    const QMap<QString, QString> sources{{"Dienst.ldw", "Admin/WorshipLists/Dienst.ldw"},
                                         {"Psalmbord.ldi", "InfoScreens/Psalmbord.ldi"},
                                         {"a.jpg", "Images/Scenery/a.jpg"},
                                         {"one.ppt", "Powerpoint/one.ppt"},
                                         {"two.pptx", "Powerpoint/two.pptx"},
                                         {"Lied 12.xml", "Documents/Lied 12.xml"},
                                         {"clip.mp4", "Media/clip.mp4"},
                                         {"notes.pdf", "Info/notes.pdf"}};
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        QCOMPARE(readFile(rig.transfer(it.key())), readFile(rig.data(it.value())));
        QCOMPARE(readFile(rig.backup(it.key())), readFile(rig.data(it.value())));
    }
    // Eight files and the INI make nine. The backup folder lies in the transfer folder too but is
    // not counted.
    QCOMPARE(filesIn(rig.transfer()).size(), sources.size() + 1); // and the transfer INI
    // Equal bytes mean that the backup has the finished INI; a copy taken before the last key was
    // written would differ.
    QCOMPARE(readFile(rig.backup("Carrivane.INI")), readFile(rig.transfer("Carrivane.INI")));

    const IniFile ini = rig.transferIni();
    // As the documents write it, whatever system stored the set.
    QCOMPARE(ini.readString("DataDir", "DataDir"), paths::windowsForm(rig.state.dataFolder));
    QVERIFY(ini.readString("DataDir", "DataDir").endsWith(u'\\'));
    QCOMPARE(ini.readString("Settings", "LDTVersion"), rig.platform.version);
    // This section has a single key for all presentations, so of the two ticked ones the last one
    // stored remains. The Media section below uses the file name as key and thus has room for each
    // file.
    QCOMPARE(ini.readString("PPT", "naam"), QStringLiteral("two.pptx"));
    QCOMPARE(ini.readString("info", "naam"), QStringLiteral("notes.pdf"));
    QCOMPARE(ini.sectionKeys("Media"), QStringList{"clip.mp4"});
    QCOMPARE(ini.readString("Media", "clip.mp4"), QStringLiteral("clip.mp4"));
    // A background picture gets a section of its own name, holding its path relative to the data
    // folder, so that a load can tell which folder it belongs in.
    QCOMPARE(ini.readString("a.jpg", "a.jpg"), QStringLiteral("Images\\Scenery\\a.jpg"));

    QVERIFY(rig.logLines().contains("Stored data to: " + rig.root()));
    // The progress bar starts at 0 and then gets a range of 7, the number of ticked names; the
    // picture that goes along is not counted.
    QCOMPARE(rig.view.starts, (QList<int>{0, 7}));
    QCOMPARE(rig.view.refreshes, 1);
    QCOMPARE(rig.view.ends, 1);
}

// The number is the index of the panel in the two arrays of the test below. oeps tells whether the
// user gets a message about the extension, stored whether the file reaches the medium.
void TestStore::rejectsWrongExtensions_data()
{
    QTest::addColumn<int>("panel");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("oeps");
    QTest::addColumn<bool>("stored");
    QTest::newRow("list with .txt") << 0 << "a.txt" << true << false;
    QTest::newRow("list in upper case") << 0 << "A.LDW" << false << true;
    QTest::newRow("infoscreen with .ldw") << 1 << "a.ldw" << true << false;
    QTest::newRow("PowerPoint .pptx") << 2 << "b.pptx" << false << true;
    QTest::newRow("PowerPoint .pps") << 2 << "b.pps" << true << false;
    QTest::newRow("export .ldw") << 3 << "c.ldw" << true << false;
    QTest::newRow("media takes anything") << 4 << "d.mov" << false << true;
    QTest::newRow("document .odt") << 5 << "notes.odt" << true << false;
    // The one row where both flags are false: an Office lock file is left out without bothering
    // the user, although .docx itself is accepted.
    QTest::newRow("Office lock file") << 5 << "~$report.docx" << false << false;
    QTest::newRow("document .docx") << 5 << "report.docx" << false << true;
}

void TestStore::rejectsWrongExtensions()
{
    QFETCH(int, panel);
    QFETCH(QString, name);
    QFETCH(bool, oeps);
    QFETCH(bool, stored);
    // Must keep the same order as lists below, since panel indexes both. Index 2, for example, is
    // the Powerpoint folder here and sel.powerpoints there.
    static const char *const folders[] = {"Admin/WorshipLists/", "InfoScreens/", "Powerpoint/",
                                          "Documents/",          "Media/",       "Info/"};
    Rig rig;
    writeFile(rig.data(QLatin1String(folders[panel]) + name), "content");
    StoreSelection sel;
    QStringList *lists[] = {&sel.worshipLists, &sel.infoscreens, &sel.powerpoints,
                            &sel.exported,     &sel.media,       &sel.documents};
    // The array holds pointers, so this adds the name to sel itself.
    lists[panel]->append(name);
    TransferStore store(rig.ctx(), &rig.view);
    QVERIFY(store.run(sel));
    QCOMPARE(rig.messages.texts().contains("Oeps"), oeps);
    QCOMPARE(QFileInfo::exists(rig.transfer(name)), stored);
    QCOMPARE(QFileInfo::exists(rig.backup(name)), stored);
    // The confirmation is always shown and "Oeps" adds a second message. A final warning about
    // files not stored would make it three.
    QCOMPARE(rig.messages.shown.size(), oeps ? 2 : 1); // a rejected file is no failed copy
    QCOMPARE(rig.view.positions >= 1, true);           // a rejected item still advances the bar
}

// Each row gives the reference as the infoscreen's XML holds it, still escaped, and what should
// come of it. An empty carried means that the infoscreen travels alone.
void TestStore::infoscreenPicture_data()
{
    QTest::addColumn<QByteArray>("picture"); // as the infoscreen's file holds it; "$D" is the data folder
    QTest::addColumn<QString>("carried");    // file name in the transfer folder, empty for none
    QTest::addColumn<QString>("relative");   // value in the transfer INI
    QTest::addColumn<bool>("logged");
    QTest::newRow("scenery picture") << QByteArray(".\\Images\\Scenery\\a.jpg") << "a.jpg"
                                     << "Images\\Scenery\\a.jpg" << false;
    // The name an XML reader reads, as the set check and the presentation program do.
    QTest::newRow("& in the name") << QByteArray(".\\Images\\Scenery\\Kerst &amp; Nieuwjaar.jpg")
                                   << "Kerst & Nieuwjaar.jpg"
                                   << "Images\\Scenery\\Kerst & Nieuwjaar.jpg" << false;
    // &#233; is the character reference for U+00E9, so both the file name and the INI must hold
    // the decoded letter.
    QTest::newRow("character reference") << QByteArray(".\\Images\\Scenery\\Caf&#233;.jpg") << "Caf\u00E9.jpg"
                                         << "Images\\Scenery\\Caf\u00E9.jpg" << false;
    QTest::newRow("written with /") << QByteArray("./Images/Scenery/a.jpg") << "a.jpg"
                                    << "Images\\Scenery\\a.jpg" << false;
    QTest::newRow("full path in the data folder") << QByteArray("$DImages\\Scenery\\a.jpg") << "a.jpg"
                                                  << "Images\\Scenery\\a.jpg" << false;
    // Having no background is normal and must not be logged, unlike the two rows below, where a
    // reference is present but refused.
    QTest::newRow("no picture") << QByteArray() << QString() << QString() << false;
    QTest::newRow("climbs out of the data folder")
        << QByteArray(".\\..\\..\\secret.jpg") << QString() << QString() << true;
    QTest::newRow("another drive") << QByteArray("C:\\Pictures\\b.jpg") << QString() << QString() << true;
}

// Stores a single infoscreen and follows its picture into the transfer folder, the INI and the
// backup, or checks that it was left out and logged.
void TestStore::infoscreenPicture()
{
    QFETCH(QByteArray, picture);
    QFETCH(QString, carried);
    QFETCH(QString, relative);
    QFETCH(bool, logged);
    Rig rig;
    // Has to come before the file is written; the data folder's path differs in each run.
    picture.replace("$D", rig.state.dataFolder.toUtf8());
    writeFile(rig.data("InfoScreens/s.ldi"), withImage(picture));
    if (!carried.isEmpty())
        writeFile(rig.data("Images/Scenery/" + carried), "JPEG");
    // A real file above the data folder. If the climbing reference were followed, the comparison
    // of the file list below would show it.
    writeFile(rig.tree.path("secret.jpg"), "SECRET");
    StoreSelection sel;
    sel.infoscreens = {QStringLiteral("s.ldi")};
    TransferStore store(rig.ctx(), &rig.view);
    QVERIFY(store.run(sel));
    // Also holds for the refused pictures: leaving one out is logged but is not a failed copy, and
    // the infoscreen itself is still stored and backed up.
    QVERIFY(store.failures().isEmpty());
    QVERIFY(QFileInfo::exists(rig.backup("s.ldi")));
    // The INI is expected only together with a picture, because an infoscreen alone has nothing to
    // write in it.
    QStringList expected{QStringLiteral("s.ldi")};
    if (!carried.isEmpty())
        expected << carried << QStringLiteral("Carrivane.INI");
    // The order depends on the row: capitals sort before small letters, so "a.jpg" comes after
    // "Carrivane.INI", while "Café.jpg" comes before it.
    expected.sort();
    QCOMPARE(filesIn(rig.transfer()), expected);
    QCOMPARE(store.storedCount(), 1); // the ticked infoscreen; its picture goes with it
    if (!carried.isEmpty()) {
        QCOMPARE(rig.transferIni().readString(carried, carried), relative);
        QCOMPARE(readFile(rig.backup(carried)), QByteArray("JPEG"));
    }
    // Only the start of the log line is compared, since the rest of it varies with the reference.
    bool sawLog = false;
    for (const QString &l : rig.logLines())
        sawLog = sawLog || l.startsWith("Background picture outside the data folder skipped: ");
    QCOMPARE(sawLog, logged);
}

// A store with nothing ticked is still a full run: it asks for confirmation, returns true and
// leaves a backup folder behind. What happens to the old files depends on whether that folder was
// there before.
void TestStore::nothingTicked()
{
    // A medium with a backup folder starts empty; without one, an earlier INI is kept and
    // still copied into the backup.
    for (const bool hadBackup : {true, false}) {
        Rig rig;
        writeFile(rig.transfer("old.ldw"), "old");
        writeFile(rig.transfer("Carrivane.INI"), "[DataDir]\r\nDataDir=D:\\Data\\\r\n");
        if (hadBackup)
            writeFile(rig.backup("old.ldw"), "old");
        TransferStore store(rig.ctx(), &rig.view);
        QVERIFY(store.run(StoreSelection{}));
        QCOMPARE(rig.messages.shown.size(), 1);
        QVERIFY(QFileInfo(rig.backup()).isDir());
        if (hadBackup) {
            QVERIFY(filesIn(rig.transfer()).isEmpty());
            QVERIFY(filesIn(rig.backup()).isEmpty());
        } else {
            // The old list stays in the transfer folder but does not go into the new backup; only
            // the INI is copied there.
            QCOMPARE(filesIn(rig.transfer()), (QStringList{"Carrivane.INI", "old.ldw"}));
            QCOMPARE(filesIn(rig.backup()), QStringList{"Carrivane.INI"});
        }
    }
}

// Medium 0 is the drive and 1 the Dropbox folder. Each row spoils one thing that its medium needs
// and keeps the rest usable, so the refusal can only come from that one. The name ".." would lead
// to the parent of the members' folders.
void TestStore::noUsableMedium_data()
{
    QTest::addColumn<int>("medium");
    QTest::addColumn<QString>("drive");
    QTest::addColumn<QString>("dropbox");
    QTest::addColumn<QString>("member");
    QTest::newRow("no drive chosen") << 0 << ""
                                     << "Dropbox"
                                     << "Anna";
    QTest::newRow("Dropbox folder unknown") << 1 << "stick"
                                            << ""
                                            << "Anna";
    QTest::newRow("no member name") << 1 << "stick"
                                    << "Dropbox"
                                    << "";
    QTest::newRow("member name climbs out") << 1 << "stick"
                                            << "Dropbox"
                                            << "..";
}

// The store must say that there is no medium, return false and write nothing, not even in the
// folder from which the program was started.
void TestStore::noUsableMedium()
{
    QFETCH(int, medium);
    QFETCH(QString, drive);
    QFETCH(QString, dropbox);
    QFETCH(QString, member);
    Rig rig;
    rig.state.preferredMedium = medium;
    rig.state.chosenDriveRoot = drive.isEmpty() ? QString() : rig.tree.path(drive + "/");
    rig.state.dropboxFolder = dropbox.isEmpty() ? QString() : rig.tree.path(dropbox + "/");
    rig.state.memberName = member;
    writeFile(rig.data("Documents/a.xml"), "<Lumedra/>");
    const QString cwd = QDir::currentPath();
    // An empty root joined to a relative path would end up in the current folder. That folder is
    // therefore moved into the tree, where the snapshot sees any file written to it.
    QDir::setCurrent(rig.tree.mkdir("cwd"));
    const auto before = snapshot(rig.tree.root());
    StoreSelection sel;
    sel.exported = {QStringLiteral("a.xml")};
    const bool ran = TransferStore(rig.ctx(), &rig.view).run(sel);
    // Restored before the first check, because a failing QVERIFY or QCOMPARE returns at once and
    // would leave the later tests in a folder that is deleted with the rig.
    QDir::setCurrent(cwd);
    QVERIFY(!ran);
    QCOMPARE(rig.messages.texts(), QStringList{rig.state.texts.noMedium}); // said, not only logged
    auto after = snapshot(rig.tree.root());
    // The refusal may be logged, so the log is the only difference allowed in the whole tree.
    after.remove("Carrivane.Log");
    QCOMPARE(after, before);
}

// The question must come before any deletion: an answer of Abort leaves both the earlier set and
// its backup as they were.
void TestStore::existingSetIsNamedAndAbortTouchesNothing()
{
    Rig rig;
    writeFile(rig.transfer("Carrivane.INI"), "[DataDir]\r\nDataDir=D:\\Data\\\r\n");
    writeFile(rig.backup("old.ldw"), "old");
    // Comes after the INI is written, since writing would set a new time. The date in the message
    // is taken from this file time: 2013, 12, 15 is shown as 15-12-2013.
    rig.tree.touch("stick/Carrivane/Carrivane.INI", QDateTime(QDate(2013, 12, 15), QTime(20, 0)));
    writeFile(rig.data("Admin/WorshipLists/new.ldw"), "new");
    const auto before = snapshot(rig.root());
    rig.messages.answers = {MsgAnswer::Abort};
    StoreSelection sel;
    sel.worshipLists = {QStringLiteral("new.ldw")};
    TransferStore store(rig.ctx(), &rig.view);
    QVERIFY(!store.run(sel));
    QCOMPARE(rig.messages.shown.at(0).text,
             "An existing Lumidra dataset to transfer exists, dated:  15-12-2013\r\r"
             "All existing Lumidra related files for this date on this USB stick will be overwritten!");
    QCOMPARE(snapshot(rig.root()), before);
}

// In Dropbox the set goes one level deeper than on a stick, into a folder for the member. That
// folder does not exist yet, and the store has to make it before it shows its first message.
void TestStore::dropboxFirstTimeCreatesMemberFolder()
{
    Rig rig;
    rig.state.preferredMedium = 1;
    writeFile(rig.data("Documents/a.xml"), "<Lumedra/>");
    const QString member = rig.tree.path("Dropbox/Carrivane/Anna");
    bool folderBeforeNote = false;
    // The folder exists anyway once the store is done, so the order can only be seen from inside
    // the message, at the moment it is shown.
    rig.messages.answerFor = [&](const QString &text) {
        if (text.startsWith("Bestanden worden in de dropbox gezet."))
            folderBeforeNote = QFileInfo(member).isDir();
        return answerOk(text);
    };
    StoreSelection sel;
    sel.exported = {QStringLiteral("a.xml")};
    TransferStore store(rig.ctx(), &rig.view);
    QVERIFY(store.run(sel));
    QVERIFY(folderBeforeNote);
    QCOMPARE(rig.messages.shown.at(0).kind, MsgKind::Information);
    QCOMPARE(rig.messages.shown.at(0).text,
             "Bestanden worden in de dropbox gezet.\rAls je grote bestanden hebt ( en voor de zekerheid),  \r"
             "adviseeer ik je om ook alles op USB me te nemen");
    QCOMPARE(rig.messages.shown.at(1).text, rig.state.texts.storeWarningDropbox);
    // The member's folder holds a transfer folder with the usual layout, including its backup
    // folder.
    QCOMPARE(readFile(member + "/Carrivane/a.xml"), QByteArray("<Lumedra/>"));
    QCOMPARE(readFile(member + "/Carrivane/backup/a.xml"), QByteArray("<Lumedra/>"));
    // Exported songs alone write no transfer INI.
    QVERIFY(!QFileInfo::exists(member + "/Carrivane/Carrivane.INI"));
}

#ifdef Q_OS_LINUX
// Two kinds of failure in one store, a ticked file that is gone and one that is too large for the
// medium. Neither may stop the files that come after it.
void TestStore::failedCopiesAreListedAndTheRestIsStored()
{
    Rig rig;
    writeFile(rig.data("Admin/WorshipLists/Dienst.ldw"), worshipList("C:\\LumedraData\\"));
    // 3 << 20 is 3 MiB, against a limit of 1 MiB below, so the copy breaks off partway; the other
    // files stay far under it.
    writeFile(rig.data("Media/film.mp4"), QByteArray(3 << 20, 'v'));
    writeFile(rig.data("Info/notes.pdf"), "PDF");
    // An earlier, whole copy on the stick must survive the failed copy over it.
    writeFile(rig.transfer("film.mp4"), "earlier film");
    StoreSelection sel;
    sel.worshipLists = {QStringLiteral("Dienst.ldw"), QStringLiteral("gone.ldw")};
    sel.media = {QStringLiteral("film.mp4")};
    sel.documents = {QStringLiteral("notes.pdf")};
    TransferStore store(rig.ctx(), &rig.view);
    {
        // The limit holds only inside this block, so it cannot disturb the checks that follow.
        FileSizeLimit stickNearlyFull(1 << 20);
        QVERIFY(store.run(sel));
    }
    // In the order of storing, lists before media. The store itself still returned true: a failed
    // file is reported, not treated as a refusal of the set.
    QCOMPARE(store.failures(), (QStringList{"gone.ldw", "film.mp4"}));
    QCOMPARE(store.storedCount(), 2); // the earlier film is not of this store
    QCOMPARE(rig.messages.shown.last().kind, MsgKind::Warning);
    QCOMPARE(rig.messages.shown.last().text, QStringLiteral("These files could not be stored:\rgone.ldw\rfilm.mp4"));
    // There was no backup folder, so the store did not empty the transfer folder first and the
    // earlier film was still there. It can only survive if the new copy does not write straight
    // over it.
    QCOMPARE(readFile(rig.transfer("film.mp4")), QByteArray("earlier film"));
    QCOMPARE(readFile(rig.transfer("notes.pdf")), QByteArray("PDF"));
    QCOMPARE(readFile(rig.backup("notes.pdf")), QByteArray("PDF"));
    QVERIFY(QFileInfo::exists(rig.backup("Dienst.ldw")));
    // No half file is left on the medium under any name.
    QCOMPARE(filesIn(rig.transfer()), (QStringList{"Carrivane.INI", "Dienst.ldw", "film.mp4", "notes.pdf"}));
    int notStored = 0;
    for (const QString &l : rig.logLines())
        notStored += l.startsWith("Not stored: ");
    // One log line for each of the two failures.
    QCOMPARE(notStored, 2);
}
#endif

// Writing can succeed while the data never reaches the stick. When the flush fails, the files
// concerned must be named as failures, even though their copies look complete.
void TestStore::setNotOnTheStickIsReported()
{
    Rig rig;
    writeFile(rig.data("Admin/WorshipLists/Dienst.ldw"), worshipList("C:\\LumedraData\\"));
    writeFile(rig.data("Info/notes.pdf"), "PDF");
    StoreSelection sel;
    sel.worshipLists = {QStringLiteral("Dienst.ldw")};
    sel.documents = {QStringLiteral("notes.pdf")};
    TransferStore store(rig.ctx(), &rig.view);
    {
        // Flushing fails as long as this object lives, so it has to cover the whole run.
        FlushesFail stickPulled;
        QVERIFY(store.run(sel));
    }
    // A set that may not be on the stick is never reported as stored.
#ifdef Q_OS_LINUX
    // The set is flushed once, at the end: every file and its backup was written by then.
    QCOMPARE(store.failures(), (QStringList{"Dienst.ldw", "Carrivane.INI", "Dienst.ldw (backup)",
                                            "Carrivane.INI (backup)", "notes.pdf", "notes.pdf (backup)"}));
#else
    // Windows flushes each file at once (a volume only for an administrator): a file that
    // fails gets no backup, and the list's transfer INI is not written.
    QCOMPARE(store.failures(), (QStringList{"Dienst.ldw", "notes.pdf"}));
#endif
    // On both systems each ticked file is among the failures, so none may count as stored.
    QCOMPARE(store.storedCount(), 0);
    QCOMPARE(rig.messages.shown.last().kind, MsgKind::Warning);
    // Only the start is compared, because the names after Dienst.ldw differ between the systems,
    // as the lists above show.
    QVERIFY(
        rig.messages.shown.last().text.startsWith(QStringLiteral("These files could not be stored:\rDienst.ldw\r")));
    QCOMPARE(readFile(rig.data("Info/notes.pdf")), QByteArray("PDF"));
}

#ifdef Q_OS_LINUX
void TestStore::transferIniOnAFullStick()
{
    // The INI of an earlier set stays whole when its new text no longer fits.
    Rig rig;
    const QByteArray earlier = "[DataDir]\r\nDataDir=D:\\Data\\\r\n[Media]\r\nold.mp4=old.mp4\r\n";
    writeFile(rig.transfer("Carrivane.INI"), earlier);
    writeFile(rig.data("Media/clip.mp4"), "MP4");
    StoreSelection sel;
    sel.media = {QStringLiteral("clip.mp4")};
    TransferStore store(rig.ctx(), &rig.view);
    {
        // Ten bytes above the old size. The new line "clip.mp4=clip.mp4" with its line end needs
        // 19, so an INI that keeps the old text and adds it cannot fit, while the three bytes of
        // the clip do.
        FileSizeLimit stickNearlyFull(earlier.size() + 10);
        QVERIFY(store.run(sel));
    }
    QCOMPARE(readFile(rig.transfer("Carrivane.INI")), earlier);
    QCOMPARE(readFile(rig.transfer("clip.mp4")), QByteArray("MP4"));
    // The clip itself arrived and is not listed; only the INI that should name it is.
    QCOMPARE(store.failures(), QStringList{"Carrivane.INI"});
}
#endif

// When the old backup cannot go to the trash, the user is told, but this does not end the store.
void TestStore::undeletableBackupIsReported()
{
    Rig rig;
    rig.platform.trashWorks = false;
    writeFile(rig.backup("old.ldw"), "old");
    writeFile(rig.data("Documents/a.xml"), "<Lumedra/>");
    StoreSelection sel;
    sel.exported = {QStringLiteral("a.xml")};
    TransferStore store(rig.ctx(), &rig.view);
    QVERIFY(store.run(sel));
    QVERIFY(rig.messages.texts().contains("Backupdirectory not deleted!"));
    QVERIFY(QFileInfo::exists(rig.transfer("a.xml"))); // and the store went on
}

// Copying a large file must report positions within the file and keep the window's events running,
// not only move the bar from one file to the next.
void TestStore::largeFileReportsProgressWithinTheFile()
{
    Rig rig;
    writeFile(rig.data("Media/big.avi"), QByteArray(20 << 20, 'x'));
    StoreSelection sel;
    sel.media = {QStringLiteral("big.avi")};
    TransferStore store(rig.ctx(), &rig.view);
    // A stick's pace: the bar moves and the window's events run while each copy goes on.
    files::testing::setChunkHook([](qint64) { std::this_thread::sleep_for(std::chrono::milliseconds(60)); });
    const bool ran = store.run(sel);
    // The hook is global. It is removed before the first check, since a failing check returns and
    // would leave every later test slowed down.
    files::testing::setChunkHook(nullptr);
    QVERIFY(ran);
    QVERIFY2(rig.view.withinFile >= 2, qPrintable(QString::number(rig.view.withinFile)));
    QVERIFY(rig.messages.eventRuns >= 6);
    // The backup is a second full copy, so it must have all 20 MiB, that is 20971520 bytes.
    QCOMPARE(QFileInfo(rig.backup("big.avi")).size(), qint64(20 << 20));
}

// Rows around the exact limit. The need is the size of the ticked files twice, 2 x (2500 + 500) =
// 6000 bytes, and one byte less is refused.
void TestStore::setThatCannotFitIsRefusedFirst_data()
{
    QTest::addColumn<qint64>("free");
    QTest::addColumn<bool>("removable");
    QTest::addColumn<bool>("stored");
    // The set is 3000 bytes and goes on the medium twice (transfer folder and backup); the
    // set already there takes 2 x 2000 bytes.
    QTest::newRow("fits twice") << qint64(6000) << false << true;
    QTest::newRow("backup copy would not fit") << qint64(5999) << false << false;
    // Files deleted from a removable medium free their space at once: 2000 free and 2 x 2000 from
    // the old set give exactly the 6000 needed.
    QTest::newRow("fits once the old set on the stick is gone") << qint64(2000) << true << true;
    // The same figures are refused on a fixed disk, where the old set moves to the trash and keeps
    // taking up its 4000 bytes.
    QTest::newRow("old set goes to a trash on the same disk") << qint64(2000) << false << false;
}

void TestStore::setThatCannotFitIsRefusedFirst()
{
    QFETCH(qint64, free);
    QFETCH(bool, removable);
    QFETCH(bool, stored);
    Rig rig;
    writeFile(rig.data("Media/film.mp4"), QByteArray(2500, 'v'));
    writeFile(rig.data("Admin/WorshipLists/Dienst.ldw"), QByteArray(500, 'l'));
    writeFile(rig.transfer("old.mp4"), QByteArray(2000, 'o'));
    writeFile(rig.backup("old.mp4"), QByteArray(2000, 'o'));
    // Replaces what the platform reports for the medium; the real disk under the temporary folder
    // plays no part in the sum.
    rig.platform.drives.insert(rig.root(), FakePlatform::Drive{removable, true, free});
    const auto before = snapshot(rig.root());
    StoreSelection sel;
    sel.media = {QStringLiteral("film.mp4")};
    sel.worshipLists = {QStringLiteral("Dienst.ldw")};

    TransferStore store(rig.ctx(), &rig.view);
    QCOMPARE(store.run(sel), stored);
    if (stored) {
        // The old film is gone from the transfer folder: an accepted store with a backup folder
        // present starts with an empty one.
        QCOMPARE(filesIn(rig.transfer()), (QStringList{"Carrivane.INI", "Dienst.ldw", "film.mp4"}));
        return;
    }
    // Refused before the question, with both figures, and nothing on the stick deleted.
    QCOMPARE(rig.messages.texts(),
             QStringList{rig.state.texts.notEnoughSpace.arg("6 KB", free == 2000 ? "1 KB" : "5 KB",
                                                            paths::withoutTrailingSeparator(rig.root()))});
    QCOMPARE(snapshot(rig.root()), before);
}

#ifdef Q_OS_LINUX
// The same refusal with a mounted volume and the real LinuxPlatform, so that the free space comes
// from the system. The film needs 2 x 150 KB = 300 KB and the volume has 256 KB in all, so even
// deleting the old set could not make room.
void TestStore::setThatCannotFitOnARealStick()
{
    test::ScratchVolume stick(256 * 1024);
    if (!stick.isValid())
        QSKIP("cannot mount a small volume here (needs root or the right to mount)");
    Rig rig;
    writeFile(rig.data("Media/film.mp4"), QByteArray(150 * 1024, 'v'));
    writeFile(stick.root() + "Carrivane/old.ldw", "last week");
    writeFile(stick.root() + "Carrivane/backup/old.ldw", "last week");
    LinuxPlatformConfig c;
    c.programFolder = rig.tree.root();
    // Makes the platform treat the mounted volume as a removable medium, which it would not
    // normally recognise as a stick.
    c.hasRemovableOverride = true;
    c.removableOverride = stick.root();
    LinuxPlatform platform(c);
    rig.state.chosenDriveRoot = stick.root();
    const auto before = snapshot(stick.root());
    StoreSelection sel;
    sel.media = {QStringLiteral("film.mp4")};

    // Built by hand, because this test needs the real platform next to the rig's own messages,
    // clock and log.
    TransferContext ctx{rig.state, platform, rig.messages, rig.clock, rig.log};
    QVERIFY(!TransferStore(ctx, &rig.view).run(sel));
    QCOMPARE(rig.messages.shown.size(), 1);
    // Only the start of the text is compared; the free space that follows depends on the file
    // system's own overhead.
    QVERIFY(rig.messages.shown.at(0).text.startsWith(rig.state.texts.notEnoughSpace.left(20)));
    QVERIFY(rig.messages.shown.at(0).text.contains("300 KB"));
    QCOMPARE(snapshot(stick.root()), before);
}
#endif

// Each name is one that the store has to refuse, with the reason it should show. They are valid
// file names on the PC but get lost in the INI or on Windows.
void TestStore::namesThatCannotTravelAreFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    const LanguageTexts t = ukTexts();
    // Names the transfer file cannot hold as keys: without its key the file never travels.
    QTest::newRow("section-like key") << "[HD] intro.mov" << t.reasonIniKey;
    QTest::newRow("comment-like key") << ";x.jpg" << t.reasonIniKey;
    QTest::newRow("key with =") << "a=b.mov" << t.reasonIniKey;
#ifdef Q_OS_LINUX
    // Names a Linux PC takes and Windows cannot even hold.
    QTest::newRow("colon") << "Psalm 23: De Heer.mp3" << t.reasonWindowsName;
    // On Linux a backslash is an ordinary character in a name, but Windows would read this name as
    // a path that climbs two folders.
    QTest::newRow("backslashes") << "..\\..\\evil.mp3" << t.reasonWindowsName;
#endif
}

void TestStore::namesThatCannotTravelAreFailures()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    Rig rig;
    // The name is added after the folder is resolved, so its backslashes and colon stay part of
    // one file name instead of being read as a path.
    writeFile(paths::withTrailingSeparator(paths::resolve(rig.data("Media/"))) + name, "MEDIA");
    writeFile(rig.data("Media/fine.mov"), "FINE");
    StoreSelection sel;
    // The refused name goes first, to show that the file after it is still stored.
    sel.media = {name, QStringLiteral("fine.mov")};
    TransferStore store(rig.ctx(), &rig.view);
    QVERIFY(store.run(sel));

    QCOMPARE(store.failures(), QStringList{name});
    QCOMPARE(rig.messages.texts().last(), rig.state.texts.notStored + "\r" + name + " (" + reason + ")");
    // The refused file is in neither folder, as the backup below confirms: a copy without a key in
    // the INI would be of no use to a load.
    QCOMPARE(filesIn(rig.transfer()), (QStringList{"Carrivane.INI", "fine.mov"}));
    QCOMPARE(filesIn(rig.backup()), (QStringList{"Carrivane.INI", "fine.mov"}));
    QCOMPARE(rig.transferIni().sectionKeys("Media"), QStringList{"fine.mov"});
}

// A refused key is the last word on the set: what the same write carried still reaches the INI.
void TestStore::refusedKeyKeepsTheRestOfTheIni()
{
    Rig rig;
    writeFile(rig.data("Media/a=b.mov"), "MEDIA");
    StoreSelection sel;
    sel.media = {QStringLiteral("a=b.mov")};
    TransferStore store(rig.ctx(), &rig.view);
    QVERIFY(store.run(sel));
    QCOMPARE(store.failures(), QStringList{"a=b.mov"});
    // DataDir is written although the only media key was refused, so a refused key must not make
    // the whole write fail.
    QCOMPARE(rig.transferIni().readString("DataDir", "DataDir"), paths::windowsForm(rig.state.dataFolder));
    QCOMPARE(filesIn(rig.backup()), QStringList{"Carrivane.INI"});
}

#ifdef Q_OS_LINUX
// The transfer folder on the stick is a link to a folder elsewhere. Emptying or filling it would
// change files outside the stick, so the store has to refuse before it touches anything.
void TestStore::linkOnTheStickLeadsNowhere()
{
    Rig rig;
    writeFile(rig.data("Documents/a.xml"), "<Lumedra/>");
    // A stick whose transfer folder, with a backup folder in it, points into the home folder.
    const QString outside = rig.tree.mkdir("home/user/.config");
    // With a backup folder present the store would normally empty the transfer folder first, which
    // is the most harmful thing it could do through the link.
    rig.tree.mkdir("home/user/.config/backup");
    rig.tree.write("home/user/.config/settings.conf", "keep");
    QVERIFY(QFile::link(paths::withoutTrailingSeparator(outside), rig.root() + "Carrivane"));
    const auto before = snapshot(outside);
    StoreSelection sel;
    sel.exported = {QStringLiteral("a.xml")};
    TransferStore store(rig.ctx(), &rig.view);
    QVERIFY(!store.run(sel));
    // Refused before anything is deleted, with the reason; nothing outside the stick changed.
    QCOMPARE(snapshot(outside), before);
    // This is the only message, so the refusal came even before the confirmation was asked.
    QCOMPARE(rig.messages.texts(),
             QStringList{rig.state.texts.notStored + "\r" + "Carrivane (" + rig.state.texts.reasonLink + ")"});
}
#endif

// Messages and progress let the window's events run, so settings can change halfway through a
// store. The store has to finish with the folder and the stick it started with.
void TestStore::settingsChangedDuringTheStoreMoveNothing()
{
    Rig rig;
    // Kept in variables because the rig's settings no longer point here once the store has run.
    const QString dataStartedWith = rig.state.dataFolder;
    const QString stick = rig.root();
    writeFile(rig.data("Admin/WorshipLists/Dienst.ldw"), worshipList("C:\\LumedraData\\"));
    writeFile(rig.data("Powerpoint/one.ppt"), "PPT1");
    writeFile(rig.data("Media/clip.mp4"), "clip");
    const QString otherFolder = rig.tree.mkdir(QStringLiteral("elsewhere/LumedraData"));
    // A file of the same name with other content: if the store switched folders halfway, the copy
    // on the stick would show it.
    writeFile(paths::join(otherFolder, "Powerpoint/one.ppt"), "the wrong one");
    const QString otherStick = rig.tree.mkdir(QStringLiteral("other stick"));
    rig.changeSettingsWhileRunning(otherFolder, otherStick);
    StoreSelection sel;
    sel.worshipLists = {QStringLiteral("Dienst.ldw")};
    sel.powerpoints = {QStringLiteral("one.ppt")};
    sel.media = {QStringLiteral("clip.mp4")};
    TransferStore store(rig.ctx(), &rig.view);
    QVERIFY(store.run(sel));
    // Makes sure that the change really happened during the run; otherwise the checks below would
    // pass without testing anything.
    QVERIFY(rig.settingsChanged);
    QVERIFY(store.failures().isEmpty());
    QCOMPARE(store.storedCount(), 3);
    // Built from the first stick's path, not with rig.transfer(), which may follow the changed
    // setting.
    const QString transfer = paths::join(stick, "Carrivane/");
    QCOMPARE(readFile(transfer + "one.ppt"), "PPT1");
    QCOMPARE(readFile(transfer + "clip.mp4"), "clip");
    QCOMPARE(readFile(transfer + "backup/one.ppt"), "PPT1");
    QCOMPARE(IniFile(transfer + "Carrivane.INI").readString("DataDir", "DataDir"),
             paths::windowsForm(paths::withTrailingSeparator(dataStartedWith)));
    QVERIFY(QDir(otherStick).isEmpty());
}

// The stick disappears while the set is being written. Whatever did not survive on it must be
// named, and the count must match what is really there.
void TestStore::pulledStickNamesEveryFileNotStored()
{
    test::ScratchVolume stick(48 * 1024 * 1024);
    if (!stick.isValid())
        QSKIP("cannot mount a volume for the stick here (needs root or the right to mount)");
    Rig rig;
    rig.state.chosenDriveRoot = stick.root();
    StoreSelection sel;
    for (int i = 0; i < 8; ++i) {
        const QString name = QStringLiteral("clip%1.mp4").arg(i);
        // Each file is filled with its own letter, "a" to "h", so one clip cannot pass for another
        // when contents are compared.
        writeFile(rig.data("Media/" + name), QByteArray(4 * 1024 * 1024, char('a' + i)));
        sel.media << name;
    }
    // The files alone are 8 x 4 = 32 MiB, so the stick is pulled well before all of them are
    // written.
    stick.pullAfter(14 * 1024 * 1024);
    TransferStore store(rig.ctx(), &rig.view);
    QVERIFY(store.run(sel));
    QVERIFY(stick.pulled());

    // Each file and its backup copy is on the stick as it was pulled, or named as a failure
    // (a file whose own copy failed stands for its backup too).
    const auto onStick = stick.survivors();
    int whole = 0;
    for (const QString &name : std::as_const(sel.media)) {
        const QByteArray expected = readFile(rig.data("Media/" + name));
        // A name that is not on the stick gives an empty array, which never equals the 4 MiB
        // expected; a half-written file does not match either.
        const bool stored = onStick.value("Carrivane/" + name) == expected;
        const bool backedUp = onStick.value("Carrivane/backup/" + name) == expected;
        const bool listed = store.failures().contains(name);
        QVERIFY2(stored || listed, qPrintable(name));
        // A failed backup is listed under its own name with " (backup)", unless the file itself
        // already failed.
        QVERIFY2(backedUp || listed || store.failures().contains(name + " (backup)"), qPrintable(name + " (backup)"));
        // A file can be on the stick and still be listed, for example when its flush could not be
        // confirmed. It then does not count as stored.
        whole += stored && !listed ? 1 : 0;
    }
    // At least one file must be lost, or the pull came too late to test anything.
    QVERIFY(whole < sel.media.size());
    QCOMPARE(store.storedCount(), whole);
    QVERIFY(rig.messages.texts().last().startsWith(rig.state.texts.notStored));
}

// As no window is opened, the progress view and messages come from the rig and a main without a
// GUI is enough.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
