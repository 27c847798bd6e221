// A set prepared on a home PC travels to the projection PC through the real windows: over
// a USB stick and over the Dropbox medium, and by import from another member.

#include "app/ui/TForm1.h"
#include "core/EventLog.h"
#include "core/Languages.h"
#include "platform/Paths.h"
#include "support/Controls.h"
#include "support/FakePlatform.h"
#include "support/FixedClock.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedMessages.h"
#include "support/TempTree.h"
#include "support/XmlCheck.h"
#include "transfer/ui/SetCheckDialog.h"
#include "transfer/ui/TForm7.h"
#include "widgets/CheckListBox.h"
#include "widgets/RadioGroup.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace carrivane;
using carrivane::test::control;
using carrivane::test::TempTree;
using carrivane::test::xmlProblem;
using carrivane::test::xmlTexts;

namespace {

// Each Pc starts a clock of its own from this moment, so moving one clock on leaves the others
// where they are.
const QDateTime kNow(QDate(2013, 12, 18), QTime(19, 30));

QByteArray listFor(const QByteArray &dataFolder, const QByteArray &otherCase, const QByteArray &root)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<" + root
           + ">\r\n  <ListItem>\r\n    <ListHeader>"
             "<SystemID>0a1b2c3d4e5f</SystemID></ListHeader>\r\n    <Item><ItemID>I1</ItemID><Title1>"
           + dataFolder + "InfoScreens\\Psalmbord.ldi</Title1></Item>\r\n    <Item><ItemID>I1</ItemID><Title1>"
           + otherCase + "InfoScreens\\1 Bible \xC3\x81gnes.ldi</Title1></Item>\r\n  </ListItem>\r\n</" + root
           + ">\r\n";
}

// The background is named by a path relative to the data folder, after "61=", with the ">" between
// the fields escaped as XML demands. Since no data folder occurs in it, a load should change
// nothing but the root element.
QByteArray screenFor(const QByteArray &root)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<" + root
           + ">\r\n  <Item>\r\n    <Type>I</Type>\r\n"
             "    <FormatData>6=1&gt;55=1&gt;61=.\\Images\\Scenery\\kruis.jpg&gt;62=2&gt;63=0&gt;</FormatData>\r\n"
             "    <Image>/9j/4AAQ</Image>\r\n  </Item>\r\n</"
           + root + ">\r\n";
}

// One PC of the team: its own data folder, log and answers; the stick and the Dropbox
// folder are shared with the other PCs of the test.
struct Pc {
    // The order of these members matters: the log is built on the clock, and the form on the
    // platform, messages, clock, log and dialogs. Being declared after them, the form is also
    // destroyed before them.
    FakePlatform platform;
    ScriptedMessages messages;
    FixedClock clock{kNow};
    EventLog log;
    test::ScriptedDialogs dialogs;
    TForm1 form;
    TForm7 *import = nullptr;
    QStringList setChecks; // what the set check listed; a store goes on as it is
    QTimer setCheckAnswer;

