/*
 * Drives AdministratorController::open from the pass phrase dialog to the rewritten shared
 * defaults file, without a person at the screen. Rig builds a member's PC in a temporary tree and
 * supplies a callback that stands in for the user whenever the controller opens a modal dialog. A
 * case sets the rig's fields first, then calls open, then looks at the recorded dialogs, the
 * messages, the log, the run state and the file's bytes. The fields are read while open runs, so
 * they have to be set before the call.
 */
#include "admin/SharedDefaults.h"
#include "admin/ui/AdministratorController.h"
#include "admin/ui/TAdministratorSettings.h"
#include "admin/ui/TPasswordDlg.h"
#include "core/EventLog.h"
#include "core/IniFile.h"
#include "core/RunState.h"
#include "core/Services.h"
#include "platform/AnsiCodec.h"

#include "support/FakePlatform.h"
#include "support/FixedClock.h"
#include "support/PathCompare.h"
#include "support/PcRig.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedMessages.h"
#include "support/TempTree.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace carrivane;
using carrivane::test::TempTree;

namespace {

const QString kSettings = QStringLiteral("Settings");

// A member's PC with the team's shared defaults file (the template, pass phrase
// "Quortavine") and the two dialogs; modal dialogs are answered by the test.
struct Rig : test::PcRig {
    test::ScriptedDialogs dialogs;
    TPasswordDlg password;
    TAdministratorSettings settings;
    // Declared after the two dialogs whose addresses it receives, so it is destroyed before them.
    std::unique_ptr<AdministratorController> controller;
    QString typed;              // what the user types into the pass phrase dialog
    bool acceptPassword = true; // OK rather than Cancel
    int settingsResult = QDialog::Accepted;
    std::function<void()> inSettings; // the user's work in the administrator dialog
    // Another name for the list inside dialogs, not a copy. It therefore has to be declared after
    // dialogs.
    QStringList &modals = dialogs.modals;
    QStringList passwordOnShow; // the pass phrase field as the dialog opened

    Rig()
    {
        // Starts from a default run state, so nothing that PcRig may have put there decides a
        // case.
        state = RunState{}; // the cases set up the run state they need
        tree.write(localIniName(), "[Settings]\r\nID=Anna\r\n");
        // The folder ends in a slash, because "Carrivane" is appended to it without a separator.
        state.dropboxFolder = QDir(tree.mkdir(QStringLiteral("Dropbox"))).path() + u'/';
        tree.mkdir(QStringLiteral("Dropbox/Carrivane"));
        // A failing QVERIFY would only return from this constructor and let the case run on
        // without its file; qFatal ends the program instead.
        if (!writeSharedDefaults(defaultsPath(), sharedDefaultsLines(IniFile(localIni()))))
            qFatal("shared defaults not written");
        controller = std::make_unique<AdministratorController>(Services{platform, messages, clock, log}, dialogs, state,
                                                               localIni(), &password, &settings);
        // Plays the user for both dialogs and is told apart by the dialog's address. It captures
        // this, so a rig has to stay where it was built.
        dialogs.answer = [this](QDialog *d) {
            if (d == &password) {
                // Recorded before typing. keyClicks adds to what the field holds, so text left
                // from an earlier opening would also spoil the new entry.
                passwordOnShow << password.Password->text();
                QTest::keyClicks(password.Password, typed);
                // The cast gives both return statements the type int, which a lambda without a
                // stated return type needs.
                return int(acceptPassword ? QDialog::Accepted : QDialog::Rejected);
            }
            if (inSettings)
                inSettings();
            return settingsResult;
        };
    }

    QString localIniName() const { return platform.programBaseName() + QStringLiteral(".INI"); }
    QString defaultsPath() const { return tree.path(QStringLiteral("Dropbox/Carrivane/CarrivaneDefaults.ini")); }
    QByteArray defaultsBytes() const { return tree.read(QStringLiteral("Dropbox/Carrivane/CarrivaneDefaults.ini")); }
    // Replaces the template's whole Pass line. A null array removes the key altogether, whereas
    // "Pass=" keeps the key with an empty value. The line ends on both sides are part of the
    // search text, so only a complete line matches.
    void setPass(const QByteArray &line)
    {
        QByteArray bytes = defaultsBytes();
        bytes.replace("\r\nPass=Quortavine\r\n", line.isNull() ? QByteArray("\r\n") : "\r\n" + line + "\r\n");
        tree.write(QStringLiteral("Dropbox/Carrivane/CarrivaneDefaults.ini"), bytes);
    }
    QString logText() const { return ansiDecode(tree.read(QStringLiteral("Carrivane.Log"))); }
};

} // namespace

