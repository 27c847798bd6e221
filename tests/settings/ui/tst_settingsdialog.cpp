#include "core/EventLog.h"
#include "core/IniFile.h"
#include "core/Languages.h"
#include "core/RunState.h"
#include "platform/AnsiCodec.h"
#include "settings/ui/SettingsController.h"
#include "settings/ui/TForm2.h"
#include "support/FakePlatform.h"
#include "support/FixedClock.h"
#include "support/PathCompare.h"
#include "support/PcRig.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedMessages.h"
#include "support/TempTree.h"
#include "widgets/RadioGroup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace carrivane;
using carrivane::test::TempTree;

namespace {

const QString kSettings = QStringLiteral("Settings");

// The dialog and its controller over a data folder and a Dropbox folder whose shared folder
// holds the given members, with the run's state as the start-up leaves it.
struct Fixture : test::PcRig {
    TempTree &t = tree;
    test::ScriptedDialogs dialogs;
    TForm2 form;
    SettingsController controller{form, Services{platform, messages, clock, log}, dialogs, state, localIni()};
    QStringList languagesLoaded;
    QList<bool> importShown;
    QList<int> mainMedium;
    QList<int> &halts = dialogs.halts;

    explicit Fixture(const QStringList &members = {QStringLiteral("Anna"), QStringLiteral("Ben"),
                                                   QStringLiteral("Clara")},
                     bool dropboxRunning = true)
        : PcRig(QStringLiteral("LumedraData"))
    {
        state = RunState{}; // the cases set up the run state they need
        for (const QString &m : members)
            t.mkdir(QStringLiteral("Dropbox/Carrivane/") + m);
        t.mkdir(QStringLiteral("LumedraData/Admin/Database"));
        state.dataFolder = t.path(QStringLiteral("LumedraData/"));
        state.dropboxFolder = t.path(QStringLiteral("Dropbox/"));
        state.dataStructureLocation = t.path(QStringLiteral("Dropbox/Lumidra databases etc/"));
        state.dropboxRunning = dropboxRunning;
        state.language = QStringLiteral("UK");
        state.texts = languageTable(state.language)->texts;
        form.setNameTexts(state.texts.selectName, state.texts.addName);
        QObject::connect(&controller, &SettingsController::languageChosen, [this](const QString &code) {
            languagesLoaded << code;
            state.language = code;
            // A load refills the groups and leaves them without a choice.
            form.RadioGroup1->setItems(form.RadioGroup1->items());
            form.RadioGroup3->setItems(form.RadioGroup3->items());
        });
        QObject::connect(&controller, &SettingsController::importAvailable, [this](bool v) { importShown << v; });
        QObject::connect(&controller, &SettingsController::preferredMediumChosen, [this](int m) { mainMedium << m; });
        controller.FormCreate();
    }

    QString ini(const QString &key) const
    {
        return IniFile(t.path(QStringLiteral("Carrivane.INI"))).readString(kSettings, key, QStringLiteral("<none>"));
    }
    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < form.NaamCombo->count(); ++i)
            out << form.NaamCombo->itemText(i);
        return out;
    }
    void pickName(const QString &name)
    {
        const int i = form.NaamCombo->findText(name);
        form.NaamCombo->setCurrentIndex(i);
        Q_EMIT form.NaamCombo->activated(i);
    }
    void typeName(const QString &name)
    {
        if (!controller.addingName())
            form.BitBtn3->click();
        form.IDEdit1->setText(name);
    }
    QStringList logTexts() const
    {
        QStringList out;
        for (const QString &l : splitLines(ansiDecode(t.read(QStringLiteral("Carrivane.Log")))))
            if (!l.isEmpty())
                out.append(l.mid(20));
        return out;
    }
    // Every folder below the temporary root, relative, to see that nothing was made elsewhere.
    QStringList allFolders() const
    {
        QStringList out;
        QDirIterator it(t.root(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(t.root()).relativeFilePath(it.next());
        out.sort();
        return out;
    }
};

} // namespace

