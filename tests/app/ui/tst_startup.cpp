/*
 * Runs the main window through its start and close inside a Rig, which brings a temporary folder
 * tree, a fake platform and scripted message boxes, and checks what the user, the log, the INI and
 * the shared folder get to see. A test lays out its files first and then calls start(), or
 * create() and FormShow() separately when a splash or a state value must be in place between the
 * two. Callbacks such as onModal and onProcessEvents play the user while the start is still busy.
 * Afterwards the controls, messages, dialog names, halt codes and log lines are read back. Each
 * test builds its own Rig, so no state passes from one to the next.
 */
#include "app/ui/WindowRig.h"

#include "admin/SharedDefaults.h"
#include "admin/ui/TAdministratorSettings.h"
#include "admin/ui/TPasswordDlg.h"
#include "app/ui/AppDialogs.h"
#include "app/ui/StartupSequence.h"
#include "app/ui/TAboutBox.h"
#include "app/ui/TForm1.h"
#include "app/ui/TForm4.h"
#include "app/ui/TForm8.h"
#include "app/ui/TSplashscreen.h"
#include "core/EventLog.h"
#include "core/IniFile.h"
#include "dropbox/ui/TTILed.h"
#include "platform/AnsiCodec.h"
#include "settings/ui/TForm2.h"
#include "support/FakePlatform.h"
#include "support/FixedClock.h"
#include "support/PathCompare.h"
#include "support/ScriptedMessages.h"
#include "support/TempTree.h"
#include "transfer/ui/TForm7.h"
#include "transfer/ui/TransferController.h"
#include "widgets/CheckListBox.h"
#include "widgets/ListBox.h"
#include "widgets/OperationMode.h"
#include "widgets/RadioGroup.h"
#include "worship/ui/TForm3.h"
#include "worship/ui/TForm9.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

using namespace carrivane;
using namespace carrivane::test;