class TestAdministrator : public QObject {
    Q_OBJECT
private slots:
    void gate_data()
    {
        QTest::addColumn<QByteArray>("developper");
        QTest::addColumn<QByteArray>("passLine"); // null: no Pass key at all
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QStringList>("modals");
        // The names are compared as a list, so the order counts too: the pass phrase is asked
        // first and the settings come after it.
        const QStringList both{QStringLiteral("PasswordDlg"), QStringLiteral("AdministratorSettings")};
        const QStringList gateOnly{QStringLiteral("PasswordDlg")};
        QTest::newRow("right pass phrase")
            << QByteArray() << QByteArray("Pass=Quortavine") << "Quortavine" << true << both;
        QTest::newRow("wrong pass phrase")
            << QByteArray() << QByteArray("Pass=Quortavine") << "Quortavin" << true << gateOnly;
        QTest::newRow("letter case counts")
            << QByteArray() << QByteArray("Pass=Quortavine") << "quortavine" << true << gateOnly;
        // Cancel decides before the phrase does: a correct entry opens nothing without OK.
        QTest::newRow("cancelled with the right one")
            << QByteArray() << QByteArray("Pass=Quortavine") << "Quortavine" << false << gateOnly;
        QTest::newRow("empty Pass opens on an empty entry")
            << QByteArray() << QByteArray("Pass=") << "" << true << both;
        // A missing key and an empty value act alike, both as an empty phrase.
        QTest::newRow("no Pass opens on an empty entry") << QByteArray() << QByteArray() << "" << true << both;
        QTest::newRow("empty Pass refuses any other entry")
            << QByteArray() << QByteArray("Pass=") << "x" << true << gateOnly;
        // With Developper=1 open shows neither dialog, so the right phrase in this row is never
        // typed. Developper=0 in the next row acts as if the key were absent.
        QTest::newRow("Developper set") << QByteArray("Developper=1\r\n") << QByteArray("Pass=Quortavine")
                                        << "Quortavine" << true << QStringList();
        QTest::newRow("Developper off") << QByteArray("Developper=0\r\n") << QByteArray("Pass=Quortavine")
                                        << "Quortavine" << true << both;
    }
    void gate()
    {
        QFETCH(QByteArray, developper);
        QFETCH(QByteArray, passLine);
        QFETCH(QString, typed);
        QFETCH(bool, accept);
        QFETCH(QStringList, modals);
        Rig rig;
        // Written after the rig has built the controller, yet the Developper rows depend on it:
        // open has to read the local INI file at the time of the call.
        rig.tree.write(rig.localIniName(), "[Settings]\r\nID=Anna\r\n" + developper);
        rig.setPass(passLine);
        rig.typed = typed;
        rig.acceptPassword = accept;
        // Taken after setPass, so the comparison below sees only what open changed.
        const QByteArray before = rig.defaultsBytes();
        rig.controller->open();
        QCOMPARE(rig.modals, modals);
        // Nothing but the administrator dialog's close writes; no message either way.
        if (!modals.contains(QStringLiteral("AdministratorSettings")))
            QCOMPARE(rig.defaultsBytes(), before);
        QVERIFY(rig.messages.shown.isEmpty());
        // The pass phrase does not wait in the dialog for the next person.
        QVERIFY(rig.password.Password->text().isEmpty());
        // The field masks its text, also in the rows where the dialog was never shown.
        QVERIFY(rig.password.Password->echoMode() == QLineEdit::Password);
    }

    // Opens twice with the same entry. Two administrator dialogs in the list show that the second
    // entry was accepted, which text left in the field would have prevented.
    void entryIsEmptyEveryTime()
    {
        Rig rig;
        rig.typed = QStringLiteral("Quortavine");
        rig.controller->open();
        rig.controller->open();
        QCOMPARE(rig.passwordOnShow, (QStringList{QString(), QString()}));
        QCOMPARE(rig.modals.count(QStringLiteral("AdministratorSettings")), 2);
    }