class TestSettingsDialog : public QObject {
    Q_OBJECT
private slots:
    // A newcomer: no INI, so no name and the projection PC (the default of the station
    // kind). They type their name, choose the home PC and close.
    void firstStart()
    {
        Fixture f;
        f.form.show();

        QCOMPARE(f.form.RadioGroup1->itemIndex(), 1);
        QCOMPARE(f.names(), (QStringList{"Anna", "Ben", "Clara"}));
        QCOMPARE(f.form.NaamCombo->currentIndex(), -1);
        QVERIFY(f.controller.addingName());
        QVERIFY(f.form.IDEdit1->isVisible());
        QVERIFY(!f.form.NaamCombo->isVisible());
        QCOMPARE(f.form.IDEdit1Label->text(), f.state.texts.typeYourName);
        QCOMPARE(f.form.BitBtn3->text(), f.state.texts.accept);
        QVERIFY(f.form.BitBtn4->isVisible());
        QVERIFY(!f.form.LanguageSelect->isEnabled());
        QCOMPARE(f.form.LanguageSelect->currentText(), QStringLiteral("UK"));
        QCOMPARE(f.form.LDFolderSelect->text(), f.state.dataFolder);

        f.form.IDEdit1->setText(QStringLiteral("Dirk"));
        f.form.BitBtn3->click();
        QVERIFY(!f.controller.addingName());
        QCOMPARE(f.form.NaamCombo->currentText(), QStringLiteral("Dirk"));
        QCOMPARE(f.form.IDEdit1Label->text(), f.state.texts.selectName);
        QCOMPARE(f.form.BitBtn3->text(), f.state.texts.addName);
        QVERIFY(f.form.LanguageSelect->isEnabled());
        QVERIFY2(!f.t.exists(QStringLiteral("Dropbox/Carrivane/Dirk")), "Close makes the folder, not Accept");

        f.form.RadioGroup1->click(0);
        f.form.BitBtn1->click();
        QCOMPARE(f.form.result(), int(QDialog::Accepted));
        QVERIFY(!f.form.isVisible());
        QVERIFY(f.t.exists(QStringLiteral("Dropbox/Carrivane/Dirk/Carrivane")));
        QCOMPARE(f.ini(QStringLiteral("ID")), QStringLiteral("Dirk"));
        QCOMPARE(f.ini(QStringLiteral("LDPC")), QStringLiteral("0"));
        QCOMPARE(f.ini(QStringLiteral("DataDir")), f.state.dataFolder);
        QCOMPARE(f.ini(QStringLiteral("Taal")), QStringLiteral("UK"));
        QCOMPARE(f.state.memberName, QStringLiteral("Dirk"));
        QVERIFY(f.messages.shown.isEmpty());
    }

    // Pressing Close with the name typed but not accepted keeps the name.
    void closeAcceptsATypedName()
    {
        Fixture f;
        f.form.show();
        f.form.IDEdit1->setText(QStringLiteral("Dirk"));
        f.form.BitBtn1->click();
        QCOMPARE(f.form.result(), int(QDialog::Accepted));
        QCOMPARE(f.ini(QStringLiteral("ID")), QStringLiteral("Dirk"));
        QVERIFY(f.t.exists(QStringLiteral("Dropbox/Carrivane/Dirk/Carrivane")));
    }

    // The add-name mode and its cancel; a name that exists is chosen, not added twice.
    void addNameModeAndItsCancel()
    {
        Fixture f;
        f.state.memberName = QStringLiteral("Ben");
        f.state.projectionPC = false;
        f.form.show();
        QVERIFY(!f.controller.addingName());
        QCOMPARE(f.form.NaamCombo->currentText(), QStringLiteral("Ben"));

        f.form.BitBtn3->click();
        QVERIFY(f.controller.addingName());
        f.form.IDEdit1->setText(QStringLiteral("Dirk"));
        f.form.BitBtn4->click();
        QVERIFY(!f.controller.addingName());
        QCOMPARE(f.names(), (QStringList{"Anna", "Ben", "Clara"}));
        QCOMPARE(f.form.NaamCombo->currentText(), QStringLiteral("Ben"));
        QVERIFY(f.form.BitBtn1->isEnabled());
        QVERIFY(!f.form.BitBtn4->isVisible());
        QCOMPARE(f.form.BitBtn3->text(), f.state.texts.addName);
        QCOMPARE(f.state.memberName, QStringLiteral("Ben"));

        f.typeName(QStringLiteral("clara"));
        f.form.BitBtn3->click();
        QCOMPARE(f.names(), (QStringList{"Anna", "Ben", "Clara"}));
        QCOMPARE(f.form.NaamCombo->currentText(), QStringLiteral("Clara"));
        QCOMPARE(f.state.memberName, QStringLiteral("Clara"));

        // Cancelling with no name chosen leaves nothing to close with.
        f.form.NaamCombo->setCurrentIndex(-1);
        f.form.BitBtn3->click();
        f.form.BitBtn4->click();
        QVERIFY(!f.form.BitBtn1->isEnabled());
    }

