// The start-up on its own: a PC's folders, INI and Dropbox, a window that records what the
// start does to it, and dialogs answered by the test.

#include "app/ui/LanguageRelabelling.h"
#include "app/ui/StartupSequence.h"
#include "core/RunState.h"
#include "settings/ui/SettingsController.h"
#include "settings/ui/TForm2.h"
#include "support/PathCompare.h"
#include "support/PcRig.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

using namespace carrivane;
using namespace carrivane::test;

namespace {

// The main window as the start sees it: each call is one step; the medium is kept, and a
// language is loaded into the run as the window loads it.
class RecordingWindow final : public StartupWindow {
public:
    explicit RecordingWindow(RunState &state) : m_languages(state) {}
    QStringList steps;
    int chosenMedium = 0;

    void hideDropboxParts() override { steps << QStringLiteral("hide Dropbox parts"); }
    int pcChoiceCount() const override { return 3; }
    int mediumChoiceCount() const override { return 3; }
    void setSelections(int pc, int medium, bool click) override
    {
        steps << QStringLiteral("%1 selections %2 %3").arg(click ? u"click" : u"set").arg(pc).arg(medium);
    }
    void switchLanguage(const QString &code) override
    {
        steps << QStringLiteral("language ") + code;
        m_languages.TaalSelect(code);
    }
    int medium() const override { return chosenMedium; }
    void setMedium(int medium) override
    {
        chosenMedium = medium;
        steps << QStringLiteral("set medium %1").arg(medium);
    }
    void chooseMedium(int medium) override
    {
        chosenMedium = medium;
        steps << QStringLiteral("choose medium %1").arg(medium);
    }
    void listMedium() override { steps << QStringLiteral("list medium"); }
    void listDrives() override { steps << QStringLiteral("list drives"); }
    void fitMediumPanel() override { steps << QStringLiteral("fit medium panel"); }
    void showImport(bool shown) override { steps << QStringLiteral("import %1").arg(shown ? "shown" : "hidden"); }
    void appendToTitle(const QString &text) override { steps << QStringLiteral("title +") + text; }

private:
    LanguageRelabelling m_languages;
};

// A PC whose Dropbox client runs, with the team's shared defaults and three members, on
// 18-12-2013; the settings dialog is the real one, shown by the test.
struct Start {
    PcRig pc{QStringLiteral("Data/LumedraData")};
    ScriptedDialogs dialogs;
    RecordingWindow window{pc.state};
    TForm2 settings;
    SettingsController settingsController{
        settings, {pc.platform, pc.messages, pc.clock, pc.log}, dialogs, pc.state, pc.localIni()};
    StartupSequence sequence{window, {pc.platform, pc.messages, pc.clock, pc.log}, dialogs, pc.state};
    std::function<void(TForm2 &)> inSettings; // what the user does there; Close when unset

