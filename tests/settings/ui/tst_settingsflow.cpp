#include "app/ui/AppDialogs.h"
#include "app/ui/StartupSequence.h"
#include "app/ui/TForm1.h"
#include "core/EventLog.h"
#include "core/IniFile.h"
#include "settings/ui/TForm2.h"
#include "support/Controls.h"
#include "support/FakePlatform.h"
#include "support/FixedClock.h"
#include "support/PathCompare.h"
#include "support/PcRig.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedMessages.h"
#include "support/TempTree.h"
#include "widgets/RadioGroup.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace carrivane;
using carrivane::test::control;
using carrivane::test::TempTree;

namespace {

const QString kSettings = QStringLiteral("Settings");

// The whole program on a PC laid out in a temporary folder (a data folder where the
// presentation program keeps it, a running Dropbox client whose folder holds the team's
// members), with the settings dialog really shown and answered by the test.
struct Rig : test::PcRig {
    test::ScriptedDialogs host;
    std::unique_ptr<TForm1> form;
    Dialogs dialogs;
    int shown = 0;
    std::function<void(TForm2 &)> answer; // what the user does in the settings dialog

    explicit Rig(bool sharedDataStructure = true) : PcRig(test::installedPc())
    {
        tree.write(QStringLiteral("home/LumedraData/Admin/Database/LumedraDb.mdb"), "db");
        platform.runningProcesses << QStringLiteral("Dropbox.exe");
        // The client's own note of its folder: a newcomer's INI names none.
        platform.infoJsonPaths << tree.write(QStringLiteral("home/.dropbox/info.json"),
                                             "{\"personal\": {\"path\": \"" + dropboxFolder().toUtf8() + "\"}}");
        tree.write(QStringLiteral("Dropbox/Carrivane/CarrivaneDefaults.ini"), "[Settings]\r\n");
        for (const char *member : {"Anna", "Ben", "Clara"})
            tree.mkdir(QStringLiteral("Dropbox/Carrivane/") + QLatin1String(member));
        if (sharedDataStructure)
            tree.mkdir(QStringLiteral("Dropbox/Lumidra databases etc"));
    }
    ~Rig()
    {
        if (form)
            form->hide();
    }

    QString dropboxFolder() const { return QDir(tree.root()).filePath(QStringLiteral("Dropbox")); }
    QString dataFolder() const { return platform.fixedPlace(QStringLiteral("C:\\LumedraData")) + u'/'; }
    QString iniPath() const { return platform.programFolderPath + QStringLiteral("Carrivane.INI"); }
    QString ini(const QString &key) const
    {
        return IniFile(iniPath()).readString(kSettings, key, QStringLiteral("<none>"));
    }
    void writeIni(const QByteArray &settings)
    {
        tree.write(QStringLiteral("program/Carrivane.INI"),
                   "[Settings]\r\n" + settings + "Dropboxfolder=" + dropboxFolder().toUtf8() + "\r\n");
    }

    void start()
    {
        if (form)
            form->hide();
        form.reset();
        state = RunState(); // each start is a new run
        QDir::setCurrent(platform.programFolderPath);
        form = std::make_unique<TForm1>(Services{platform, messages, clock, log}, host, nullptr, &state);
        host.answer = [this](QDialog *d) {
            auto *settings = qobject_cast<TForm2 *>(d);
            if (!settings)
                return int(QDialog::Accepted);
            ++shown;
            d->setResult(0);
            d->show();
            if (answer)
                answer(*settings);
            const int result = d->result();
            d->hide();
            return result;
        };
        host.onHalt = [](int) { QFAIL("the program ended"); };
        form->startup().presentationPollMs = 5;
        form->FormCreate();
        dialogs = createDialogs(form.get());
        form->show();
        form->FormShow();
    }
};

} // namespace

class TestSettingsFlow : public QObject {
    Q_OBJECT
private slots:
    // Without an INI the program opens the dialog with the team's members; the newcomer
    // adds a name, says this is a home PC and closes; the main window then works as them.
    void firstStartWalksThroughTheDialog()
    {
        Rig rig;
        bool askedForName = false;
        rig.answer = [&](TForm2 &d) {
            askedForName = d.IDEdit1->isVisible() && d.NaamCombo->count() == 3;
            d.IDEdit1->setText(QStringLiteral("Dirk"));
            d.BitBtn3->click();
            d.RadioGroup1->click(0);
            d.BitBtn1->click();
        };
        rig.start();

        QCOMPARE(rig.shown, 1);
        QVERIFY(askedForName);
        QCOMPARE(rig.ini(QStringLiteral("ID")), QStringLiteral("Dirk"));
        QCOMPARE(rig.ini(QStringLiteral("LDPC")), QStringLiteral("0"));
        QCOMPARE_PATHS(rig.ini(QStringLiteral("Dropboxfolder")), rig.dropboxFolder() + u'/');
        QVERIFY(rig.tree.exists(QStringLiteral("Dropbox/Carrivane/Dirk/Carrivane")));
        QVERIFY(rig.form->windowTitle().endsWith(QStringLiteral("  -   Dirk")));
        QVERIFY(rig.form->isVisible());

        // The next start knows who this is and where: no dialog.
        rig.start();
        QCOMPARE(rig.shown, 1);
        QCOMPARE(rig.form->state().memberName, QStringLiteral("Dirk"));
    }