    // A typed name becomes a folder in the shared folder: names that would put it elsewhere,
    // or that Windows cannot store, are refused with a message and the dialog stays open.
    void refusedMemberNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("says"); // a piece of the message
        QTest::newRow("parent") << ".."
                                << "UK"
                                << "are not names";
        QTest::newRow("climbing out") << "..\\..\\Evil"
                                      << "NL"
                                      << "\\ of /";
        QTest::newRow("absolute") << "/tmp/evil"
                                  << "DE"
                                  << "\\ oder /";
        QTest::newRow("drive letter") << "C:Evil"
                                      << "UK"
                                      << "characters";
        QTest::newRow("wildcard") << "An*"
                                  << "NL"
                                  << "tekens";
        QTest::newRow("trailing blank") << "Anna "
                                        << "DE"
                                        << "Leerzeichen";
        QTest::newRow("trailing dot") << "Anna."
                                      << "UK"
                                      << "end with";
        QTest::newRow("device") << "CON"
                                << "UK"
                                << "Windows";
        QTest::newRow("empty") << ""
                               << "NL"
                               << "typ eerst";
    }
    void refusedMemberNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, language);
        QFETCH(QString, says);
        Fixture f;
        f.state.language = language;
        f.state.texts = languageTable(language)->texts;
        f.form.show();
        const QStringList before = f.allFolders();

        f.form.IDEdit1->setText(name);
        f.form.BitBtn3->click();
        QCOMPARE(f.messages.shown.size(), 1);
        QCOMPARE(f.messages.shown[0].kind, MsgKind::Warning);
        QVERIFY2(f.messages.shown[0].text.contains(says), qPrintable(f.messages.shown[0].text));
        QVERIFY(f.controller.addingName());
        QCOMPARE(f.form.IDEdit1->text(), name);
        QCOMPARE(f.names(), (QStringList{"Anna", "Ben", "Clara"}));
        QVERIFY(f.state.memberName.isEmpty());

        // Close with the refused name still typed: refused again, nothing stored or made.
        if (!name.isEmpty()) {
            f.form.BitBtn1->click();
            QCOMPARE(f.messages.shown.size(), 2);
            QVERIFY(f.form.isVisible());
            QCOMPARE(f.ini(QStringLiteral("ID")), QStringLiteral("<none>"));
        }
        QCOMPARE(f.allFolders(), before);
    }

    // A name put into the INI by hand is checked before Close makes its folder.
    void storedNameCheckedAtClose()
    {
        Fixture f;
        f.t.write(QStringLiteral("Carrivane.INI"), "[Settings]\r\nID=..\r\nLDPC=0\r\n");
        f.state.projectionPC = false;
        const QStringList before = f.allFolders();
        f.form.show();
        QCOMPARE(f.state.memberName, QStringLiteral(".."));
        f.form.BitBtn1->click();
        QCOMPARE(f.messages.shown.size(), 1);
        QVERIFY(f.form.isVisible());
        QCOMPARE(f.ini(QStringLiteral("ID")), QStringLiteral(".."));
        QCOMPARE(f.allFolders(), before);
    }

    // On the projection PC the operator chooses a member at every start; that member's
    // folder becomes the Dropbox medium. Opened from the menu, the stored member shows.
    void projectionPc()
    {
        Fixture f;
        f.t.write(QStringLiteral("Carrivane.INI"), "[Settings]\r\nID=Anna\r\nLDPC=1\r\n");
        f.state.memberName = QStringLiteral("Anna");
        f.form.show();
        QCOMPARE(f.form.NaamCombo->currentIndex(), -1);
        QVERIFY(!f.controller.addingName());

        f.form.RadioGroup3->click(1);
        f.pickName(QStringLiteral("Ben"));
        f.form.BitBtn1->click();
        QCOMPARE(f.form.result(), int(QDialog::Accepted));
        QCOMPARE(f.ini(QStringLiteral("ID")), QStringLiteral("Ben"));
        QCOMPARE(f.ini(QStringLiteral("LDPC")), QStringLiteral("1"));
        QCOMPARE(f.state.memberName, QStringLiteral("Ben"));
        QCOMPARE(f.state.preferredMedium, 1);
        QCOMPARE(f.mainMedium, QList<int>{1});
        QCOMPARE_PATHS(QDir::cleanPath(f.state.mediumRoot()), f.t.path(QStringLiteral("Dropbox/Carrivane/Ben")));

        // An operator who picks nobody goes on as the member stored.
        f.state.memberName = QStringLiteral("Anna");
        f.t.write(QStringLiteral("Carrivane.INI"), "[Settings]\r\nID=Anna\r\nLDPC=1\r\n");
        f.form.show();
        f.form.BitBtn1->click();
        QCOMPARE(f.state.memberName, QStringLiteral("Anna"));
        QCOMPARE(f.ini(QStringLiteral("ID")), QStringLiteral("Anna"));

        f.state.startingUp = false;
        f.form.show();
        QCOMPARE(f.form.NaamCombo->currentText(), QStringLiteral("Anna"));
        f.form.RadioGroup1->click(1);
        QCOMPARE(f.form.NaamCombo->currentIndex(), -1);
        f.form.RadioGroup1->click(0);
        QCOMPARE(f.form.NaamCombo->currentText(), QStringLiteral("Anna"));
    }

    // A shared folder the member's folder cannot be made in: said so, and the dialog closes.
    void memberFolderNotMade()
    {
        Fixture f;
        f.state.memberName = QStringLiteral("Dirk");
        f.state.projectionPC = false;
        QVERIFY(f.t.writeProtect(QStringLiteral("Dropbox/Carrivane")));
        f.form.show();
        f.form.BitBtn1->click();
        QCOMPARE(f.messages.texts(), QStringList{"Oeps! dropbox folder voor de gebruiker is niet aangemaakt"});
        QCOMPARE(f.form.result(), int(QDialog::Accepted));
        QCOMPARE(f.ini(QStringLiteral("ID")), QStringLiteral("Dirk"));
    }

    // Importing needs two other members to choose from.
    void importButton_data()
    {
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<bool>("shown");
        QTest::newRow("own and one other") << QStringList{"Anna", "Ben"} << false;
        QTest::newRow("own and two others") << QStringList{"Anna", "Ben", "Clara"} << true;
        QTest::newRow("two others, own not yet made") << QStringList{"Ben", "Clara"} << true;
    }
    void importButton()
    {
        QFETCH(QStringList, members);
        QFETCH(bool, shown);
        Fixture f(members);
        f.state.memberName = QStringLiteral("anna");
        f.state.projectionPC = false;
        f.form.show();
        f.form.BitBtn1->click();
        QCOMPARE(f.importShown, QList<bool>{shown});
    }

    // An empty folder field: Close warns and keeps the dialog open with nothing stored;
    // Cancel warns and ends the program. The window's close box is Cancel.
    void clearedFolders_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("warning");
        QTest::newRow("data folder empty") << "LDFolderSelect"
                                           << ""
                                           << "Please point the Lumidra Data folder to the correct path \r"
                                              "e.g. C:\\Documents\\MyDropbox\\";
        QTest::newRow("data folder a bare separator") << "LDFolderSelect"
                                                      << "\\"
                                                      << "Please point the Lumidra Data folder to the correct path \r"
                                                         "e.g. C:\\Documents\\MyDropbox\\";
        QTest::newRow("Dropbox folder empty") << "DropboxFolderSelect"
                                              << ""
                                              << "Please point the Dropbox folder to the correct path \re.g. ...\\";
    }
    void clearedFolders()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, warning);
        Fixture f;
        f.state.memberName = QStringLiteral("Anna");
        f.state.projectionPC = false;
        const QString dataFolder = f.state.dataFolder;
        f.form.show();
        f.form.findChild<QLineEdit *>(field)->setText(text);

        f.form.BitBtn1->click();
        QCOMPARE(f.messages.texts(), QStringList{warning});
        QVERIFY(f.form.isVisible());
        QVERIFY(!f.t.exists(QStringLiteral("Carrivane.INI")));
        QCOMPARE(f.state.dataFolder, dataFolder);
        QVERIFY(!f.state.dropboxFolder.isEmpty());

        QTest::keyClick(&f.form, Qt::Key_Escape);
        const bool dataFolderEmpty = field == u"LDFolderSelect";
        QVERIFY(!f.form.isVisible());
        QCOMPARE(f.form.result(), int(QDialog::Rejected));
        QCOMPARE(f.halts, dataFolderEmpty ? QList<int>{1} : QList<int>{});
        QCOMPARE(f.logTexts().contains(QStringLiteral("No valid Lumidra Data folder configured, Program closed! ")),
                 dataFolderEmpty);
        if (dataFolderEmpty)
            QCOMPARE(f.messages.texts().last(),
                     QStringLiteral("No valid Lumidra Data folder configured. \rProgram wil exit now"));
        QVERIFY(!f.t.exists(QStringLiteral("Carrivane.INI")));
    }

    // The stored data-structure location ends where its "\Admin\Database" begins, and the
    // run goes on with what was stored (the closing steps write it back); the Dropbox folder
    // itself is stored as no location.
    void dataStructureField_data()
    {
        QTest::addColumn<QString>("field"); // below the temporary root
        QTest::addColumn<QString>("stored");
        QTest::newRow("cut") << "Dropbox/Lumidra databases etc/Admin/Database/"
                             << "Dropbox/Lumidra databases etc/";
        QTest::newRow("the structure itself") << "Dropbox/Lumidra databases etc"
                                              << "Dropbox/Lumidra databases etc/";
        QTest::newRow("the Dropbox folder") << "Dropbox/"
                                            << "";
    }
    void dataStructureField()
    {
        QFETCH(QString, field);
        QFETCH(QString, stored);
        Fixture f;
        f.state.memberName = QStringLiteral("Anna");
        f.form.show();
        f.form.LDDataStructureLocationLocator->setText(f.t.path(field));
        f.form.BitBtn1->click();
        const QString expected = stored.isEmpty() ? QString() : f.t.path(stored);
        QCOMPARE(f.ini(QStringLiteral("LDDataStructureLocation")), expected);
        QCOMPARE(f.state.dataStructureLocation, expected);
    }

    // The station kind chosen is the one the run goes on with, and the one a second show
    // in the same run starts from.
    void stationKindTakesEffectAtClose()
    {
        Fixture f;
        f.state.memberName = QStringLiteral("Anna");
        f.form.show();
        QCOMPARE(f.form.RadioGroup1->itemIndex(), 1);
        f.form.RadioGroup1->click(0);
        f.form.BitBtn1->click();
        QCOMPARE(f.ini(QStringLiteral("LDPC")), QStringLiteral("0"));
        QVERIFY(!f.state.projectionPC);
        f.form.show();
        QCOMPARE(f.form.RadioGroup1->itemIndex(), 0);
        QCOMPARE(f.form.NaamCombo->currentText(), QStringLiteral("Anna"));
        f.form.RadioGroup1->click(1);
        f.form.BitBtn1->click();
        QCOMPARE(f.ini(QStringLiteral("LDPC")), QStringLiteral("1"));
        QVERIFY(f.state.projectionPC);
    }

    // Typing in the Dropbox folder field, where no member name is set, stays in that field:
    // the add-name mode opens without taking the keyboard.
    void typingInTheDropboxFieldKeepsTheKeyboard()
    {
        Fixture f;
        f.form.show();
        QApplication::setActiveWindow(&f.form);
        QVERIFY(QTest::qWaitForWindowActive(&f.form));
        QVERIFY(f.controller.addingName());
        QCOMPARE(QApplication::focusWidget(), f.form.IDEdit1);
        f.form.BitBtn4->click(); // back to the list: the next change opens the mode again
        QVERIFY(!f.controller.addingName());
        f.form.DropboxFolderSelect->setFocus();
        f.form.DropboxFolderSelect->end(false);
        const QString before = f.form.DropboxFolderSelect->text();
        for (const char c : {'x', 'y', 'z'})
            QTest::keyClick(QApplication::focusWidget(), c);
        QCOMPARE(f.form.DropboxFolderSelect->text(), before + QStringLiteral("xyz"));
        QVERIFY(f.form.IDEdit1->text().isEmpty());
        QVERIFY(f.controller.addingName());
        QCOMPARE(QApplication::focusWidget(), f.form.DropboxFolderSelect);
    }

    // Close without a member name: the PC would go on as nobody, with the shared folder as
    // its member folder. Refused with the typing prompt; the name edit takes the keyboard.
    void closeWithoutAName_data()
    {
        QTest::addColumn<bool>("projectionPC");
        QTest::newRow("home PC") << false;
        QTest::newRow("projection PC") << true;
    }
    void closeWithoutAName()
    {
        QFETCH(bool, projectionPC);
        Fixture f;
        f.state.projectionPC = projectionPC;
        f.form.show();
        QApplication::setActiveWindow(&f.form);
        QVERIFY(QTest::qWaitForWindowActive(&f.form));
        QVERIFY(f.controller.addingName());
        f.form.BitBtn3->setFocus(); // as after a click elsewhere
        const QStringList before = f.allFolders();

        f.form.BitBtn1->click();
        QCOMPARE(f.messages.texts(), QStringList{f.state.texts.typeYourName});
        QCOMPARE(f.messages.shown[0].kind, MsgKind::Warning);
        QVERIFY(f.form.isVisible());
        QVERIFY(f.controller.addingName());
        QCOMPARE(QApplication::focusWidget(), f.form.IDEdit1);
        QVERIFY(!f.t.exists(QStringLiteral("Carrivane.INI")));
        QCOMPARE(f.allFolders(), before);

        QTest::keyClicks(f.form.IDEdit1, QStringLiteral("Dirk"));
        f.form.BitBtn1->click();
        QCOMPARE(f.form.result(), int(QDialog::Accepted));
        QCOMPARE(f.ini(QStringLiteral("ID")), QStringLiteral("Dirk"));
    }

    // A Dropbox folder typed wrongly is stored as typed, but not made (with every missing
    // folder above it) to hold the member's folder.
    void mistypedDropboxFolderIsNotMade()
    {
        Fixture f;
        f.state.memberName = QStringLiteral("Anna");
        f.state.projectionPC = false;
        f.form.show();
        const QStringList before = f.allFolders();
        const QString typo = f.t.path(QStringLiteral("Dropbx/Private"));
        f.form.DropboxFolderSelect->setText(typo);
        f.form.BitBtn1->click();
        QCOMPARE(f.form.result(), int(QDialog::Accepted));
        QCOMPARE(f.allFolders(), before);
        QCOMPARE(f.messages.texts(), QStringList{"Oeps! dropbox folder voor de gebruiker is niet aangemaakt"});
        QVERIFY(test::asFileSystemSees(f.logTexts())
                    .contains(test::asFileSystemSees(QStringLiteral("Dropbox folder not found, not created: ") + typo
                                                     + u'/')));
        QCOMPARE(f.ini(QStringLiteral("Dropboxfolder")), typo);
    }

    // The pickers: the data folder is stored at once; the Dropbox folder refills the names.
    void folderPickers()
    {
        Fixture f;
        f.state.memberName = QStringLiteral("Anna");
        f.state.projectionPC = false;
        f.t.mkdir(QStringLiteral("Other/Carrivane/Zoe"));
        f.t.mkdir(QStringLiteral("Data2"));
        f.form.show();
        QStringList answers{f.t.path(QStringLiteral("Data2")), QString(), f.t.path(QStringLiteral("Other"))};
        QStringList starts;
        f.dialogs.folderAnswer = [&](const QString &, const QString &start) {
            starts << start;
            return answers.takeFirst();
        };
        f.form.SpeedButton1->click();
        const QString data2 = f.t.path(QStringLiteral("Data2/"));
        QCOMPARE_PATHS(f.form.LDFolderSelect->text(), data2);
        QCOMPARE_PATHS(f.state.dataFolder, data2);
        QCOMPARE_PATHS(f.ini(QStringLiteral("DataDir")), data2);
        f.form.SpeedButton1->click(); // cancelled: the folder stays
        QCOMPARE_PATHS(f.state.dataFolder, data2);
        QCOMPARE(test::asFileSystemSees(f.logTexts())
                     .count(test::asFileSystemSees(QStringLiteral("LDFolder selected: ") + data2)),
                 2);

        f.form.SpeedButton2->click();
        QCOMPARE_PATHS(f.form.DropboxFolderSelect->text(), f.t.path(QStringLiteral("Other/")));
        QCOMPARE_PATHS(f.ini(QStringLiteral("Dropboxfolder")), f.t.path(QStringLiteral("Other/")));
        QCOMPARE(f.names(), QStringList{"Zoe"});
        QCOMPARE_PATHS(starts, (QStringList{f.t.path(QStringLiteral("LumedraData/")), data2,
                                            f.t.path(QStringLiteral("Dropbox/"))}));
    }

    // Typing in the Dropbox field lists that folder's members, but the program keeps its
    // Dropbox folder until Close.
    void typedDropboxFolderIsAProposal()
    {
        Fixture f;
        f.state.memberName = QStringLiteral("Anna");
        f.state.projectionPC = false;
        const QString dropbox = f.state.dropboxFolder;
        f.form.show();
        f.form.DropboxFolderSelect->setText(f.t.path(QStringLiteral("Nowhere")));
        QVERIFY(f.names().isEmpty());
        QCOMPARE(f.state.dropboxFolder, dropbox);
        f.form.DropboxFolderSelect->setText(dropbox);
        QCOMPARE(f.form.NaamCombo->currentText(), QStringLiteral("Anna"));
        f.form.BitBtn2->click();
        QCOMPARE(f.state.dropboxFolder, dropbox);
    }

    // Switching the language keeps the choices of the station and the medium.
    void languageSwitchKeepsChoices()
    {
        Fixture f;
        f.state.memberName = QStringLiteral("Anna");
        f.state.preferredMedium = 1;
        f.form.show();
        const int nl = f.form.LanguageSelect->findText(QStringLiteral("NL"));
        f.form.LanguageSelect->setCurrentIndex(nl);
        Q_EMIT f.form.LanguageSelect->activated(nl);
        QCOMPARE(f.languagesLoaded, QStringList{"NL"});
        QCOMPARE(f.form.RadioGroup1->itemIndex(), 1);
        QCOMPARE(f.form.RadioGroup3->itemIndex(), 1);
        f.form.BitBtn1->click();
        QCOMPARE(f.ini(QStringLiteral("Taal")), QStringLiteral("NL"));
    }

    // Without a Dropbox client there is no shared folder: the team's controls are off and
    // the name is not asked for.
    // The station kind stays the home PC of FormCreate (it cannot be changed here), and
    // that is what Close stores and the run goes on with.
    void withoutDropbox()
    {
        Fixture f({}, false);
        QVERIFY(f.state.projectionPC); // the default of a first start
        f.form.show();
        QVERIFY(!f.form.NaamCombo->isEnabled());
        QVERIFY(!f.form.DropboxFolderSelect->isEnabled());
        QVERIFY(!f.form.RadioGroup1->isEnabled());
        QCOMPARE(f.form.RadioGroup1->itemIndex(), 0);
        QVERIFY(!f.controller.addingName());
        QVERIFY(f.form.LanguageSelect->isEnabled());
        f.form.BitBtn1->click();
        QCOMPARE(f.form.result(), int(QDialog::Accepted));
        QVERIFY(f.messages.shown.isEmpty());
        QVERIFY(f.importShown.isEmpty());
        QVERIFY(!f.t.exists(QStringLiteral("Dropbox/Carrivane")));
        QCOMPARE(f.ini(QStringLiteral("LDPC")), QStringLiteral("0"));
        QVERIFY(!f.state.projectionPC);
    }
};

QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