    // The dialog shows the file's five names and writes them back on OK and on Cancel alike;
    // the run takes them at once.
    void closeWritesTheFiveNames_data()
    {
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << int(QDialog::Accepted);
        QTest::newRow("Cancel") << int(QDialog::Rejected);
    }
    void closeWritesTheFiveNames()
    {
        QFETCH(int, result);
        Rig rig;
        rig.typed = QStringLiteral("Quortavine");
        rig.settingsResult = result;
        QStringList shown;
        // Runs inside open, while the administrator dialog counts as shown. It notes the five
        // fields first and only then changes two of them, so shown holds what the file supplied.
        rig.inSettings = [&] {
            shown << rig.settings.DefaultLDSettingsToBeSynchronised1->text() << rig.settings.DefaultLDTSelect->text()
                  << rig.settings.DefaultLDISongListSelect->text() << rig.settings.DefaultLDIReadingSelect->text()
                  << rig.settings.DefaultLDWSelect->text();
            rig.settings.DefaultLDTSelect->setText(QStringLiteral("Team.ldt"));
            rig.settings.DefaultLDWSelect->setText(QStringLiteral("Service.ldw"));
        };
        // The rest of the expected file comes from these bytes, so a changed comment, blank or
        // line end anywhere would also fail.
        const QByteArray before = rig.defaultsBytes();
        rig.controller->open();
        QCOMPARE(shown, (QStringList{QStringLiteral("DefaultLumidraSettingsToBeSynchronised.xml"),
                                     QStringLiteral("Default.ldt"), QString(), QString(), QString()}));

        QByteArray expected = before;
        expected.replace("\r\nDefaultTemplate=Default.ldt\r\n", "\r\nDefaultTemplate=Team.ldt\r\n");
        const qsizetype first = expected.indexOf("\r\nDefaultWorshipFile=\r\n");
        // The key occurs twice with the same empty value, and a replace by text would change both
        // lines. Replacing at the first position changes one. The 23 bytes are 2 for CR LF, 19 for
        // "DefaultWorshipFile=" and 2 for the closing CR LF.
        expected.replace(first, 23, "\r\nDefaultWorshipFile=Service.ldw\r\n");
        QCOMPARE(rig.defaultsBytes(), expected);
        QCOMPARE(rig.state.defaultTemplate, QStringLiteral("Team.ldt"));
        QCOMPARE(rig.state.defaultWorshipFile, QStringLiteral("Service.ldw"));
        // A name the user left alone reaches the run state as well, not just the two that were
        // edited.
        QCOMPARE(rig.state.defaultLDSettingsToBeSynchronised,
                 QStringLiteral("DefaultLumidraSettingsToBeSynchronised.xml"));
    }