    Start()
    {
        pc.platform.fixedRoot = pc.tree.mkdir(QStringLiteral("C")) + u'/'; // no data folder where it is looked for
        pc.platform.runningProcesses << QStringLiteral("Dropbox.exe");
        pc.tree.write(QStringLiteral("Dropbox/Carrivane/CarrivaneDefaults.ini"), "[Settings]\r\n");
        for (const QString &member : {QStringLiteral("Anna"), QStringLiteral("Ben"), QStringLiteral("Clara")})
            pc.memberFolder(member);
        pc.state = RunState{}; // as a run starts
        settings.setObjectName(QStringLiteral("Form2"));
        settingsController.FormCreate();
        Dialogs d;
        d.settings = &settings;
        sequence.setDialogs(d);
        sequence.presentationPollMs = 5;
        sequence.settingsPauseMs = 0;
        dialogs.answer = [this](QDialog *dialog) {
            if (dialog != &settings)
                return int(QDialog::Accepted);
            settings.setResult(QDialog::Rejected);
            settings.show();
            if (inSettings)
                inSettings(settings);
            else
                settings.BitBtn1->click();
            settings.hide();
            return settings.result();
        };
    }
    QString dataFolder() const { return pc.tree.path(QStringLiteral("Data/LumedraData/")); }
    QString dropboxFolder() const { return pc.tree.path(QStringLiteral("Dropbox/")); }
    // With the folders named unless the test names them.
    void writeIni(const QByteArray &settingsLines, bool withFolders = true)
    {
        QByteArray text = "[Settings]\r\n" + settingsLines;
        if (withFolders)
            text += "DataDir=" + dataFolder().toUtf8() + "\r\nDropboxfolder=" + dropboxFolder().toUtf8() + "\r\n";
        pc.tree.write(pc.platform.programBaseName() + QStringLiteral(".INI"), text);
    }
    void run()
    {
        sequence.FormCreate();
        sequence.FormShow();
    }
    QStringList serviceDates() const
    {
        return QDir(dropboxFolder() + pc.state.texts.serviceDatesFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

} // namespace

class TestStartupSequence : public QObject {
    Q_OBJECT
private slots:
    // A home PC that knows its member and prefers the Dropbox: the steps in their order,
    // the service-date folders from the fixed today on, and the window ready at the end.
    void stepsInOrder()
    {
        Start s;
        s.pc.tree.mkdir(QStringLiteral("Dropbox/Lumidra databases etc"));
        s.writeIni("ID=Anna\r\nLDPC=0\r\nTaal=NL\r\npreferredMedia=1\r\n"
                   "DefaultCheckListboxLDData=2\r\nDefaultCheckListboxTransportMedium=1\r\n");
        s.run();

        QCOMPARE(s.window.steps, (QStringList{
                                     "language NL",        // the language of the INI, before anything shows
                                     "set selections 2 1", // the stored choices, not yet applied
                                     "set medium 1",       // the preferred medium, before the listing
                                     "list drives",
                                     "fit medium panel",
                                     "import shown", // Ben and Clara besides Anna
                                     "language NL",  // again after the waits: the texts of every window
                                     "click selections 2 1",
                                     "title +  -   Anna",
                                 }));
        QVERIFY(s.dialogs.modals.isEmpty());
        QVERIFY(s.dialogs.halts.isEmpty());
        QVERIFY(!s.pc.state.startingUp);
        QCOMPARE_PATHS(s.pc.state.dataFolder, QDir::toNativeSeparators(s.dataFolder()));
        // Today is Wednesday 18-12-2013: the first Sunday is the 22nd, Christmas has its own
        // folder, and nothing lies in the past or past half a year.
        const QStringList dates = s.serviceDates();
        QVERIFY(dates.contains(QStringLiteral("2013-12-22")));
        QVERIFY(dates.contains(QStringLiteral("2013-12-25")));
        QVERIFY(!dates.contains(QStringLiteral("2013-12-15")));
        QCOMPARE(dates.first(), QStringLiteral("2013-12-22"));
        QCOMPARE(dates.last(), QStringLiteral("2014-06-15"));
        const QStringList log = s.pc.logLines();
        const qsizetype init = log.indexOf(QStringLiteral("Start initialisation"));
        const qsizetype update = log.indexOf(QStringLiteral("Finish update process, "));
        QVERIFY(init > 0 && update > init);
        QVERIFY(log.indexOf(QStringLiteral("HomePC, Logged in as Anna")) > update);
    }

    // Without a Dropbox client the Dropbox parts go at once and nothing is made in the
    // Dropbox folder; the run goes on on the removable drive.
    void withoutDropbox()
    {
        Start s;
        s.pc.platform.runningProcesses.clear();
        s.writeIni("ID=Anna\r\nLDPC=0\r\npreferredMedia=1\r\n");
        s.run();
        QCOMPARE(s.window.steps.first(), QStringLiteral("hide Dropbox parts"));
        QVERIFY(s.window.steps.contains(QStringLiteral("set medium 0")));
        QVERIFY(!s.window.steps.contains(QStringLiteral("import shown")));
        QVERIFY(s.serviceDates().isEmpty());
        QVERIFY(s.dialogs.halts.isEmpty());
        QVERIFY(!s.pc.state.startingUp);
    }

    // The settings dialog shows once for each reason a start has: the data structure still
    // to be placed (asked at most once, though the settings are read twice), and a
    // projection PC or a PC without a member confirming its settings.
    void settingsDialogOnceForEachReason_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("dropboxFolder"); // named in the INI; else none is known
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("settingsRead"); // how often the folders were settled
        QTest::newRow("home PC with a member") << QByteArray("ID=Anna\r\nLDPC=0\r\n") << true << 0 << 1;
        QTest::newRow("home PC without a member") << QByteArray("LDPC=0\r\n") << true << 1 << 2;
        QTest::newRow("projection PC") << QByteArray("ID=Anna\r\nLDPC=1\r\n") << true << 1 << 2;
        QTest::newRow("data structure to place") << QByteArray("ID=Anna\r\nLDPC=0\r\n") << false << 1 << 1;
        QTest::newRow("projection PC, data structure to place")
            << QByteArray("ID=Anna\r\nLDPC=1\r\n") << false << 2 << 2;
        QTest::newRow("no member, data structure to place") << QByteArray("LDPC=0\r\n") << false << 2 << 2;
    }
    void settingsDialogOnceForEachReason()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, dropboxFolder);
        QFETCH(int, shown);
        QFETCH(int, settingsRead);
        Start s;
        s.pc.tree.mkdir(QStringLiteral("Dropbox/Lumidra databases etc"));
        s.writeIni(ini + "DataDir=" + s.dataFolder().toUtf8() + "\r\n"
                       + (dropboxFolder ? "Dropboxfolder=" + s.dropboxFolder().toUtf8() + "\r\n" : QByteArray()),
                   false);
        s.run();
        QCOMPARE(s.dialogs.modals, QStringList(shown, QStringLiteral("Form2")));
        QVERIFY(s.dialogs.halts.isEmpty());
        QVERIFY(!s.pc.state.startingUp);
        const QStringList log = s.pc.logLines();
        QCOMPARE(log.count(QStringLiteral("Start initialisation")), 1);
        QCOMPARE(log.count(QStringLiteral("LD working folder: ") + s.pc.state.dataFolder), settingsRead);
    }

    // A newcomer without a data folder cancels the settings dialog: the run ends with an
    // error code, and the window is never put to use.
    void cancelWithoutADataFolderHalts()
    {
        Start s;
        s.writeIni("LDPC=0\r\n", false);
        s.inSettings = [](TForm2 &d) { d.BitBtn2->click(); };
        s.run();
        QCOMPARE(s.dialogs.modals, QStringList{QStringLiteral("Form2")});
        QVERIFY(!s.dialogs.halts.isEmpty());
        QCOMPARE(s.dialogs.halts.first(), 1);
        QVERIFY(s.pc.messages.texts().contains(
            QStringLiteral("No valid Lumidra Data folder configured. \rProgram wil exit now")));
        QVERIFY(s.sequence.halted());
        QVERIFY(s.pc.state.startingUp);
        for (const QString &step : {QStringLiteral("list drives"), QStringLiteral("click selections 1 0")})
            QVERIFY2(!s.window.steps.contains(step), qPrintable(step));
    }
};

QTEST_MAIN(TestStartupSequence)
#include "tst_startupsequence.moc"