// Qt Test runs the private slots as tests. A slot ending in _data fills a table first, and its
// partner then runs once per row and fetches the columns by name. The type given to addColumn and
// the one in QFETCH have to agree, or the run is aborted.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // The rows settle when the settings dialog opens at start: without an INI, on a projection PC
    // even when a member is known, and on a home PC with Dropbox but no member. The initialisation
    // runs once before the dialog and once more after it, so initialiseRuns is dialogs plus one in
    // each row.
    void settingsDialogAtStart_data()
    {
        QTest::addColumn<QByteArray>("ini"); // "<none>": no INI at all
        QTest::addColumn<bool>("dropbox");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<int>("initialiseRuns");
        // A plain literal streamed into a row becomes a QString, so values for a QByteArray column
        // have to be wrapped explicitly. A start without an INI behaves as the projection PC,
        // which is also why logOfAStartAndClose expects "ChurchPC".
        QTest::newRow("first start without INI") << QByteArray("<none>") << false << 1 << 2;
        QTest::newRow("projection PC") << QByteArray("ID=Anna\r\nLDPC=1\r\n") << true << 1 << 2;
        QTest::newRow("home PC with a member") << QByteArray("ID=Anna\r\nLDPC=0\r\n") << true << 0 << 1;
        QTest::newRow("home PC without a member") << QByteArray("LDPC=0\r\n") << true << 1 << 2;
        QTest::newRow("home PC without Dropbox") << QByteArray("ID=Anna\r\nLDPC=0\r\n") << false << 0 << 1;
        // Without a Dropbox client no name can be entered: no dialog at every start for it.
        QTest::newRow("home PC without Dropbox or member") << QByteArray("LDPC=0\r\n") << false << 0 << 1;
    }
    void settingsDialogAtStart()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, dropbox);
        QFETCH(int, dialogs);
        QFETCH(int, initialiseRuns);
        Rig rig;
        if (dropbox)
            rig.withDropbox();
        if (ini != "<none>")
            rig.writeIni(ini);
        QStringList logAtDialog;
        // Copies the log at the moment the dialog opens. Read after start() it would hold the
        // second initialisation as well, and the order of dialog and first initialisation could no
        // longer be told.
        rig.onModal = [&](QDialog *) { logAtDialog = rig.logTexts(); };
        rig.start();

        // QStringList(n, text) holds the text n times and is empty for 0, so one comparison checks
        // the number of dialogs and also that no other dialog was opened.
        QCOMPARE(rig.modals, QStringList(dialogs, QStringLiteral("Form2")));
        const QStringList lines = rig.logTexts();
        // This line belongs to the start as a whole and is logged once even when the
        // initialisation runs twice. The "LD working folder" line is written by each pass, so that
        // one serves as the counter.
        QCOMPARE(lines.count(QStringLiteral("Start initialisation")), 1);
        QCOMPARE(lines.count(QStringLiteral("LD working folder: ") + rig.dataFolder()), initialiseRuns);
        if (dialogs) // the dialog comes after the first Initialise
            QCOMPARE(logAtDialog.count(QStringLiteral("LD working folder: ") + rig.dataFolder()), 1);
        QVERIFY(rig.halts.isEmpty());
        // The flag has to be cleared on both ways through the start, with the settings dialog and
        // without it.
        QVERIFY(!rig.form->state().startingUp);
        // The data folder found on the way is kept.
        QCOMPARE(rig.ini(QStringLiteral("DataDir")), rig.dataFolder());
    }

    // The INI asks for medium 1, which is Dropbox in a group of "USB stick" and "Dropbox". With no
    // Dropbox on this PC the start has to fall back to 0 in the control and in the run's state
    // alike, since the group itself is hidden and the user could not correct it.
    void withoutDropboxTheDropboxPartsAreHidden()
    {
        Rig rig;
        rig.writeIni("ID=Anna\r\nLDPC=0\r\npreferredMedia=1\r\n");
        rig.start();
        TForm1 &f = *rig.form;
        QVERIFY(!control<RadioGroup>(f, "RadioGroup3")->isVisible());
        QCOMPARE(control<RadioGroup>(f, "RadioGroup3")->itemIndex(), 0);
        QCOMPARE(f.state().preferredMedium, 0);
        QVERIFY(!control<TTILed>(f, "TILed1")->isVisible());
        QVERIFY(!control<TTILed>(f, "TILed2")->isVisible());
        QVERIFY(!control<QPushButton>(f, "StartNewWSL")->isVisible());
        QVERIFY(!control<QPushButton>(f, "ImportFromOtherUser")->isVisible());
        QVERIFY(!control<QAction>(f, "Importfromteammember1")->isVisible());
        // The lower edge of the list has to stay above the top of the radio group, so that they do
        // not overlap. Both values are relative to the parent widget and can be compared as long
        // as the two controls share one. The test with Dropbox repeats the check for the other
        // layout.
        QVERIFY(control<CheckListBox>(f, "CheckListBox2")->geometry().bottom()
                < control<RadioGroup>(f, "RadioGroup2")->y());
        // The count is checked before first() is called, because first() on an empty list is not
        // allowed and would end the program instead of failing the test.
        QCOMPARE(rig.messages.shown.size(), 1);
        const ScriptedMessages::Shown &m = rig.messages.shown.first();
        QCOMPARE(m.text, QStringLiteral("A running instance of Dropbox is not found on this PC.\r"
                                        "For optimal use of Carrivane, please install Dropbox:\r"
                                        "https://www.dropbox.com/"));
        QVERIFY(m.kind == MsgKind::Confirmation);
        QVERIFY(m.buttons == MsgButtons::OK);
    }

    // Uses the same INI as the test without Dropbox, so the differences in what is shown come from
    // withDropbox() alone: medium 1 is kept, the worship list and import buttons stay, and no
    // message appears.
    void withDropboxTheDropboxPartsStay()
    {
        Rig rig;
        rig.withDropbox();
        rig.writeIni("ID=Anna\r\nLDPC=0\r\npreferredMedia=1\r\n");
        rig.start();
        TForm1 &f = *rig.form;
        QVERIFY(control<RadioGroup>(f, "RadioGroup3")->isVisible());
        QCOMPARE(control<RadioGroup>(f, "RadioGroup3")->itemIndex(), 1);
        QVERIFY(control<QPushButton>(f, "StartNewWSL")->isVisible());
        // Ben and Clara besides Anna: there is someone to import from.
        QVERIFY(control<QPushButton>(f, "ImportFromOtherUser")->isVisible());
        QVERIFY(control<QAction>(f, "Importfromteammember1")->isVisible());
        QVERIFY(rig.messages.shown.isEmpty());
        QVERIFY(control<CheckListBox>(f, "CheckListBox2")->geometry().bottom()
                < control<RadioGroup>(f, "RadioGroup2")->y());
        // The template name comes from the team's shared defaults file;
        // unreadableSharedDefaultsToldOnce finds it empty when that file cannot be read.
        QCOMPARE(f.state().defaultTemplate, QStringLiteral("Team.ldt"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Carrivane  -  Church  -   Anna"));
    }

    // The team's template is read for the default backgrounds at start; one that is no
    // document is told then, not only logged.
    void brokenSharedTemplateShownAtStart()
    {
        Rig rig;
        rig.withDropbox();
        // Team.ldt is the template that the shared defaults name. The text stops inside two open
        // elements, so it cannot be parsed as a document although the file exists and can be
        // opened.
        rig.tree.write(QStringLiteral("Dropbox/Carrivane/Team.ldt"), "<Lumedra><ListItem>");
        rig.writeIni("ID=Anna\r\nLDPC=0\r\npreferredMedia=1\r\n");
        rig.start();
        QCOMPARE(rig.messages.shown.size(), 1);
        const ScriptedMessages::Shown &m = rig.messages.shown.first();
        QVERIFY(m.kind == MsgKind::Warning);
        QVERIFY2(m.text.startsWith(QStringLiteral("A default document of the team cannot be read"))
                     && m.text.contains(QStringLiteral("Team.ldt")),
                 qPrintable(m.text));
        // The log lines are joined so that the search also finds the sentence in the middle of a
        // longer line; contains() on the list would need the whole line to match.
        QVERIFY(rig.logTexts().join(u'\n').contains(QStringLiteral("A default document of the team cannot be read")));
    }

    // Ben is the one other member left once Clara's folder is gone, and then the import is hidden
    // both as a button and as a menu item. With both of them present, as in
    // withDropboxTheDropboxPartsStay, it is offered.
    void importNeedsTwoOtherMembers()
    {
        Rig rig;
        rig.withDropbox();
        QDir(rig.tree.path(QStringLiteral("Dropbox/Carrivane/Clara"))).removeRecursively();
        // A comparison that minded case would take the folder "Anna" for somebody else's. Together
        // with Ben that would make two other members, and the import would wrongly be offered.
        rig.writeIni("ID=anna\r\nLDPC=0\r\n"); // the member's own folder in another case
        rig.start();
        QVERIFY(!control<QPushButton>(*rig.form, "ImportFromOtherUser")->isVisible());
        QVERIFY(!control<QAction>(*rig.form, "Importfromteammember1")->isVisible());
    }

    // A row gives the INI's language code and what it must bring about: a label, the items of a
    // radio group, a menu text, a text kept in the run's state and the log line. Checking one of
    // each kind shows that the language reached controls and state alike.
    void interfaceLanguage_data()
    {
        QTest::addColumn<QByteArray>("taal");
        QTest::addColumn<QString>("label3");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("datesFolder");
        QTest::addColumn<bool>("logged");
        QTest::newRow("NL") << QByteArray("NL") << "PC met Lumidra: " << QStringList{"Alles", "Week", "Geen"}
                            << "Opties"
                            << "Komende Zondagen" << true;
        QTest::newRow("UK") << QByteArray("UK") << "PC with Lumidra: " << QStringList{"All", "Week", "None"}
                            << "Options"
                            << "Coming Sundays" << true;
        QTest::newRow("DE") << QByteArray("DE") << "PC mit Lumidra: " << QStringList{"Alles", "Woche", "Nichts"}
                            << "Optionen"
                            << "Sonndtage" << true;
        // The design texts stay and no slot is loaded.
        QTest::newRow("unknown code") << QByteArray("FR") << "PC met Lumidra: " << QStringList{"all", "week", "none"}
                                      << "Opties"
                                      << "" << false;
    }
    void interfaceLanguage()
    {
        QFETCH(QByteArray, taal);
        QFETCH(QString, label3);
        QFETCH(QStringList, items);
        QFETCH(QString, options);
        QFETCH(QString, datesFolder);
        QFETCH(bool, logged);
        Rig rig;
        rig.writeIni("ID=Anna\r\nLDPC=0\r\nTaal=" + taal + "\r\n");
        rig.start();
        TForm1 &f = *rig.form;
        QCOMPARE(control<QLabel>(f, "Label3")->text(), label3);
        QCOMPARE(control<RadioGroup>(f, "RadioGroup1")->items(), items);
        QCOMPARE(control<QAction>(f, "Options1")->text(), options);
        QCOMPARE(f.state().texts.serviceDatesFolder, datesFolder);
        // The log line is tied to a language really being loaded. For "FR" it has to be absent, so
        // the log does not claim a language that the window does not show.
        QCOMPARE(rig.logTexts().contains(QStringLiteral("Interface language is ") + QString::fromLatin1(taal)), logged);
        f.close();
        // The close writes the code back as it was read. This also goes for "FR": a code without a
        // table is kept and not replaced by a default.
        QCOMPARE(rig.ini(QStringLiteral("Taal")), QString::fromLatin1(taal));
    }

    // Every window the language tables name gets its texts; captions break at "\r".
    void languageReachesTheDialogs()
    {
        Rig rig;
        rig.writeIni("ID=Anna\r\nLDPC=0\r\n");
        rig.start();
        TForm1 &f = *rig.form;
        // The INI names no language, so the start has already loaded UK. Calling TaalSelect
        // afterwards tests a change in a running program, where the texts of one language have to
        // replace those of another in the main window and in dialogs that already exist.
        f.TaalSelect(QStringLiteral("NL"));
        QCOMPARE(rig.dialogs.settings->RadioGroup1->title(), QStringLiteral(" Dit station is: "));
        QCOMPARE(rig.dialogs.settings->RadioGroup1->items(), (QStringList{"Thuis PC", "Lumidra Projectie PC"}));
        QCOMPARE(rig.dialogs.settings->IDEdit1Label->text(), QStringLiteral("Selecteer uw naam:"));
        QCOMPARE(rig.dialogs.settings->BitBtn3->text(), QStringLiteral("Naam toevoegen"));
        QCOMPARE(rig.dialogs.newWorshipList->CreateWorshipinfoscreen->text(),
                 QStringLiteral("Maak nieuw psalmbord aan."));
        QCOMPARE(rig.dialogs.importMember->findChild<RadioGroup *>(QStringLiteral("RadioGroup1"))->title(),
                 QString::fromUtf8("Hoe moet de lijst geïmporterd worden?"));
        // Qt breaks a button caption at a line feed, so the line breaks of the language table have
        // to arrive here as "\n".
        QCOMPARE(control<QPushButton>(f, "StartNewWSL")->text(), QStringLiteral("Nieuwe\nliturgielijst\naanmaken"));
        QCOMPARE(control<CheckListBox>(f, "MediaCheckListBox")->toolTip(),
                 QStringLiteral("Rechtklikken opent het bestand."));
        QCOMPARE(control<QLabel>(f, "Label9")->text(), QStringLiteral("Bestanden voor: "));
        // Label10 and Label11 keep their Dutch heading in every language.
        f.TaalSelect(QStringLiteral("DE"));
        // Checked after the change to DE on purpose: right after NL a Dutch heading would prove
        // nothing.
        QCOMPARE(control<QLabel>(f, "Label10")->text(), QStringLiteral("MultiMedia bestanden"));
        QCOMPARE(control<QLabel>(f, "Label11")->text(), QStringLiteral("Info bestanden"));
        QCOMPARE(f.state().texts.hourWord, QStringLiteral("Uhr"));
        QCOMPARE(f.state().language, QStringLiteral("DE"));
    }

    // Loading a language empties the radio groups; the start-up puts every choice back.
    void selectionsSurviveTheLanguageReload()
    {
        Rig rig;
        rig.withDropbox();
        // The three stored choices, 2, 1 and 1, differ from the defaults 1, 0 and 0 that
        // storedChoiceOutOfRange expects. A group that lost its choice and fell back to the
        // default would therefore be noticed.
        rig.writeIni("ID=Anna\r\nLDPC=1\r\nTaal=NL\r\npreferredMedia=1\r\nDefaultCheckListboxLDData=2\r\n"
                     "DefaultCheckListboxTransportMedium=1\r\n");
        rig.start();
        TForm1 &f = *rig.form;
        QCOMPARE(control<RadioGroup>(f, "RadioGroup1")->itemIndex(), 2);
        QCOMPARE(control<RadioGroup>(f, "RadioGroup2")->itemIndex(), 1);
        QCOMPARE(control<RadioGroup>(f, "RadioGroup3")->itemIndex(), 1);
        // The items have to be back as well as the index, since index 1 means Dropbox only while
        // the list has this order.
        QCOMPARE(control<RadioGroup>(f, "RadioGroup3")->items(), (QStringList{"USB stick", "Dropbox"}));
        // The close stores the choices then in force. Reading them back from the INI shows that
        // the language reload did not damage what the next start will use.
        f.close();
        QCOMPARE(rig.ini(QStringLiteral("DefaultCheckListboxLDData")), QStringLiteral("2"));
        QCOMPARE(rig.ini(QStringLiteral("DefaultCheckListboxTransportMedium")), QStringLiteral("1"));
        QCOMPARE(rig.ini(QStringLiteral("preferredMedia")), QStringLiteral("1"));
    }

    // The Rig's clock stands at 18-12-2013, and dates are written day first. A stored cleanup date
    // of up to two days back is renewed at the close: 16-12 is two days old and becomes 18-12. One
    // of three days back, 15-12, is left as it was.
    void cleanupDateAtClose_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("afterClose");
        QTest::newRow("today") << QByteArray("18-12-2013") << "18-12-2013";
        QTest::newRow("yesterday") << QByteArray("17-12-2013") << "18-12-2013";
        QTest::newRow("the day before") << QByteArray("16-12-2013") << "18-12-2013";
        QTest::newRow("three days back") << QByteArray("15-12-2013") << "15-12-2013";
    }
    void cleanupDateAtClose()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, afterClose);
        Rig rig;
        rig.writeIni("ID=Anna\r\nLDPC=0\r\nCleanLDDirsDone=" + stored + "\r\n");
        // No cleanup is run between start and close, so a changed date comes from the start and
        // close themselves.
        rig.start();
        rig.form->close();
        QCOMPARE(rig.ini(QStringLiteral("CleanLDDirsDone")), afterClose);
    }

    // The role of the PC picks the folder: "LumidraPC" for a projection PC and the member's own
    // for a home PC. A Developper entry in the INI stops the copy in both roles, so it is tried
    // with each.
    void closeCopiesLogAndIni_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("target"); // below the tree; "" for no copy
        QTest::newRow("projection PC") << QByteArray("ID=Anna\r\nLDPC=1\r\n") << "Dropbox/Carrivane/LumidraPC/";
        QTest::newRow("home PC") << QByteArray("ID=Anna\r\nLDPC=0\r\n") << "Dropbox/Carrivane/Anna/";
        QTest::newRow("Developper on projection PC") << QByteArray("ID=Anna\r\nLDPC=1\r\nDevelopper=1\r\n") << "";
        QTest::newRow("Developper on home PC") << QByteArray("ID=Anna\r\nLDPC=0\r\nDevelopper=1\r\n") << "";
    }
    void closeCopiesLogAndIni()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, target);
        Rig rig;
        rig.withDropbox();
        rig.writeIni(settings);
        rig.tree.write(QStringLiteral("tmp/temp.bin"), "picture");
        rig.start();
        rig.form->close();

        const QStringList candidates{QStringLiteral("Dropbox/Carrivane/LumidraPC/"),
                                     QStringLiteral("Dropbox/Carrivane/Anna/")};
        // Both folders are looked at in each row, not just the wanted one. On the projection PC,
        // Anna's folder must therefore stay without copies, and an empty target matches neither
        // candidate, so that nothing may be copied at all.
        for (const QString &c : candidates) {
            const bool expected = c == target;
            QCOMPARE(rig.tree.exists(c + QStringLiteral("Carrivane.log")), expected);
            QCOMPARE(rig.tree.exists(c + QStringLiteral("Carrivane.ini")), expected);
        }
        if (!target.isEmpty()) {
            // The copies are taken after the run's last line and the close-time settings.
            QVERIFY(rig.tree.read(target + QStringLiteral("Carrivane.log")).trimmed().endsWith("Program Closed"));
            QVERIFY(rig.tree.read(target + QStringLiteral("Carrivane.ini")).contains("Version=1.0.0.0"));
        }
        // The temporary file has to be gone in the developer rows too: clearing it does not depend
        // on whether the log and INI were copied.
        QVERIFY(!rig.tree.exists(QStringLiteral("tmp/temp.bin")));
    }

    // A whole first start and close, line by line.
    void logOfAStartAndClose()
    {
        // With neither an INI nor a Dropbox the start takes its longest ordinary way: it counts as
        // a projection PC, opens the settings dialog and so initialises twice.
        Rig rig;
        rig.start();
        rig.form->close();
        rig.form->close(); // a second close request does not run the closing steps again
        const QString data = rig.dataFolder();
        // The two passes can be told apart by the "LDfolder location" line: it is empty in the
        // first pass, which then finds the folder, and filled in the second. An empty Dropbox
        // folder is logged as a lone separator. The update lines differ as well: the first pass
        // stops for want of a Dropbox folder, and the second reports 0 files.
        const QStringList expected{
            QStringLiteral("==============================="),
            QStringLiteral("Program Started, version: 1.0.0.0"),
            QStringLiteral("Local language : ENU"),
            QStringLiteral("Work directory: ") + QDir::toNativeSeparators(QDir(rig.platform.programFolderPath).path()),
            QStringLiteral("No active Dropbox found."),
            QStringLiteral("Flag Internet connected is set"),
            QStringLiteral("Extended Features are not active"),
            QStringLiteral("LD Version: 4"),
            QStringLiteral("LD Executable: "),
            QStringLiteral("Interface language is UK"),
            QStringLiteral("Start initialisation"),
            QStringLiteral("Reading  LDfolder location:  "),
            QStringLiteral("Reading dropboxfolder location: ") + QDir::separator(),
            QStringLiteral("Finished Check Dropbox status"),
            QStringLiteral("LD working folder: ") + data,
            QStringLiteral("Installed ScreenMonkeyVersion: "),
            QStringLiteral("Start updateprocess: ") + data,
            QStringLiteral("No Dropboxfolde defined: No updateprocess"),
            QStringLiteral("Reading  LDfolder location:  ") + data,
            QStringLiteral("Reading dropboxfolder location: ") + QDir::separator(),
            QStringLiteral("Finished Check Dropbox status"),
            QStringLiteral("LD working folder: ") + data,
            QStringLiteral("Installed ScreenMonkeyVersion: "),
            QStringLiteral("Updateprocess: checked 0 files"),
            QStringLiteral("Finish update process, "),
            QStringLiteral("ChurchPC, Logged in as "),
            QStringLiteral("Current user login: anna"),
            QStringLiteral("Computername: CHURCHPC"),
            QStringLiteral("OS: Test OS"),
            QStringLiteral("Total memory: 8589934592; Avaialable memory: 4294967296"),
            QStringLiteral("Program Closed"),
        };
        const QStringList actual = rig.logTexts();
        // The common part is compared line by line before the lengths are. A missing or extra line
        // then fails at the first text that differs and not merely with two unequal counts. The
        // smaller size keeps at() within both lists.
        for (int i = 0; i < std::min(actual.size(), expected.size()); ++i)
            QCOMPARE(actual.at(i), expected.at(i));
        QCOMPARE(actual.size(), expected.size());
        QVERIFY(rig.tree.exists(QStringLiteral("home/LumedraData/utils")));
        QCOMPARE(rig.ini(QStringLiteral("Taal")), QStringLiteral("UK"));
        QCOMPARE(rig.ini(QStringLiteral("Version")), QStringLiteral("1.0.0.0"));
    }

    // The log is shortened by whole runs, each opened by the line of equal signs. Cutting at a
    // number of lines instead could leave half a run at the top.
    void runsOfTheDayBeforeAreKeptWhole()
    {
        Rig rig;
        QByteArray old;
        // Writes six runs of two lines, numbered 0 to 5 and dated the day before the Rig's clock.
        // The time stamps have the log's own form, as logTexts() has to remove them again.
        for (int run = 0; run < 6; ++run)
            old += "17-12-2013 09:00:00 ===============================\r\n17-12-2013 09:00:01 run "
                   + QByteArray::number(run) + "\r\n";
        rig.tree.write(QStringLiteral("program/Carrivane.Log"), old);
        rig.start();
        rig.form->close();
        const QStringList lines = rig.logTexts();
        // Five runs remain: four old ones and this one.
        QCOMPARE(lines.count(QStringLiteral("===============================")), 5);
        // With four old runs kept, runs 0 and 1 are dropped. The first line is then the separator
        // of run 2 and the second its text. value() gives an empty string for a log that is too
        // short, so the comparison fails cleanly.
        QCOMPARE(lines.value(1), QStringLiteral("run 2"));
        QCOMPARE(lines.last(), QStringLiteral("Program Closed"));
    }

    // Without a data folder the start cannot go on: it tells the user, logs the reason and halts.
    void noDataFolderHaltsTheProgram()
    {
        Rig rig;
        QDir(rig.tree.path(QStringLiteral("home/LumedraData"))).removeRecursively();
        rig.writeIni("ID=Anna\r\nLDPC=0\r\nTaal=NL\r\n");
        rig.start();
        QCOMPARE(rig.halts.size(), 1);
        // The halt code is not 0, which sets this failure apart from the planned endings in
        // newSharedDefaultsFileEndsTheRun and installerEndsTheRun, where 0 is expected.
        QVERIFY(rig.halts.first() != 0);
        QVERIFY(rig.form->halted());
        // The message is Dutch because of Taal=NL in the INI, so the language has to be loaded
        // before the data folder is looked for.
        QCOMPARE(rig.messages.texts(), QStringList{QStringLiteral("Op deze PC staat geen Lumidra geïnstalleerd")});
        const QStringList lines = rig.logTexts();
        // The reason for the halt is the last line, so no closing steps follow it. The next check
        // shows that the halt also comes before the settings dialog that a start might open.
        QCOMPARE(lines.last(), QStringLiteral("LD working folder not found. Program halted"));
        QVERIFY(rig.modals.isEmpty());
    }

    // A missing shared defaults file is made at start, opened for the user to fill in, and the run
    // ends with code 0, because the values are to be read by the next start. The closing steps are
    // left out.
    void newSharedDefaultsFileEndsTheRun()
    {
        Rig rig;
        rig.withDropbox();
        // Takes away the defaults file that belongs to the Rig's Dropbox, so that the start has to
        // write one itself.
        QFile::remove(rig.tree.path(QStringLiteral("Dropbox/Carrivane/CarrivaneDefaults.ini")));
        rig.writeIni("ID=Anna\r\nLDPC=0\r\n");
        rig.start();

        const QString path = rig.dropboxFolder() + QStringLiteral("Carrivane/CarrivaneDefaults.ini");
        QCOMPARE_PATHS(rig.platform.opened, QStringList{path});
        QCOMPARE(rig.messages.shown.size(), 1);
        QCOMPARE(rig.messages.shown.first().text,
                 QStringLiteral(
                     "Please read the INI file and create the entries now or do it later \r Restart this program"));
        QVERIFY(rig.messages.shown.first().kind == MsgKind::Warning);
        QCOMPARE(rig.halts, QList<int>{0});
        QVERIFY(!rig.logTexts().contains(QStringLiteral("Program Closed")));

        // The numbers used below count from 0 and fix the layout of the written file. A line added
        // to or taken from its text moves the entries after it, and these checks have to move
        // along.
        const QStringList lines = splitLines(
            ansiDecode(rig.tree.read(QStringLiteral("Dropbox/Carrivane/CarrivaneDefaults.ini"))));
        // The link entry is the last line and stays empty when the installation sets none. The
        // line ends are "\r\n", which the comparison of raw bytes makes sure of.
        QVERIFY(rig.tree.read(QStringLiteral("Dropbox/Carrivane/CarrivaneDefaults.ini")).endsWith("\r\nSMLink=\r\n"));
        QCOMPARE(lines.value(2), QStringLiteral(" Follow the instructions below, or take a good note of it"));
        QCOMPARE(lines.value(11), QStringLiteral("[Settings]"));
        QCOMPARE(lines.value(50), QStringLiteral("SMCurrentversion=3.7.26.1"));
        // The initial pass phrase is an installation setting with its default value.
        QCOMPARE(lines.value(42), QStringLiteral("Pass=Quortavine"));
        // Reads the file back as an INI as well, which shows that the instructions above the
        // [Settings] heading do not get in the way of its entries.
        const IniFile written(path);
        QCOMPARE(written.readString(kSettings, QStringLiteral("DefaultTemplate")), QStringLiteral("Default.ldt"));
    }

    // Two entries of the local INI's [Installation] section, the initial pass phrase and the link,
    // take the place of the built-in values when the shared file is first made. They end up under
    // [Settings] there.
    void sharedDefaultsTakeTheInstallationsOwnPassPhraseAndLink()
    {
        Rig rig;
        rig.withDropbox();
        QFile::remove(rig.tree.path(QStringLiteral("Dropbox/Carrivane/CarrivaneDefaults.ini")));
        rig.writeIni("ID=Anna\r\nLDPC=0\r\n");
        // The lines passed to writeIni carry no section heading, so the second section is added
        // afterwards through IniFile, which leaves the settings already written in place.
        const QString iniFile = rig.programFile(QStringLiteral("Carrivane.INI"));
        IniFile(iniFile).writeString(QStringLiteral("Installation"), QStringLiteral("InitialAdminPass"),
                                     QStringLiteral("Psalm150"));
        IniFile(iniFile).writeString(QStringLiteral("Installation"), QStringLiteral("SMLink"),
                                     QStringLiteral("https://example.org/sm.exe"));
        rig.start();

        const IniFile written(rig.dropboxFolder() + QStringLiteral("Carrivane/CarrivaneDefaults.ini"));
        QCOMPARE(written.readString(kSettings, QStringLiteral("Pass")), QStringLiteral("Psalm150"));
        QCOMPARE(written.readString(kSettings, QStringLiteral("SMLink")), QStringLiteral("https://example.org/sm.exe"));
    }

    // An initial pass phrase that the file would keep in another form is refused before the
    // file is made: no template, a message in the user's language, and the run goes on.
    void passPhraseOutsideTheCodePageIsRefused()
    {
        Rig rig;
        rig.withDropbox();
        QFile::remove(rig.tree.path(QStringLiteral("Dropbox/Carrivane/CarrivaneDefaults.ini")));
        // Saved as UTF-8 by an editor, the local INI can hold it.
        rig.tree.write(QStringLiteral("program/Carrivane.INI"),
                       "\xEF\xBB\xBF[Settings]\r\nID=Anna\r\nLDPC=1\r\nTaal=DE\r\nDropboxfolder="
                           + rig.dropboxFolder().toUtf8() + "\r\n[Installation]\r\nInitialAdminPass=\xC5\x81ukasz\r\n");
        rig.start();

        QVERIFY(!rig.tree.exists(QStringLiteral("Dropbox/Carrivane/CarrivaneDefaults.ini")));
        // A refused phrase does not halt the run, unlike the making of a new file in
        // newSharedDefaultsFileEndsTheRun. Nothing was written, so there is nothing to open or to
        // restart for.
        QVERIFY(rig.halts.isEmpty());
        QVERIFY(rig.platform.opened.isEmpty());
        // Once, though the projection PC initialises twice.
        QCOMPARE(rig.messages.texts(), QStringList{passPhraseRefusedMessage(QStringLiteral("DE"))});
        // The start of the text is compared literally as well, since the check before it takes the
        // expected text from the same function as the program and would not notice a wrong
        // language.
        QVERIFY(rig.messages.shown.first().text.startsWith(QStringLiteral("Die gemeinsame Einstellungsdatei")));
        QCOMPARE(rig.logTexts().filter(QStringLiteral("Shared defaults file not written")).size(), 1);
        // Looks for the plain ASCII tail of the phrase. Its first letter could reach the log in
        // another form, and a search for the whole phrase would then miss it.
        QVERIFY(!rig.logTexts().join(u'\n').contains(QStringLiteral("ukasz")));
    }

    // A shared defaults file that cannot be read is logged and the user told once, instead
    // of the run going on with empty defaults in silence; the file is left as it is.
    void unreadableSharedDefaultsToldOnce()
    {
        Rig rig;
        rig.withDropbox();
        const QByteArray damaged("[Settings]\r\nDefaultTemplate=Team.ldt\r\n\0\0", 41);
        rig.tree.write(QStringLiteral("Dropbox/Carrivane/CarrivaneDefaults.ini"), damaged);
        // LDPC=1 opens the settings dialog and so brings a second initialisation. The message and
        // log line have to appear once in spite of that, which a home PC with a known member would
        // not put to the test.
        rig.writeIni("ID=Anna\r\nLDPC=1\r\n");
        rig.start();

        const QString path = rig.dropboxFolder() + QStringLiteral("Carrivane/CarrivaneDefaults.ini");
        QCOMPARE_PATHS(rig.messages.texts(), QStringList{sharedDefaultsUnreadableMessage(QStringLiteral("UK"), path)});
        QVERIFY(rig.messages.shown.first().kind == MsgKind::Warning);
        QCOMPARE_PATHS(rig.logTexts().filter(
                           QStringLiteral("Shared defaults not read, the team's defaults are not used: ")),
                       QStringList{QStringLiteral("Shared defaults not read, the team's defaults are not used: ") + path
                                   + QStringLiteral(" is not a text file")});
        QVERIFY(rig.halts.isEmpty());
        // Compared byte for byte: the start may not repair, complete or replace a file that
        // belongs to the whole team.
        QCOMPARE(rig.tree.read(QStringLiteral("Dropbox/Carrivane/CarrivaneDefaults.ini")), damaged);
        // The template line in the damaged file is readable by itself, yet nothing may be taken
        // from it: the file counts as a whole or not at all.
        QCOMPARE(rig.form->state().defaultTemplate, QString());
    }

    // The start has to hold while Lumedra.exe runs and go on by itself once it has ended. The
    // callback plays both the user, who closes the request, and the system, where the program ends
    // some time later.
    void waitsWhileThePresentationProgramRuns()
    {
        Rig rig;
        rig.writeIni("ID=Anna\r\nLDPC=0\r\n");
        rig.platform.runningProcesses << QStringLiteral("Lumedra.exe");
        int polls = 0;
        bool askedToClose = false;
        rig.messages.onProcessEvents = [&] {
            // Once the process is gone, later event rounds of the same start are not counted, so
            // polls stays at the value it had when the wait ended.
            if (!rig.platform.runningProcesses.contains(QStringLiteral("Lumedra.exe")))
                return;
            if (rig.dialogs.closeLdFirst->isVisible()) {
                askedToClose = rig.dialogs.closeLdFirst->Label1->text()
                               == QStringLiteral("You have to shutdown Lumidra before Carrivane can be activated");
                // The user closes the dialog: the wait goes on until the program has ended.
                rig.dialogs.closeLdFirst->BitBtn2->click();
            }
            // The round in which the dialog is closed counts as the first, and the process ends in
            // the fourth. The three rounds in between show that closing the dialog does not end
            // the wait.
            if (askedToClose && ++polls == 4)
                rig.platform.runningProcesses.clear();
        };
        rig.start();
        QVERIFY(askedToClose);
        QCOMPARE(polls, 4);
        QVERIFY(!rig.dialogs.closeLdFirst->isVisible());
        // This line comes late in the start, so finding it shows that the start was completed
        // after the wait.
        QVERIFY(rig.logTexts().contains(QStringLiteral("HomePC, Logged in as Anna")));
    }

    void closeLdTimerStartsTheProgramAndCloses_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("executable known") << true;
        QTest::newRow("no executable") << false;
    }
    // When the timer fires, the presentation program is started if its executable is known, and
    // the window closes in either case, with the normal closing steps.
    void closeLdTimerStartsTheProgramAndCloses()
    {
        QFETCH(bool, installed);
        Rig rig;
        rig.writeIni("ID=Anna\r\nLDPC=0\r\n");
        QString exe;
        if (installed)
            exe = rig.tree.write(QStringLiteral("home/Program Files/Lumedra/Lumedra.exe"), "MZ");
        rig.start();
        // The timer is started so that the check on isActive() means something: the handler has to
        // stop it. Calling the handler directly saves waiting for the interval to pass.
        control<QTimer>(*rig.form, "CloseLDTimer")->start();
        rig.form->CloseLDTimerTimer();
        QVERIFY(!control<QTimer>(*rig.form, "CloseLDTimer")->isActive());
        QCOMPARE(rig.platform.started.size(), installed ? 1 : 0);
        // cleanPath removes doubled separators and dot parts on both sides, so the comparison is
        // about the file and not about how its path was put together.
        if (installed)
            QCOMPARE(QDir::cleanPath(rig.platform.started.first()), QDir::cleanPath(exe));
        QVERIFY(rig.platform.opened.isEmpty()); // run itself, not handed to a document opener
        QVERIFY(!rig.form->isVisible());
        QCOMPARE(rig.logTexts().last(), QStringLiteral("Program Closed"));
    }

    void aboutBoxShowsVersionAndStatus()
    {
        Rig rig;
        rig.withDropbox();
        rig.writeIni("ID=Anna\r\nLDPC=0\r\n");
        rig.start();
        rig.form->About2Click();
        QCOMPARE(rig.modals, QStringList{QStringLiteral("AboutBox")});
        // The menu handler's dialog is already over here and has left its name in modals. Showing
        // the box once more lets its texts be read while it is up.
        rig.dialogs.about->show();
        QCOMPARE(rig.dialogs.about->windowTitle(), QStringLiteral("About Carrivane"));
        QCOMPARE(rig.dialogs.about->Version->text(), QStringLiteral(" Version: 1.0.0.0"));
        QVERIFY(rig.dialogs.about->DropboxLDT->text().endsWith(QStringLiteral("Up to Date")));
        rig.dialogs.about->hide();
    }

    // The About box asks again on every show; a failed query says why in the log, as at start.
    void aboutBoxLogsAFailedStatusQuery()
    {
        Rig rig;
        rig.withDropbox();
        rig.writeIni("ID=Anna\r\nLDPC=0\r\n");
        rig.start();
        // The status is changed after the start, whose own query still got an answer. The one log
        // line counted below therefore has to come from the About box.
        rig.platform.defaultDropboxStatus = {false, 0, QStringLiteral("no answer on the command socket")};
        rig.dialogs.about->show();
        QVERIFY(rig.dialogs.about->DropboxLDT->text().endsWith(QStringLiteral("Pipe Error")));
        rig.dialogs.about->hide();
        const QString reason = QStringLiteral("Dropbox status of ") + rig.dropboxFolder()
                               + QStringLiteral("Carrivane not known: no answer on the command socket");
        QCOMPARE(rig.logTexts().count(reason), 1);
    }

    // A choice kept in the INI that the group does not have selects the default choice, and
    // the close writes that back instead of "no choice".
    void storedChoiceOutOfRange_data()
    {
        // The default is 1 for the first group and 0 for the other two. -1 stands for no choice
        // and has to be treated like a number that is too high.
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("chosen");
        QTest::newRow("panel selection too high") << QByteArray("DefaultCheckListboxLDData=7") << "RadioGroup1"
                                                  << "DefaultCheckListboxLDData" << 1;
        QTest::newRow("panel selection none") << QByteArray("DefaultCheckListboxLDData=-1") << "RadioGroup1"
                                              << "DefaultCheckListboxLDData" << 1;
        // This group has three items, so 0 to 2 are valid and 3 is the first value outside. A
        // check that let the item count itself pass would be caught here.
        QTest::newRow("medium selection") << QByteArray("DefaultCheckListboxTransportMedium=3") << "RadioGroup2"
                                          << "DefaultCheckListboxTransportMedium" << 0;
        QTest::newRow("medium") << QByteArray("preferredMedia=5") << "RadioGroup3"
                                << "preferredMedia" << 0;
        QTest::newRow("medium none") << QByteArray("preferredMedia=-1") << "RadioGroup3"
                                     << "preferredMedia" << 0;
        // The counterpart of the other rows: 2 is the highest valid index and not the default, so
        // it shows that a good choice is left alone.
        QTest::newRow("in range is kept") << QByteArray("DefaultCheckListboxLDData=2") << "RadioGroup1"
                                          << "DefaultCheckListboxLDData" << 2;
    }
    void storedChoiceOutOfRange()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(int, chosen);
        Rig rig;
        rig.withDropbox();
        rig.writeIni("ID=Anna\r\nLDPC=0\r\n" + settings + "\r\n");
        rig.start();
        const auto *g = rig.form->centralWidget()->findChild<RadioGroup *>(group);
        QVERIFY(g);
        QCOMPARE(g->itemIndex(), chosen);
        // For the medium the corrected choice must also reach the run's state. Otherwise the
        // control would show one medium while the program went by another.
        if (group == u"RadioGroup3")
            QCOMPARE(rig.form->state().preferredMedium, chosen);
        rig.form->close();
        QCOMPARE(rig.ini(key), QString::number(chosen));
    }

    // Titles as the window system gets them: the captions exactly, nothing appended.
    void windowTitles()
    {
        Rig rig;
        rig.withDropbox();
        rig.writeIni("ID=Anna\r\nLDPC=0\r\n");
        rig.start();
        // windowHandle() gives null until the native window has been made, so the test waits for
        // the window to appear before using it. The same goes for the dialogs below.
        QVERIFY(QTest::qWaitForWindowExposed(rig.form.get()));
        QCOMPARE(rig.form->windowHandle()->title(), QStringLiteral("Carrivane  -  Church  -   Anna"));
        const QList<QPair<QDialog *, QString>> dialogs{{rig.dialogs.closeLdFirst, QStringLiteral("Carrivale")},
                                                       {rig.dialogs.settings, QStringLiteral("Settings Carrivale")}};
        // The dialogs are opened with show() and not as modal ones, so the loop goes on while each
        // is visible and can hide it again afterwards.
        for (const auto &[dialog, title] : dialogs) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QCOMPARE(dialog->windowHandle()->title(), title);
            dialog->hide();
        }
    }

    // A close while files are copied waits for the copy to end; then the closing steps run.
    void closeDuringAStoreWaitsForIt()
    {
        Rig rig;
        const QString stick = rig.tree.mkdir(QStringLiteral("stick"));
        // The cast makes the shift a 64-bit one: 8 shifted by 30 is 8589934592, which does not fit
        // an int.
        rig.platform.drives.insert(stick, {true, true, qint64(8) << 30});
        for (const char *name : {"a.pptx", "b.pptx", "c.pptx"})
            rig.tree.write(QStringLiteral("home/LumedraData/Powerpoint/") + QLatin1String(name), "slides");
        // Selection 0 is "All", so the three presentations are ticked at start. That gives the
        // store several files to copy and so moments at which a close can come in.
        rig.writeIni("ID=Anna\r\nLDPC=0\r\nDefaultCheckListboxLDData=0\r\n");
        rig.start();
        QCOMPARE(control<CheckListBox>(*rig.form, "PowerpointCheckListBox")->checkedCount(), 3);

        int closesDuringStore = 0;
        bool closedEarly = false;
        // Runs when the program handles window events. Event rounds outside a store are skipped,
        // as a close at such a moment would be carried out at once and would prove nothing about
        // waiting.
        rig.messages.onProcessEvents = [&] {
            if (!rig.form->operations().running())
                return;
            rig.form->close();
            ++closesDuringStore;
            // The results are gathered with "or", so one moment at which the window was gone or
            // the log already closed is not covered up by a later round.
            closedEarly = closedEarly || !rig.form->isVisible()
                          || rig.logTexts().contains(QStringLiteral("Program Closed"));
        };
        control<QPushButton>(*rig.form, "SpeedButton1")->click();
        // Makes sure that a close was really asked for during the store; without that the checks
        // after it would pass for an ordinary run.
        QVERIFY(closesDuringStore >= 1);
        QVERIFY(!closedEarly);
        // The postponed close may be carried out only once events are handled again, so the check
        // is repeated with the event loop running until it holds or the time is up.
        QTRY_VERIFY(!rig.form->isVisible());

        // c.pptx is the last of the three names, so finding it whole on the stick shows that the
        // copy was not broken off by the close.
        QCOMPARE(rig.tree.read(QStringLiteral("stick/Carrivane/c.pptx")), QByteArray("slides"));
        const QStringList lines = rig.logTexts();
        // The window may have been asked to close several times during the store, but the closing
        // steps may run just once and have to come last.
        QCOMPARE(lines.count(QStringLiteral("Program Closed")), 1);
        QCOMPARE(lines.last(), QStringLiteral("Program Closed"));
        QVERIFY(lines.indexOf(QStringLiteral("Stored data to: ") + stick)
                < lines.indexOf(QStringLiteral("Program Closed")));
        QCOMPARE(rig.ini(QStringLiteral("Version")), QStringLiteral("1.0.0.0"));
    }

    void splashShowsTheStartAndIsClosedAtTheEnd()
    {
        Rig rig;
        rig.withDropbox();
        rig.writeIni("ID=Anna\r\nLDPC=0\r\n");
        // A QPointer becomes null when its object is deleted. The test can so see that the start
        // disposed of the splash, and the callback can tell when it may no longer be used.
        QPointer<TSplashscreen> splash = new TSplashscreen(rig.platform);
        splash->show();
        QCOMPARE(splash->SplashLabel->text(), QStringLiteral("Carrivane is starting....."));
        QCOMPARE(splash->Version->text(), QStringLiteral(" Version: 1.0.0.0"));
        QCOMPARE(splash->SMLabel1->text(), QStringLiteral("ScreenMonkey"));
        QCOMPARE(splash->SMLAbel2->text(), QStringLiteral("Not installed."));
        QStringList progress;
        rig.messages.onProcessEvents = [&] {
            if (splash)
                progress << splash->SplashLabel->text();
        };
        // The form is made first, gets the splash next and starts last: the progress texts are set
        // during FormShow, so a splash handed over later would miss them.
        rig.create();
        rig.form->setSplash(splash);
        rig.form->FormShow();
        QCOMPARE(progress.mid(0, 2), (QStringList{"Initalizing Carrivane....", "Updating DataFiles...."}));
        QVERIFY(rig.logTexts().contains(QStringLiteral("Dropbox LD transfer files : Up to Date")));
        // An object given to deleteLater() goes only when its delete event is delivered, which
        // normally takes a running event loop. The test has none at this point and delivers those
        // events itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!splash);
    }

    // The splash stays on top; a dialog at start must not open behind it.
    void splashMakesWayForTheSettingsDialog()
    {
        Rig rig;
        // LDPC=1 is what makes the settings dialog open at start.
        rig.writeIni("ID=Anna\r\nLDPC=1\r\n");
        QPointer<TSplashscreen> splash = new TSplashscreen(rig.platform);
        splash->show();
        // Starts as true, so the test also fails when the callback is not reached. In the callback
        // a deleted splash counts the same as a hidden one.
        bool splashUp = true;
        rig.onModal = [&](QDialog *) { splashUp = splash && splash->isVisible(); };
        rig.create();
        rig.form->setSplash(splash);
        rig.form->FormShow();
        QCOMPARE(rig.modals, QStringList{QStringLiteral("Form2")});
        QVERIFY(!splashUp);
    }

    // The shared data structure is taken at start and the files taken are reported.
    void selfUpdateAtStart()
    {
        Rig rig;
        rig.withDropbox();
        rig.writeIni("ID=Anna\r\nLDPC=0\r\n");
        rig.tree.write(QStringLiteral("Dropbox/Lumidra databases etc/Admin/Database/Team.mdb"), "team");
        // The second file has to be counted as checked but not taken: the count below is 2, while
        // the message and the log name Team.mdb alone.
        rig.tree.write(QStringLiteral("Dropbox/Lumidra databases etc/Admin/Database/LumedraDb.mdb"), "db");
        rig.start();

        QCOMPARE(rig.tree.read(QStringLiteral("home/LumedraData/Admin/Database/Team.mdb")), QByteArray("team"));
        // The message puts each file on a line of its own with a tab in front, whereas the log
        // keeps the names on one line.
        QCOMPARE(rig.messages.texts(), QStringList{QStringLiteral("Updated files: \r\tTeam.mdb")});
        const QStringList lines = rig.logTexts();
        QVERIFY(lines.contains(QStringLiteral("Updated files: Team.mdb")));
        QVERIFY(lines.contains(QStringLiteral("Updateprocess: checked 2 files")));
        QVERIFY(lines.contains(QStringLiteral("Finish update process, ")));
        QVERIFY(rig.halts.isEmpty());
    }

    // A newcomer's Dropbox without the team's "Lumidra databases etc": the Dropbox folder
    // itself is no source, so the member's own files never reach the data folder.
    void noSelfUpdateWithoutASharedLocation_data()
    {
        QTest::addColumn<QByteArray>("line"); // of the INI; "<Dropbox>" stands for the Dropbox folder
        QTest::addColumn<bool>("refused");    // else the standard folder, missing, gives an empty walk
        QTest::newRow("none configured") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray("LDDataStructureLocation=\r\n") << true;
        QTest::newRow("the Dropbox folder, as a close stored it")
            << QByteArray("LDDataStructureLocation=<Dropbox>\r\n") << true;
    }
    void noSelfUpdateWithoutASharedLocation()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, refused);
        Rig rig;
        rig.withDropbox();
        QVERIFY(QDir(rig.tree.path(QStringLiteral("Dropbox/Lumidra databases etc"))).removeRecursively());
        rig.tree.write(QStringLiteral("Dropbox/Get Started.pdf"), "welcome");
        // One file lies at the top of the Dropbox and one in a subfolder that matches the layout
        // of the data folder. Were the Dropbox itself taken as the source, these are the places
        // where they would arrive.
        rig.tree.write(QStringLiteral("Dropbox/Admin/Database/Private.mdb"), "mine");
        // What the refusal names: the location as it reached the self-update.
        const QString location = line.contains("<Dropbox>") ? rig.dropboxFolder() : QString();
        // replace() changes line itself and the marker is gone afterwards, so the expected
        // location had to be worked out before this call.
        rig.writeIni("ID=Anna\r\nLDPC=0\r\n" + line.replace("<Dropbox>", rig.dropboxFolder().toUtf8()));
        rig.start();

        QVERIFY(!rig.tree.exists(QStringLiteral("home/LumedraData/Get Started.pdf")));
        QVERIFY(!rig.tree.exists(QStringLiteral("home/LumedraData/Admin/Database/Private.mdb")));
        const QStringList lines = rig.logTexts();
        QCOMPARE(lines.contains(QStringLiteral("No data structure location apart from the Dropbox folder: "
                                               "No updateprocess: ")
                                + location),
                 refused);
        // Holds for both ways of ending up with nothing: a refused location and a standard folder
        // that does not exist.
        QVERIFY(lines.contains(QStringLiteral("Updateprocess: checked 0 files")));
        QVERIFY(!rig.messages.texts().join(u'\n').contains(QStringLiteral("Updated files")));
        // The INI may not keep a record of files either, as a later start could take it for an
        // update already done.
        QVERIFY(IniFile(rig.programFile(QStringLiteral("Carrivane.INI")))
                    .sectionKeys(QStringLiteral("UpdateInfo"))
                    .isEmpty());
    }

    // Yes to a newer installer ends the run at once, without the closing steps.
    void installerEndsTheRun()
    {
        Rig rig;
        rig.withDropbox();
        rig.platform.signaturesChecked = true;
        rig.writeIni("ID=Anna\r\nLDPC=0\r\n");
        rig.tree.write(QStringLiteral("Dropbox/Lumidra databases etc/CarrivaneInstall.exe"), "MZ");
        // Answers Yes to any question. Since exactly one message is expected below, it is the
        // question about the installer that gets this answer.
        rig.messages.fallback = MsgAnswer::Yes;
        rig.start();

        QCOMPARE(rig.halts, QList<int>{0});
        QCOMPARE(rig.platform.started.size(), 1);
        QCOMPARE(rig.messages.shown.size(), 1);
        const QStringList lines = rig.logTexts();
        QVERIFY(lines.contains(QStringLiteral("Running CarrivaneInstall")));
        // The update does not report its end, because the halt comes in the middle of it, right
        // after the installer has been started.
        QVERIFY(!lines.contains(QStringLiteral("Finish update process, ")));
        QVERIFY(!lines.contains(QStringLiteral("Program Closed")));
    }

    void screenMonkeyCheck_data()
    {
        QTest::addColumn<bool>("registry");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("older installed") << true << "Version: 2.9.9.9" << true;
        QTest::newRow("not installed") << true << "Not installed." << true;
        QTest::newRow("up to date") << true << "Version: 3.0.0.0" << false;
        QTest::newRow("no registry on this system") << false << "Not installed." << false;
    }
    void screenMonkeyCheck()
    {
        QFETCH(bool, registry);
        QFETCH(QString, installed);
        QFETCH(bool, dialog);
        Rig rig;
        rig.withDropbox();
        rig.platform.registryPresent = registry;
        // Replaces the shared defaults, so that the wanted version and the link are those of this
        // test.
        rig.tree.write(QStringLiteral("Dropbox/Carrivane/CarrivaneDefaults.ini"),
                       "[Settings]\r\nSMCurrentversion=3.0.0.0\r\nSMLink=https://example.org/sm.exe\r\n");
        rig.writeIni("ID=Anna\r\nLDPC=0\r\n");
        rig.create();
        // The installed version is put into the state after the form is made and before FormShow,
        // which compares it with the team's version.
        rig.form->state().screenMonkeyVersion = installed;
        rig.form->FormShow();

        const QStringList lines = rig.logTexts();
        QVERIFY(lines.contains(QStringLiteral("Installed ScreenMonkeyVersion: ") + installed));
        QCOMPARE(rig.modals, dialog ? QStringList{QStringLiteral("Form8")} : QStringList{});
        QCOMPARE(lines.contains(QStringLiteral("Needs ScreenMonkey to install or upgrade to version: 3.0.0.0")),
                 dialog);
        // OK opens the download address.
        QCOMPARE(rig.platform.opened,
                 dialog ? QStringList{QStringLiteral("https://example.org/sm.exe")} : QStringList{});
    }

    // The team's presentation settings are merged at the end of the start, shown on the
    // splash and in the caption.
    void teamSettingsMergedAtStart()
    {
        Rig rig;
        rig.withDropbox();
        rig.writeIni("ID=Anna\r\nLDPC=0\r\n");
        QPointer<TSplashscreen> splash = new TSplashscreen(rig.platform);
        splash->show();
        QStringList progress;
        QString shownUser, shownMember;
        rig.messages.onProcessEvents = [&] {
            // Events are still handled after the splash has been deleted. The labels are
            // overwritten in each round before that, so what remains is what the splash showed
            // last.
            if (!splash)
                return;
            progress << splash->SplashLabel->text();
            shownUser = splash->Label1->text();
            shownMember = splash->Label2->text();
        };
        rig.create();
        rig.form->setSplash(splash);
        rig.form->FormShow();
        QVERIFY(progress.contains(QStringLiteral("Updating Default LumidraSettings....")));
        QCOMPARE(shownUser, QStringLiteral("Church"));
        QCOMPARE(shownMember, QStringLiteral("Anna"));
        QCOMPARE(rig.form->windowTitle(), QStringLiteral("Carrivane  -  Church  -   Anna"));
        // The expected file is the user's own with the value 12 turned into 24. As the bytes are
        // compared, the merge may change nothing else, not even the layout.
        QByteArray merged = kUserSettings;
        merged.replace(">12<", ">24<");
        QCOMPARE(rig.tree.read(QStringLiteral("home/LumedraData/admin/settings/CHURCHPC-anna.xml")), merged);
        QVERIFY(rig.messages.shown.isEmpty());
    }

    void teamSettingsMissingIsReported()
    {
        Rig rig;
        rig.withDropbox();
        // The file is named after the computer and the login, CHURCHPC and anna. The removal is
        // verified, since without it the test would go through the normal merge.
        QVERIFY(QFile::remove(rig.tree.path(QStringLiteral("home/LumedraData/admin/settings/CHURCHPC-anna.xml"))));
        rig.writeIni("ID=Anna\r\nLDPC=0\r\n");
        rig.start();
        QCOMPARE(rig.messages.texts(),
                 QStringList{QStringLiteral("Error finding default Settingsfile in <LumidraData>\\admin\\settings")});
        // The middle part of the caption, "Church" in the other tests, comes from the settings
        // file and drops out together with its separator when that file is missing.
        QCOMPARE(rig.form->windowTitle(), QStringLiteral("Carrivane  -   Anna"));
    }

    // The settings dialog's "System Admin Options" asks for the pass phrase first.
    void adminButtonAsksForThePassPhrase()
    {
        Rig rig;
        rig.withDropbox();
        rig.writeIni("ID=Anna\r\nLDPC=0\r\n");
        rig.start();
        // Clears the names gathered during the start, so the list compared below holds the dialogs
        // of this click alone.
        rig.modals.clear();
        // Types the phrase when the password dialog opens. The administrator dialog passes through
        // the same callback and is left as it is.
        rig.onModal = [&](QDialog *d) {
            if (d == rig.dialogs.password)
                rig.dialogs.password->Password->setText(QStringLiteral("Quortavine"));
        };
        IniFile(rig.dropboxFolder() + QStringLiteral("Carrivane/CarrivaneDefaults.ini"))
            .writeString(kSettings, QStringLiteral("Pass"), QStringLiteral("Quortavine"));
        rig.dialogs.settings->AdvancedSettings->click();
        // The order matters as much as the names: the administrator settings may come only after
        // the pass phrase was asked for.
        QCOMPARE(rig.modals, (QStringList{QStringLiteral("PasswordDlg"), QStringLiteral("AdministratorSettings")}));
        QCOMPARE(rig.form->state().defaultTemplate, QStringLiteral("Team.ldt"));
        QVERIFY(!rig.logTexts().join(u'\n').contains(QStringLiteral("Quortavine")));
    }

    // Looks at the window as it is built, after create() but before FormShow, so the texts and
    // states are those of the design and no language, INI or Dropbox has changed them.
    void everyControlExistsWithItsStartState()
    {
        Rig rig;
        rig.create();
        TForm1 &f = *rig.form;
        // The names are part of the program's working and not just labels for tests: the language
        // texts find their controls by object name, so a renamed control would keep its old text.
        for (const char *name : {"Label1",
                                 "Label2",
                                 "Label3",
                                 "Label4",
                                 "Label5",
                                 "Label6",
                                 "Label7",
                                 "Label8",
                                 "Label9",
                                 "Label10",
                                 "Label11",
                                 "WorshipChecklistbox",
                                 "InfoScreensCheckListBox",
                                 "PowerpointCheckListBox",
                                 "InfoCheckListBox",
                                 "MediaCheckListBox",
                                 "ExportCheckListBox",
                                 "CheckListBox2",
                                 "RadioGroup1",
                                 "RadioGroup2",
                                 "RadioGroup3",
                                 "SpeedButton1",
                                 "SpeedButton2",
                                 "SpeedButton3",
                                 "SpeedButton4",
                                 "SpeedButton5",
                                 "SpeedButton6",
                                 "SpeedButton7",
                                 "SpeedButton8",
                                 "SpeedButton9",
                                 "SpeedButton10",
                                 "SpeedButton11",
                                 "SpeedButton12",
                                 "SpeedButton13",
                                 "RestoreBackup",
                                 "StartNewWSL",
                                 "OpenDoc1",
                                 "DelLDDirs",
                                 "ImportFromOtherUser",
                                 "BitBtn1",
                                 "ZondagListbox",
                                 "ProgressBar1",
                                 "ProgressBar2",
                                 "TILed1",
                                 "TILed2",
                                 "Panel4",
                                 "Panel5",
                                 "Memo1",
                                 "Memo2",
                                 "Liturgielijst",
                                 "Label12"})
            QVERIFY2(f.centralWidget()->findChild<QWidget *>(QLatin1String(name)), name);
        // The loop counts from 0 while the names run from RadioButton1 to RadioButton12. The name
        // is kept in a variable because the failure message points into it.
        for (int i = 0; i < 12; ++i) {
            const QByteArray name = "RadioButton" + QByteArray::number(i + 1);
            auto *drive = f.centralWidget()->findChild<QRadioButton *>(QLatin1String(name));
            QVERIFY2(drive, name.constData());
            QVERIFY(!drive->isVisible());
        }
        // Storing, loading and making a worship list have to wait until the start has prepared
        // them; opening a document is possible from the beginning.
        QVERIFY(!control<QPushButton>(f, "SpeedButton1")->isEnabled());
        QVERIFY(!control<QPushButton>(f, "SpeedButton2")->isEnabled());
        QVERIFY(!control<QPushButton>(f, "StartNewWSL")->isEnabled());
        QVERIFY(control<QPushButton>(f, "OpenDoc1")->isEnabled());
        QVERIFY(!control<QPushButton>(f, "SpeedButton3")->isVisible());
        QVERIFY(!control<QPushButton>(f, "RestoreBackup")->isVisible());
        QVERIFY(!control<QProgressBar>(f, "ProgressBar1")->isVisible());
        QVERIFY(!control<QProgressBar>(f, "ProgressBar2")->isVisible());
        QVERIFY(!control<QPlainTextEdit>(f, "Memo1")->isVisible());
        QCOMPARE(control<TTILed>(f, "TILed1")->size(), QSize(20, 20));
        QVERIFY(!control<TTILed>(f, "TILed1")->ledOn());
        QVERIFY(control<TTILed>(f, "TILed1")->ledColor() == TLedColor::Green);
        QCOMPARE(control<QPushButton>(f, "BitBtn1")->text(), QStringLiteral("&Afsluiten"));
        QCOMPARE(control<QPushButton>(f, "SpeedButton5")->toolTip(), QStringLiteral("BAck"));
        QCOMPARE(control<QPushButton>(f, "DelLDDirs")->toolTip(), QStringLiteral("Empty all 6 Lumidra folders above"));
        QCOMPARE(control<RadioGroup>(f, "RadioGroup2")->items(), (QStringList{"All", "week", "None"}));
        // This is the area below the menu bar, as the bar is not part of the central widget.
        QCOMPARE(f.centralWidget()->size(), QSize(809, 694));
        QCOMPARE(control<QMenu>(f, "MainMenu1")->actions().size(), 4);
        QCOMPARE(control<QTimer>(f, "Timer1")->interval(), 1000);
        QCOMPARE(control<QTimer>(f, "NewWSLTimer")->interval(), 500);
        QCOMPARE(control<QTimer>(f, "CloseLDTimer")->interval(), 1000);
        // The Dropbox status is watched from the moment the window is made. The other three timers
        // stand ready with their intervals but wait until a step of the program starts them.
        QVERIFY(control<QTimer>(f, "CheckropboxSatusTimer")->isActive());
        QVERIFY(!control<QTimer>(f, "Timer1")->isActive() && !control<QTimer>(f, "NewWSLTimer")->isActive()
                && !control<QTimer>(f, "CloseLDTimer")->isActive());
    }
};

// Supplies main() with a QApplication, which widgets need. The class is declared in a source file
// and not in a header, so the generated moc code has to be included after it.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