    // A Dropbox without the shared "Lumidra databases etc" (a newcomer before the team's folder
    // is shared with them). The station kind chosen in the dialog is what is stored, shown
    // at a second show, logged and left by the closing steps; so is the data structure, and
    // the Dropbox folder itself is never taken for it. An INI an earlier version left with an
    // empty location brings the dialog in the first Initialise, with the data folder found.
    void withoutTheSharedDataStructure_data()
    {
        QTest::addColumn<bool>("emptyLocation"); // the INI holds "LDDataStructureLocation="
        QTest::addColumn<int>("station");
        QTest::addColumn<QString>("typed");  // data structure typed below the Dropbox; empty: as shown
        QTest::addColumn<QString>("shown");  // the location shown, below the Dropbox; "-": none
        QTest::addColumn<QString>("stored"); // below the Dropbox; "-": no location
        QTest::addColumn<int>("shows");
        QTest::addColumn<int>("showsNextStart");
        QTest::newRow("newcomer, home PC") << false << 0 << QString() << "Lumidra databases etc/"
                                           << "Lumidra databases etc/" << 1 << 0;
        QTest::newRow("newcomer, home PC, the team's folder typed") << false << 0 << "Team data/Admin/Database/"
                                                                    << "Lumidra databases etc/"
                                                                    << "Team data/" << 1 << 0;
        QTest::newRow("newcomer, projection PC") << false << 1 << QString() << "Lumidra databases etc/"
                                                 << "Lumidra databases etc/" << 1 << 1;
        QTest::newRow("empty location, home PC") << true << 0 << QString() << "-"
                                                 << "-" << 1 << 1;
        QTest::newRow("empty location, projection PC: the dialog twice") << true << 1 << QString() << "-"
                                                                         << "-" << 2 << 2;
    }
    void withoutTheSharedDataStructure()
    {
        QFETCH(bool, emptyLocation);
        QFETCH(int, station);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(int, shows);
        QFETCH(int, showsNextStart);
        Rig rig(false);
        if (emptyLocation)
            rig.writeIni("LDDataStructureLocation=\r\n");
        const QString dropbox = rig.dropboxFolder() + u'/';
        const auto below = [&](const QString &rel) { return rel == u"-" ? QString() : dropbox + rel; };
        QList<int> stationAtShow;
        QStringList dataFolderAtShow, dataStructureAtShow;
        rig.answer = [&](TForm2 &d) {
            stationAtShow << d.RadioGroup1->itemIndex();
            dataFolderAtShow << d.LDFolderSelect->text();
            dataStructureAtShow << d.LDDataStructureLocationLocator->text();
            if (rig.shown == 1) {
                d.IDEdit1->setText(QStringLiteral("Dirk"));
                d.BitBtn3->click();
                d.RadioGroup1->click(station);
                if (!typed.isEmpty())
                    d.LDDataStructureLocationLocator->setText(dropbox + typed);
            }
            d.BitBtn1->click();
        };
        rig.start();

        QCOMPARE(rig.shown, shows);
        QCOMPARE(stationAtShow, QList<int>(shows, 1)); // the first: a first start's default
        QCOMPARE_PATHS(dataFolderAtShow.first(), rig.dataFolder());
        // Where nothing is known the field shows the Dropbox folder, which Close does not store.
        QCOMPARE_PATHS(dataStructureAtShow.first(), shown == u"-" ? dropbox : below(shown));
        const QString location = below(stored);
        if (shows == 2)
            QCOMPARE_PATHS(dataStructureAtShow.last(), location);
        TForm1 &f = *rig.form;
        QCOMPARE(f.state().projectionPC, station == 1);
        QCOMPARE(f.state().memberName, QStringLiteral("Dirk"));
        QCOMPARE_PATHS(f.state().dataStructureLocation, location);
        QCOMPARE(rig.ini(QStringLiteral("LDPC")), QString::number(station));
        QCOMPARE_PATHS(rig.ini(QStringLiteral("LDDataStructureLocation")), location);
        const QByteArray log = rig.tree.read(QStringLiteral("program/Carrivane.Log"));
        QVERIFY(log.contains((station == 1 ? "ChurchPC, Logged in as Dirk" : "HomePC, Logged in as Dirk")));

        // The closing steps write back what the run holds: the same.
        f.close();
        QCOMPARE(rig.ini(QStringLiteral("LDPC")), QString::number(station));
        QCOMPARE(rig.ini(QStringLiteral("ID")), QStringLiteral("Dirk"));
        QCOMPARE_PATHS(rig.ini(QStringLiteral("LDDataStructureLocation")), location);
        QCOMPARE_PATHS(rig.ini(QStringLiteral("DataDir")), rig.dataFolder());
        const QString copies = station == 1 ? QStringLiteral("LumidraPC") : QStringLiteral("Dirk");
        QVERIFY(rig.tree.exists(QStringLiteral("Dropbox/Carrivane/") + copies + QStringLiteral("/Carrivane.ini")));

        // The next start asks for what is still missing (a location) and, on the projection
        // PC, whose set is loaded; a home PC with both set is not held in the dialog.
        const int before = rig.shown;
        rig.answer = [](TForm2 &d) { d.BitBtn1->click(); };
        rig.start();
        QCOMPARE(rig.shown - before, showsNextStart);
        QCOMPARE(rig.form->state().projectionPC, station == 1);
    }