    // A picked file goes in by its name only, wherever it was picked.
    void pickers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("filter");
        QTest::newRow("settings") << "SpeedButton6"
                                  << "DefaultLDSettingsToBeSynchronised1"
                                  << "Lumidra settingsfile (*.xml)";
        QTest::newRow("template") << "SpeedButton1"
                                  << "DefaultLDTSelect"
                                  << "Lumidra Template (*.ldt)";
        QTest::newRow("song list") << "SpeedButton2"
                                   << "DefaultLDISongListSelect"
                                   << "Lumidra InfoScreen (*.ldi)";
        QTest::newRow("reading") << "SpeedButton4"
                                 << "DefaultLDIReadingSelect"
                                 << "Lumidra InfoScreen (*.ldi)";
        QTest::newRow("worship list") << "SpeedButton3"
                                      << "DefaultLDWSelect"
                                      << "Lumidra WorshipList (*.ldw)";
    }
    void pickers()
    {
        QFETCH(QString, button);
        QFETCH(QString, edit);
        QFETCH(QString, filter);
        Rig rig;
        QStringList asked;
        QString answer = QStringLiteral("/elsewhere/folder/Picked.file");
        // Takes the place of the file dialog. It captures answer by reference, so clearing answer
        // later turns the next click into a cancelled choice.
        rig.dialogs.fileAnswer = [&](const QString &folder, const QString &f) {
            asked << f << folder;
            return answer;
        };
        // Button and field are found by object name, so renaming either in the dialog breaks its
        // row. findChild gives null for an unknown name, and the check below then ends the case.
        auto *b = rig.settings.findChild<QPushButton *>(button);
        auto *e = rig.settings.findChild<QLineEdit *>(edit);
        QVERIFY(b && e);
        QCOMPARE(b->toolTip(), QStringLiteral("Select folder"));
        e->setText(QStringLiteral("before"));
        b->click();
        // The dialog starts in the team's folder, with the filter of that kind of file. asked
        // holds the filter first and the folder second, the reverse of the callback's parameters.
        QCOMPARE_PATHS(asked, (QStringList{filter, rig.state.dropboxFolder + "Carrivane"}));
        QCOMPARE(e->text(), QStringLiteral("Picked.file"));
        answer.clear(); // cancelled
        b->click();
        // A cancelled choice keeps the earlier name and does not empty the field.
        QCOMPARE(e->text(), QStringLiteral("Picked.file"));
    }

    // Without the team's file (or a Dropbox folder) there is nothing to administer, and no
    // file is made in place of the template.
    void withoutSharedDefaultsNothingOpens()
    {
        Rig rig;
        QVERIFY(QFile::remove(rig.defaultsPath()));
        // An empty entry is accepted when no Pass key is found, so it is the missing file that has
        // to stop open here, not the phrase.
        rig.typed = QString();
        rig.controller->open();
        QVERIFY(rig.modals.isEmpty());
        QVERIFY(!QFile::exists(rig.defaultsPath()));

        rig.state.dropboxFolder.clear();
        rig.controller->open();
        QVERIFY(rig.modals.isEmpty());
    }

    // A damaged file (NUL bytes) hides its pass phrase: an empty entry must not open the
    // dialog, and the administrator is told why nothing opens.
    void damagedSharedDefaultsOpenNothing()
    {
        Rig rig;
        // The length is given because a constructor from plain text would stop at the first NUL:
        // 12 bytes for the section line, 17 for the Pass line and 3 NULs make 32.
        const QByteArray damaged("[Settings]\r\nPass=Quortavine\r\n\0\0\0", 32);
        rig.tree.write(QStringLiteral("Dropbox/Carrivane/CarrivaneDefaults.ini"), damaged);
        rig.state.language = QStringLiteral("NL");
        rig.typed = QString();
        rig.controller->open();
        QVERIFY(rig.modals.isEmpty());
        QCOMPARE_PATHS(rig.messages.texts(), QStringList{sharedDefaultsUnreadableMessage("NL", rig.defaultsPath())});
        // The expected text above comes from the same function as the message, so this fixed
        // beginning is what proves that the language NL gives Dutch.
        QVERIFY(rig.messages.shown.first().text.startsWith(QStringLiteral("Het gedeelde instellingenbestand")));
        QVERIFY(test::asFileSystemSees(rig.logText())
                    .contains(test::asFileSystemSees(QStringLiteral("No shared defaults file to administer: ")
                                                     + rig.defaultsPath() + QStringLiteral(" is not a text file"))));
        // The damaged file is left byte for byte as it was, not replaced by a new template.
        QCOMPARE(rig.defaultsBytes(), damaged);
    }

    void aFailedWriteIsShown()
    {
        Rig rig;
        rig.typed = QStringLiteral("Quortavine");
        // The phrase is right and the dialog is accepted, so the write on closing is the step that
        // fails.
        QVERIFY(rig.tree.writeProtect(QStringLiteral("Dropbox/Carrivane")));
        rig.controller->open();
        // The count is checked first, so that first() below has an element to return.
        QCOMPARE(rig.messages.shown.size(), 1);
        QVERIFY(rig.messages.shown.first().kind == MsgKind::Error);
        QVERIFY(rig.logText().contains(QStringLiteral("Shared defaults not written: ")));
        QVERIFY(!rig.messages.shown.first().text.contains(QStringLiteral("Quortavine")));
    }

    // Neither a right nor a wrong entry, nor a failure, puts a pass phrase in the log.
    void passPhraseNeverLogged()
    {
        Rig rig;
        // Both entries begin with the same nine letters, so the one search at the end covers the
        // right and the wrong phrase.
        for (const QString &typed : {QStringLiteral("Quortavine"), QStringLiteral("Quortavinx")}) {
            rig.typed = typed;
            rig.controller->open();
        }
        QVERIFY(QFile::remove(rig.defaultsPath()));
        rig.controller->open();
        const QString log = rig.logText();
        // An empty log would pass the next check without proving anything.
        QVERIFY(!log.isEmpty());
        QVERIFY(!log.contains(QStringLiteral("Quortavin")));
    }
};

// The dialogs are widgets and need a full application object, so the guiless variant would not do
// here.
QTEST_MAIN(TestAdministrator)
#include "tst_administrator.moc"