    Pc(TempTree &t, const QString &name, const QString &dataFolder, bool projectionPc)
        : log(t.path(name + "/Carrivane.Log"), clock), form(Services{platform, messages, clock, log}, dialogs)
    {
        t.mkdir(name);
        log.ensureExists();
        platform.programFolderPath = t.path(name + "/");
        // The cast to qint64 is needed, as 8 << 30 is 8589934592 and does not fit in a 32-bit int.
        platform.drives.insert(t.path("stick/"), {true, true, qint64(8) << 30});
        RunState &s = form.state();
        // The separator at the end is relied on: the tests append names such as
        // "InfoScreens\\Psalmbord.ldi" straight to this folder.
        s.dataFolder = paths::withTrailingSeparator(t.mkdir(dataFolder));
        // Images/Scenery is not among these folders. When a background turns up there on the
        // church PC, the load has made the folder itself.
        for (const char *f : {"Admin/WorshipLists", "InfoScreens", "Powerpoint", "Media", "Documents", "Info",
                              "Images/InfoscreenImages"})
            t.mkdir(dataFolder + u'/' + QLatin1String(f));
        // Every Pc built on the same tree gets this Dropbox folder and the same member name, so
        // what the home PC stores under Anna is what the church PC finds there.
        s.dropboxFolder = t.mkdir("Dropbox");
        s.dropboxRunning = true;
        s.memberName = QStringLiteral("Anna");
        s.projectionPC = projectionPc;
        s.texts = languageTable(QStringLiteral("UK"))->texts;
        s.ldGeneration = projectionPc ? 4 : 5;
        // Hands the form the import window the test keeps a pointer to, so that a test can set its
        // hooks before the menu action opens it.
        Dialogs d;
        import = new TForm7(form.services(), form.state(), &form);
        d.importMember = import;
        form.setDialogs(d);
        control<RadioGroup>(form, "RadioGroup1")->setItemIndex(0); // all
        control<RadioGroup>(form, "RadioGroup2")->setItemIndex(0);
        // The question is matched by its exact text, spelling included. If the program's wording
        // changes, it gets OK like the other messages, and the clean-up is then agreed to.
        messages.answerFor = [](const QString &text) {
            return text == u"Cleun up work directories?" ? MsgAnswer::No : MsgAnswer::OK;
        };
        // The set check is a modal dialog, so the click that starts a store or load does not
        // return until it is closed. The answer has to come from inside its event loop, hence a
        // timer that looks every 5 ms.
        setCheckAnswer.setInterval(5);
        QObject::connect(&setCheckAnswer, &QTimer::timeout, [this] {
            auto *check = qobject_cast<SetCheckDialog *>(QApplication::activeModalWidget());
            // With two PCs alive in one test, both timers run in the same application. The parent
            // tells whose dialog it is, so each Pc records and answers only its own.
            if (!check || check->parentWidget() != &form)
                return;
            setChecks << check->listText();
            // When the dialog offers to store the set as it is, that button is taken; otherwise it
            // is closed with its ok button. The text was noted first, while the dialog was still
            // open.
            auto *b = check->findChild<QPushButton *>(QStringLiteral("storeAsItIs"));
            (b ? b : check->findChild<QPushButton *>(QStringLiteral("ok")))->click();
        });
        setCheckAnswer.start();
    }

    // Selects the medium by its place in the group, 0 for the stick and 1 for the Dropbox, and
    // runs the click handler by hand. The tests put their files in place before this call, because
    // the panels they check afterwards, and the takeover of an old stick, depend on it.
    void useMedium(int medium)
    {
        control<RadioGroup>(form, "RadioGroup3")->setItemIndex(medium);
        form.RadioGroup3Click();
    }
    QString data(const QString &rel) { return paths::join(form.state().dataFolder, rel); }
};