    // The projection PC asks at every start whose set is loaded; the name field starts empty.
    void projectionPcAtEveryStart()
    {
        Rig rig;
        rig.writeIni("ID=Anna\r\nLDPC=1\r\npreferredMedia=1\r\n");
        QStringList chosenAtShow;
        QString pick = QStringLiteral("Ben");
        rig.answer = [&](TForm2 &d) {
            chosenAtShow << d.NaamCombo->currentText();
            const int i = d.NaamCombo->findText(pick);
            d.NaamCombo->setCurrentIndex(i);
            Q_EMIT d.NaamCombo->activated(i);
            d.BitBtn1->click();
        };
        rig.start();
        QCOMPARE(rig.form->state().memberName, QStringLiteral("Ben"));
        QCOMPARE(QDir::cleanPath(rig.form->state().mediumRoot()),
                 rig.dropboxFolder() + QStringLiteral("/Carrivane/Ben"));

        pick = QStringLiteral("Clara");
        rig.start();
        QCOMPARE(rig.shown, 2);
        QCOMPARE(chosenAtShow, (QStringList{QString(), QString()}));
        QCOMPARE(rig.form->state().memberName, QStringLiteral("Clara"));
        QCOMPARE(rig.ini(QStringLiteral("ID")), QStringLiteral("Clara"));
    }

    // The language chosen in the dialog relabels the dialog and the main window at once and
    // keeps all five radio choices; Cancel does not take it back.
    void languageSwitchRelabelsBothWindows_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("mainLabel3");
        QTest::addColumn<QString>("dialogLabel1");
        QTest::addColumn<QString>("homePc");
        QTest::addColumn<QString>("all");
        QTest::newRow("UK to NL") << "UK"
                                  << "NL"
                                  << "PC met Lumidra: "
                                  << "Taal:"
                                  << "Thuis PC"
                                  << "Alles";
        QTest::newRow("NL to DE") << "NL"
                                  << "DE"
                                  << "PC mit Lumidra: "
                                  << "Sprache:"
                                  << "privat Rechner"
                                  << "Alles";
        QTest::newRow("DE to UK") << "DE"
                                  << "UK"
                                  << "PC with Lumidra: "
                                  << "Language: "
                                  << "Home PC"
                                  << "All";
    }
    void languageSwitchRelabelsBothWindows()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, mainLabel3);
        QFETCH(QString, dialogLabel1);
        QFETCH(QString, homePc);
        QFETCH(QString, all);
        Rig rig;
        rig.writeIni("ID=Anna\r\nLDPC=0\r\npreferredMedia=1\r\nTaal=" + from.toLatin1() + "\r\n");
        rig.start();
        QCOMPARE(rig.shown, 0);
        TForm1 &f = *rig.form;
        control<RadioGroup>(f, "RadioGroup1")->setItemIndex(0);
        control<RadioGroup>(f, "RadioGroup2")->setItemIndex(2);

        QList<int> kept;
        rig.answer = [&](TForm2 &d) {
            d.RadioGroup3->click(0);
            const int i = d.LanguageSelect->findText(to);
            d.LanguageSelect->setCurrentIndex(i);
            Q_EMIT d.LanguageSelect->activated(i);
            QCOMPARE(f.findChild<QLabel *>(QStringLiteral("Label3"))->text(), mainLabel3);
            QCOMPARE(d.Label1->text(), dialogLabel1);
            QCOMPARE(d.RadioGroup1->items().first(), homePc);
            QCOMPARE(control<RadioGroup>(f, "RadioGroup1")->items().first(), all);
            kept = {control<RadioGroup>(f, "RadioGroup1")->itemIndex(),
                    control<RadioGroup>(f, "RadioGroup2")->itemIndex(),
                    control<RadioGroup>(f, "RadioGroup3")->itemIndex(), d.RadioGroup1->itemIndex(),
                    d.RadioGroup3->itemIndex()};
            d.BitBtn2->click();
        };
        control<QAction>(f, "Options1")->trigger();
        QCOMPARE(rig.shown, 1);
        QCOMPARE(kept, (QList<int>{0, 2, 1, 0, 0}));
        QCOMPARE(f.state().language, to);
        QCOMPARE(control<RadioGroup>(f, "RadioGroup3")->itemIndex(), 1);
    }
};

QTEST_MAIN(TestSettingsFlow)
#include "tst_settingsflow.moc"