// A file that cannot be opened reads as empty. That fails a comparison with real content, but it
// cannot prove a file is absent, so the tests use QFileInfo::exists for that.
QByteArray read(const QString &path)
{
    QFile f(paths::resolve(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Subfolders are left out, so a transfer folder's list does not mention its backup folder. The
// sort is case-sensitive: "Psalmbord.ldi" comes before "intro.mp4". A folder that does not exist
// gives an empty list.
QStringList filesIn(const QString &folder) { return QDir(paths::resolve(folder)).entryList(QDir::Files, QDir::Name); }

} // namespace

// Drives the real main window through its controls, found by object name, with only the platform,
// clock, messages and dialogs replaced. Stores and loads run inside click() or trigger(), so their
// results can be checked on the next line without waiting.
class TestRoundTrip : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void homeToChurch_data();
    void homeToChurch();
    void correctSetNamesNothing_data();
    void correctSetNamesNothing();
    void importFromAnotherMember();
    void legacyStickCanBeRestored();
};

void TestRoundTrip::homeToChurch_data()
{
    QTest::addColumn<int>("medium");
    QTest::newRow("USB stick") << 0;
    QTest::newRow("Dropbox") << 1;
}

void TestRoundTrip::homeToChurch()
{
    QFETCH(int, medium);
    TempTree t;

    // At home: a list, its songlist screen with a background, and one file of each other kind.
    Pc home(t, "homepc", "home/LumedraData", false);
    const QByteArray homeFolder = home.form.state().dataFolder.toUtf8();
    // The second entry has the data folder in capitals. The load must still see it as the home
    // PC's folder and replace it, which the comparison with listFor(here, here, "Lumedra") shows.
    const QByteArray list = listFor(homeFolder, homeFolder.toUpper(), "Lumidra");
    t.write("home/LumedraData/Admin/WorshipLists/Dienst 2013-12-22.ldw", list);
    t.write("home/LumedraData/InfoScreens/Psalmbord.ldi", screenFor("Lumidra"));
    t.write("home/LumedraData/Images/Scenery/kruis.jpg", "JPEG");
    t.write("home/LumedraData/Powerpoint/Preek.pptx", "PPTX");
    t.write("home/LumedraData/Documents/Lied 12.xml", "<Lumidra><Title1>Lied</Title1></Lumidra>\r\n");
    // This makes 5242880 equal bytes, far more than the other files hold.
    t.write("home/LumedraData/Media/intro.mp4", QByteArray(5 << 20, 'm'));
    t.write("home/LumedraData/Info/mededelingen.pdf", "PDF");
    home.useMedium(medium);
    QVERIFY(control<QPushButton>(home.form, "SpeedButton1")->isEnabled());
    QCOMPARE(control<CheckListBox>(home.form, "WorshipChecklistbox")->checkedCount(), 1);
    control<QPushButton>(home.form, "SpeedButton1")->click();

    const QString root = medium == 0 ? t.path("stick/") : t.path("Dropbox/Carrivane/Anna/");
    const QString transfer = root + "Carrivane/";
    // The seven files written above plus the transfer INI. The background was not ticked anywhere;
    // it travels because the infoscreen names it.
    QCOMPARE(filesIn(transfer), (QStringList{"Carrivane.INI", "Dienst 2013-12-22.ldw", "Lied 12.xml", "Preek.pptx",
                                             "Psalmbord.ldi", "intro.mp4", "kruis.jpg", "mededelingen.pdf"}));
    // Comparing two listings means something only because the first was pinned just above; two
    // missing folders would also be equal.
    QCOMPARE(filesIn(transfer + "backup"), filesIn(transfer));
    // The list names a reading screen that was never made on this PC.
    const QString agnes = QStringLiteral("Dienst 2013-12-22.ldw needs 1 Bible \u00C1gnes.ldi (not found on this PC)");
    // One check with one line: Psalmbord.ldi is in the set, so only the second entry of the list
    // is missing.
    QCOMPARE(home.setChecks, QStringList{agnes});
    QVERIFY(control<QProgressBar>(home.form, "ProgressBar1")->isHidden());
    QVERIFY(QString::fromLatin1(read(home.log.path())).contains("Stored data to: " + root));
    // The window says the store is done, and how many of the ticked files it stored.
    QVERIFY(!control<QLabel>(home.form, "Label12")->isHidden());
    // Eight files lie on the medium, but the INI and the background are not counted, which leaves
    // six.
    QCOMPARE(control<QLabel>(home.form, "Label12")->text(), medium == 0
                                                                ? QStringLiteral("6 files stored on the USB stick")
                                                                : QStringLiteral("6 files stored in the Dropbox"));

    // In church: another data folder and the older generation of the presentation program.
    Pc church(t, "churchpc", "church/Data", true);
    // The church PC has the same tree and member name, so it opens the very folder the home PC
    // filled.
    church.useMedium(medium);
    QCOMPARE(control<CheckListBox>(church.form, "CheckListBox2")->count(),
             6); // the set without its transfer INI and picture
    QCOMPARE(control<CheckListBox>(church.form, "CheckListBox2")->checkedCount(), 6);
    control<QPushButton>(church.form, "SpeedButton2")->click();

    QCOMPARE(church.messages.texts().first(), QStringLiteral("Cleun up work directories?"));
    QCOMPARE(church.messages.texts().last(), QStringLiteral("Lumidra wil automatically started!"));
    QCOMPARE(church.messages.shown.size(), 2);
    QCOMPARE(church.setChecks, QStringList{agnes}); // and the church hears of it too
    // Paths come out of the load written the Windows way, as the presentation program reads them.
    const QByteArray here = paths::windowsForm(church.form.state().dataFolder).toUtf8();
    // Both spellings of the home folder have become this PC's folder, and the root element has its
    // other name. The rest must be equal byte for byte.
    QCOMPARE(read(church.data("Admin/WorshipLists/Dienst 2013-12-22.ldw")), listFor(here, here, "Lumedra"));
    // The relative picture path stays as it was; only the root element differs from what was
    // stored.
    QCOMPARE(read(church.data("InfoScreens/Psalmbord.ldi")), screenFor("Lumedra"));
    QCOMPARE(read(church.data("Images/Scenery/kruis.jpg")), QByteArray("JPEG"));
    QCOMPARE(read(church.data("Powerpoint/Preek.pptx")), QByteArray("PPTX"));
    QCOMPARE(read(church.data("Documents/Lied 12.xml")), QByteArray("<Lumedra><Title1>Lied</Title1></Lumedra>\r\n"));
    QCOMPARE(read(church.data("Media/intro.mp4")), QByteArray(5 << 20, 'm'));
    QCOMPARE(read(church.data("Info/mededelingen.pdf")), QByteArray("PDF"));
    // The load takes its files off the medium and leaves the INI. The backup folder stays filled,
    // which the restore further down needs.
    QCOMPARE(filesIn(transfer), QStringList{"Carrivane.INI"});
    QCOMPARE(control<CheckListBox>(church.form, "CheckListBox2")->count(), 0);
    QVERIFY(control<QProgressBar>(church.form, "ProgressBar2")->isHidden());
    QVERIFY(!control<QPushButton>(church.form, "RestoreBackup")->isHidden());
    QVERIFY(!control<QFrame>(church.form, "Panel5")->isHidden());
    QVERIFY(control<QTimer>(church.form, "CloseLDTimer")->isActive());
    // Stopped here so that it cannot fire during the rest of the test.
    control<QTimer>(church.form, "CloseLDTimer")->stop();

    // The same set can be put back and loaded again.
    control<QPushButton>(church.form, "RestoreBackup")->click();
    QCOMPARE(filesIn(transfer), filesIn(transfer + "backup"));
    // The restored list is the one from the home PC, with its old paths and root: the load rewrote
    // the copy in the data folder, not the backup.
    QCOMPARE(read(transfer + "Dienst 2013-12-22.ldw"), list);
    QVERIFY(control<QPushButton>(church.form, "RestoreBackup")->isHidden());
    QCOMPARE(control<CheckListBox>(church.form, "CheckListBox2")->count(), 6);
}

void TestRoundTrip::correctSetNamesNothing_data()
{
    QTest::addColumn<QChar>("separator"); // how the home PC's documents write their paths
    QTest::newRow("paths with \\") << QChar(u'\\');
    QTest::newRow("paths with / (made on Linux before)") << QChar(u'/');
}

// A complete set: a list with a background named with "&", its infoscreen, a PowerPoint and a
// video entry with their Folder fields. Neither the store nor the load names anything, the
// picture arrives, and every document the load wrote is read by an XML reader of its own.
void TestRoundTrip::correctSetNamesNothing()
{
    QFETCH(QChar, separator);
    TempTree t;
    Pc home(t, "homepc", "home/LumedraData", false);
    const QString homeFolder = QString(paths::windowsForm(home.form.state().dataFolder)).replace(u'\\', separator);
    // Turns a relative path into the form the home PC's documents hold: full, with the row's
    // separator, and with "&" escaped for XML. In the "/" row, "Media\\intro.mp4" ends as
    // "Media/intro.mp4".
    const auto at = [&](const QString &relative) {
        return QString(homeFolder + relative).replace(u'\\', separator).replace(u'&', QStringLiteral("&amp;")).toUtf8();
    };
    // Written escaped here, while the file on the disk is called "Kerst & Nieuwjaar.jpg". The
    // store finds the picture only if it undoes the escaping first. This path keeps its
    // backslashes in both rows.
    const QByteArray kerst = ".\\Images\\Scenery\\Kerst &amp; Nieuwjaar.jpg";
    t.write("home/LumedraData/Admin/WorshipLists/Dienst.ldw",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Lumidra>\r\n  <ListItem>\r\n    <ListHeader>"
            "<SystemID>0a1b2c3d4e5f</SystemID><FormatData>11=-16777056&gt;61="
                + kerst
                + "&gt;62=2&gt;</FormatData></ListHeader>\r\n"
                  "    <Item><ItemID>I1</ItemID><Title1>"
                + at("InfoScreens\\Welkom.ldi")
                + "</Title1><Folder></Folder><FormatData></FormatData></Item>\r\n"
                  "    <Item><ItemID>P1</ItemID><Title1>"
                + at("Powerpoint\\Preek.pptx") + "</Title1><Folder>" + at("Powerpoint\\")
                + "</Folder><FormatData></FormatData></Item>\r\n"
                  "    <Item><ItemID>M1</ItemID><Title1>"
                + at("Media\\intro.mp4") + "</Title1><Folder>" + at("Media\\")
                + "</Folder><FormatData></FormatData></Item>\r\n  </ListItem>\r\n</Lumidra>\r\n");
    t.write("home/LumedraData/InfoScreens/Welkom.ldi",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Lumidra>\r\n  <Item>\r\n    <Type>I</Type>\r\n"
            "    <ItemID>"
                + at("InfoScreens\\Welkom.ldi") + "</ItemID>\r\n    <FormatData>6=1&gt;61=" + kerst
                + "&gt;62=2&gt;</FormatData>\r\n    <Image>/9j/4AAQ</Image>\r\n  </Item>\r\n</Lumidra>\r\n");
    t.write("home/LumedraData/Images/Scenery/Kerst & Nieuwjaar.jpg", "KERST");
    t.write("home/LumedraData/Powerpoint/Preek.pptx", "PPTX");
    t.write("home/LumedraData/Media/intro.mp4", "MP4");
    home.useMedium(0);
    control<QPushButton>(home.form, "SpeedButton1")->click();
    QCOMPARE(home.setChecks, QStringList());
    // The list, the infoscreen, the PowerPoint and the video make four; the picture goes along
    // uncounted, as the next line shows.
    QCOMPARE(control<QLabel>(home.form, "Label12")->text(), QStringLiteral("4 files stored on the USB stick"));
    QVERIFY(QFileInfo::exists(t.path("stick/Carrivane/Kerst & Nieuwjaar.jpg")));

    Pc church(t, "churchpc", "church/Data", true);
    church.useMedium(0);
    control<QPushButton>(church.form, "SpeedButton2")->click();
    QCOMPARE(church.setChecks, QStringList());
    QCOMPARE(church.messages.texts().last(), QStringLiteral("Lumidra wil automatically started!"));
    control<QTimer>(church.form, "CloseLDTimer")->stop();
    QCOMPARE(read(church.data("Images/Scenery/Kerst & Nieuwjaar.jpg")), QByteArray("KERST"));
    const QString here = paths::windowsForm(church.form.state().dataFolder);
    const QByteArray list = read(church.data("Admin/WorshipLists/Dienst.ldw"));
    const QByteArray screen = read(church.data("InfoScreens/Welkom.ldi"));
    // An empty answer means the reader found no problem. A path put back with a bare "&" would no
    // longer be valid XML and would show up here.
    QCOMPARE(xmlProblem(list), QString());
    QCOMPARE(xmlProblem(screen), QString());
    QCOMPARE(xmlTexts(list, "Title1"), (QStringList{here + "InfoScreens\\Welkom.ldi", here + "Powerpoint\\Preek.pptx",
                                                    here + "Media\\intro.mp4"}));
    // The infoscreen's Folder was empty and has to stay so, while the two filled ones now name
    // this PC's folders. They end in the Windows separator in both rows.
    QCOMPARE(xmlTexts(list, "Folder"), (QStringList{"", here + "Powerpoint\\", here + "Media\\"}));
    QCOMPARE(xmlTexts(screen, "ItemID"), QStringList{here + "InfoScreens\\Welkom.ldi"});
    QVERIFY(xmlTexts(screen, "FormatData").first().contains("61=.\\Images\\Scenery\\Kerst & Nieuwjaar.jpg>62=2>"));
}

// Plays a church PC that fetches the set of Bert into its own member folder, Anna, and loads it
// from there. Anna's old set and backup have to go first, or they would be loaded along with the
// new one.
void TestRoundTrip::importFromAnotherMember()
{
    TempTree t;
    t.write("Dropbox/Carrivane/Bert/Carrivane/Dienst.ldw", listFor("E:\\Bert\\", "e:\\bert\\", "Lumedra"));
    t.write("Dropbox/Carrivane/Bert/Carrivane/Carrivane.INI", "[DataDir]\r\nDataDir=E:\\Bert\\\r\n");
    // The text differs from the set's own list on purpose, so that the check of Anna's backup can
    // tell that Bert's backup was copied and not made anew from the set.
    t.write("Dropbox/Carrivane/Bert/Carrivane/backup/Dienst.ldw", "backup");
    t.write("Dropbox/Carrivane/Carla/Carrivane/Eigen.ldw", "Carla");
    t.write("Dropbox/Carrivane/Anna/Carrivane/Oud.ldw", "Anna's old set");
    t.write("Dropbox/Carrivane/Anna/Carrivane/backup/Oud.ldw", "Anna's old set");
    Pc church(t, "churchpc", "church/Data", true);
    // Starts on the stick, so the later check that the medium is 1 shows that the import switched
    // to the Dropbox by itself.
    church.useMedium(0);
    church.form.state().cleanupRecent = true;
    int syncing = 2;
    church.platform.dropboxHandler = [&](const QString &path) {
        // Bert's set is in whole; the church's own folder syncs the copy for a while.
        if (path.contains(QStringLiteral("Bert")))
            return DropboxQueryResult{true, 3, {}};
        // The counter starts at 2, so the first two queries give 4, still syncing, and later ones
        // give 3, done. The notice must still appear only once.
        return DropboxQueryResult{true, syncing-- > 0 ? 4 : 3, {}};
    };
    // Waiting moves the fixed clock on by a second instead of sleeping, so the test passes the
    // wait at once while the program sees time go by.
    church.import->waitPause = [&] { church.clock.advanceSecs(1); };
    church.dialogs.answer = [&](QDialog *d) {
        auto *dialog = qobject_cast<TForm7 *>(d);
        // Called by hand, as the scripted dialogs hand over the window without showing it, and the
        // name list is checked right after.
        dialog->FormShow();
        QStringList names;
        for (int i = 0; i < dialog->NaamCombo->count(); ++i)
            names << dialog->NaamCombo->itemText(i);
        names.sort();
        // Anna, the member of this PC, must not be offered, and no name may be chosen beforehand.
        // QCOMPARE cannot be used in a function that returns a value, so a wrong list ends the
        // dialog with -1 and without an import.
        if (names != QStringList{"Bert", "Carla"} || dialog->NaamCombo->currentIndex() != -1)
            return -1;
        // This click must bring the message "Select name and/or action" and leave the window
        // usable, since the same window is then filled in and confirmed.
        dialog->BitBtn1Click(); // nothing chosen yet
        dialog->NaamCombo->setCurrentIndex(dialog->NaamCombo->findText("Bert"));
        dialog->RadioGroup1->setItemIndex(0);
        dialog->BitBtn1Click();
        return dialog->result();
    };
    control<QAction>(church.form, "Importfromteammember1")->trigger();

    QCOMPARE(church.import->windowTitle(), control<QAction>(church.form, "Importfromteammember1")->text());
    QCOMPARE(church.messages.texts().first(), QStringLiteral("Select name and/or action"));
    QCOMPARE(control<RadioGroup>(church.form, "RadioGroup3")->itemIndex(), 1);
    QCOMPARE(church.messages.notices, QStringList{"Please be patient, the Dropbox has to synchronize."});
    const QByteArray here = paths::windowsForm(church.form.state().dataFolder).toUtf8();
    QCOMPARE(read(church.data("Admin/WorshipLists/Dienst.ldw")), listFor(here, here, "Lumedra"));
    QVERIFY(!QFileInfo::exists(church.data("Admin/WorshipLists/Oud.ldw")));
    // Bert's folder holds the list but neither of its infoscreens, so one check names both, a line
    // for each.
    QCOMPARE(church.setChecks, QStringList{"Dienst.ldw needs Psalmbord.ldi (not found on this PC)\n"
                                           "Dienst.ldw needs 1 Bible \u00C1gnes.ldi (not found on this PC)"});
    QCOMPARE(read(t.path("Dropbox/Carrivane/Anna/Carrivane/backup/Dienst.ldw")), QByteArray("backup"));
    QVERIFY(!QFileInfo::exists(t.path("Dropbox/Carrivane/Anna/Carrivane/backup/Oud.ldw")));
    QVERIFY(control<QTimer>(church.form, "CloseLDTimer")->isActive());
    control<QTimer>(church.form, "CloseLDTimer")->stop();
    const QString log = QString::fromLatin1(read(church.log.path()));
    QVERIFY(log.contains("Deleted Dropbox LDT file, user: Anna"));
    QVERIFY(log.contains("Dropbox LDT content copied from Bert to Anna"));
}

void TestRoundTrip::legacyStickCanBeRestored()
{
    // A stick last used by an older version: its set and backup are taken over when the
    // stick is listed, and a restore then brings the backup back for loading.
    TempTree t;
    // The contents tell the sources apart: a.ldw exists in the old set, the old backup and the
    // current folder, while b.ldi lies only in the old backup.
    t.write("stick/Carrivale/a.ldw", "legacy a");
    t.write("stick/Carrivale/backup/a.ldw", "legacy a");
    t.write("stick/Carrivale/backup/b.ldi", "legacy b");
    t.write("stick/Carrivane/a.ldw", "current a");
    Pc church(t, "churchpc", "church/Data", true);
    // Choosing the medium is all that is done here, so the takeover of the old folder must happen
    // during this call.
    church.useMedium(0);
    QVERIFY(!t.exists("stick/Carrivale"));
    QVERIFY(!control<QPushButton>(church.form, "RestoreBackup")->isHidden());
    control<QPushButton>(church.form, "RestoreBackup")->click();
    // b.ldi can only have come from the backup. There is no INI, because nothing was stored on
    // this stick in the test.
    QCOMPARE(filesIn(t.path("stick/Carrivane")), (QStringList{"a.ldw", "b.ldi"}));
    QCOMPARE(t.read("stick/Carrivane/a.ldw"), QByteArray("legacy a")); // the backup copy is what a restore brings
    QCOMPARE(control<CheckListBox>(church.form, "CheckListBox2")->count(), 2);
}

QTEST_MAIN(TestRoundTrip)
#include "tst_roundtrip.moc"
