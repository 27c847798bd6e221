// One operation at a time: while a store, load, cleanup or new worship list runs (window
// events run meanwhile), nothing starts a second one or changes what the running one uses,
// and the close waits for its end.

#include "app/ui/WindowRig.h"
#include "support/PathCompare.h"

#include "transfer/ui/TForm7.h"
#include "widgets/CheckListBox.h"
#include "widgets/OperationMode.h"
#include "widgets/RadioGroup.h"
#include "worship/ui/TForm3.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>

using namespace carrivane;
using namespace carrivane::test;

namespace {

// A Bible reader that does not answer until the program stops it, as a reader program that
// hangs: the new worship list is still being made when the test acts.
struct HangingBibles : BibleDatabase {
    mutable std::atomic<int> asked{0};
    std::atomic<bool> stopped{false};

    template <typename T>
    BibleResult<T> hang(const QString &file) const
    {
        ++asked;
        while (!stopped)
            QThread::msleep(5);
        return {T{}, BibleReadError{BibleReadError::Kind::Stopped, file, QStringLiteral("stopped")}};
    }
    BibleResult<QList<BibleVersion>> bibleList(const QString &file) const override
    {
        return hang<QList<BibleVersion>>(file);
    }
    BibleResult<QList<BibleBook>> books(const QString &file) const override { return hang<QList<BibleBook>>(file); }
    BibleResult<std::optional<int>> lastVerse(const QString &file, int, int) const override
    {
        return hang<std::optional<int>>(file);
    }
    void stop() override { stopped = true; }
};

// A home PC with a stick: three presentations ticked on the PC side, two on the stick.
void prepareStickPc(Rig &rig)
{
    const QString stick = rig.tree.mkdir(QStringLiteral("stick"));
    rig.platform.drives.insert(stick, {true, true, qint64(8) << 30});
    for (const char *name : {"a.pptx", "b.pptx", "c.pptx"})
        rig.tree.write(QStringLiteral("home/LumedraData/Powerpoint/") + QLatin1String(name), "slides");
    for (const char *name : {"x.pptx", "y.pptx"})
        rig.tree.write(QStringLiteral("stick/Carrivane/") + QLatin1String(name), "from the stick");
    rig.writeIni("ID=Anna\r\nLDPC=0\r\nDefaultCheckListboxLDData=0\r\nDefaultCheckListboxTransportMedium=0\r\n");
    // No cleanup before the load: the PC's own files stay where they are.
    rig.messages.answerFor = [](const QString &text) {
        return text == u"Cleun up work directories?" ? MsgAnswer::No : MsgAnswer::OK;
    };
    rig.start();
}

QPushButton *button(TForm1 &f, const char *name) { return f.findChild<QPushButton *>(QLatin1String(name)); }
QAction *menuItem(TForm1 &f, const char *name) { return f.findChild<QAction *>(QLatin1String(name)); }

} // namespace

class TestOperations : public QObject {
    Q_OBJECT
private slots:
    // Options during a load: the menu item is off and its handler refuses, so the settings
    // dialog cannot move the data folder under the copy. Whatever changes the run's values
    // meanwhile, every file lands where the load began, taken from the stick it began with.
    void settingsChangeDuringALoad_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("Options chosen") << "options";
        QTest::newRow("data folder changed") << "data folder";
        QTest::newRow("another stick chosen") << "stick";
    }
    void settingsChangeDuringALoad()
    {
        QFETCH(QString, change);
        Rig rig;
        prepareStickPc(rig);
        TForm1 &f = *rig.form;
        QCOMPARE(f.findChild<CheckListBox *>(QStringLiteral("CheckListBox2"))->checkedCount(), 2);
        const QString elsewhere = rig.tree.mkdir(QStringLiteral("elsewhere")) + u'/';
        const QString otherStick = rig.tree.mkdir(QStringLiteral("other stick")) + u'/';
        rig.tree.write(QStringLiteral("other stick/Carrivane/x.pptx"), "from the other stick");
        // What the settings dialog's Close would do, were it shown.
        rig.onModal = [&](QDialog *d) {
            if (d->objectName() == u"Form2")
                f.state().dataFolder = elsewhere;
        };
        rig.modals.clear();
        int seen = 0;
        rig.messages.onProcessEvents = [&] {
            if (f.operations().current() != OperationMode::Kind::Load)
                return;
            ++seen;
            QVERIFY(!menuItem(f, "Options1")->isEnabled());
            if (change == u"options") {
                menuItem(f, "Options1")->trigger();
                f.Options1Click();
            } else if (change == u"data folder") {
                f.state().dataFolder = elsewhere;
            } else {
                f.state().chosenDriveRoot = otherStick;
            }
        };
        f.SpeedButton2Click();
        rig.messages.onProcessEvents = nullptr;
        control<QTimer>(f, "CloseLDTimer")->stop();

        QVERIFY(seen >= 1);
        QVERIFY(!rig.modals.contains(QStringLiteral("Form2")));
        for (const char *name : {"x.pptx", "y.pptx"})
            QCOMPARE(rig.tree.read(QStringLiteral("home/LumedraData/Powerpoint/") + QLatin1String(name)),
                     QByteArray("from the stick"));
        QVERIFY(!QFileInfo::exists(elsewhere + QStringLiteral("Powerpoint")));
        QVERIFY(menuItem(f, "Options1")->isEnabled());
    }

    // While one runs, the controls that could start another are off; pressing them anyway
    // (a handler called directly) starts nothing, asks nothing and shows no dialog. The
    // running one ends as it would alone, and everything is on again.
    void secondOperationRefused_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        for (const char *first : {"store", "load", "cleanup"})
            for (const char *second :
                 {"store", "load", "cleanup", "restore", "import", "open documents", "new worship list", "options"})
                QTest::addRow("%s, then %s", first, second)
                    << QString::fromLatin1(first) << QString::fromLatin1(second);
    }
    void secondOperationRefused()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        Rig rig;
        rig.withDropbox();
        prepareStickPc(rig);
        TForm1 &f = *rig.form;
        f.state().cleanupRecent = first != u"cleanup";
        const std::map<QString, std::function<void()>> press{
            {QStringLiteral("store"), [&] { f.SpeedButton1Click(); }},
            {QStringLiteral("load"), [&] { f.SpeedButton2Click(); }},
            {QStringLiteral("cleanup"), [&] { f.CleanupLDdirs1Click(); }},
            {QStringLiteral("restore"), [&] { f.RestoreBackupClick(); }},
            {QStringLiteral("import"), [&] { f.Importfromteammember1Click(); }},
            {QStringLiteral("open documents"), [&] { f.OpenDoc1Click(); }},
            {QStringLiteral("new worship list"), [&] { f.StartNewWSLClick(); }},
            {QStringLiteral("options"), [&] { f.Options1Click(); }},
        };
        rig.modals.clear();
        int tried = 0;
        bool inside = false;
        const auto trySecond = [&] {
            if (inside || !f.operations().running())
                return;
            inside = true;
            const auto running = f.operations().current();
            for (const char *name : {"SpeedButton1", "SpeedButton2", "DelLDDirs", "RestoreBackup", "StartNewWSL",
                                     "OpenDoc1", "ImportFromOtherUser", "SpeedButton3"})
                QVERIFY2(!button(f, name)->isEnabled(), name);
            for (const char *name : {"Options1", "Importfromteammember1", "CleanupLDdirs1"})
                QVERIFY2(!menuItem(f, name)->isEnabled(), name);
            QVERIFY(f.findChild<RadioGroup *>(QStringLiteral("RadioGroup3"))->isEnabled() == false);
            QVERIFY(button(f, "BitBtn1")->isEnabled()); // the close stays: it waits
            const qsizetype shown = rig.messages.shown.size();
            const qsizetype modals = rig.modals.size();
            press.at(second)();
            QCOMPARE(rig.messages.shown.size(), shown);
            QCOMPARE(rig.modals.size(), modals);
            QCOMPARE(f.operations().current(), running);
            ++tried;
            inside = false;
        };
        rig.messages.onProcessEvents = trySecond;
        // The cleanup runs no copy with events: the second is pressed while it asks.
        rig.messages.answerFor = [&](const QString &text) {
            trySecond();
            return text == u"Cleun up work directories?" ? MsgAnswer::Yes : MsgAnswer::OK;
        };
        press.at(first)();
        rig.messages.onProcessEvents = nullptr;
        control<QTimer>(f, "CloseLDTimer")->stop();

        QVERIFY(tried >= 1);
        QVERIFY(!f.operations().running());
        if (first == u"store")
            QCOMPARE(rig.tree.read(QStringLiteral("stick/Carrivane/c.pptx")), QByteArray("slides"));
        if (first == u"load")
            QCOMPARE(rig.tree.read(QStringLiteral("home/LumedraData/Powerpoint/y.pptx")), QByteArray("from the stick"));
        if (first == u"cleanup")
            QVERIFY(rig.tree.exists(QStringLiteral("home/LumedraData/Powerpoint/Old/a.pptx")));
        for (const char *name : {"SpeedButton1", "SpeedButton2", "DelLDDirs", "OpenDoc1"})
            QVERIFY2(button(f, name)->isEnabled(), name);
        for (const char *name : {"Options1", "Importfromteammember1", "CleanupLDdirs1"})
            QVERIFY2(menuItem(f, name)->isEnabled(), name);
    }

    // The import waits for the Dropbox with window events running: Move pressed then is
    // refused, since the whole import is the running operation; the load of the imported
    // set follows it, once.
    void moveDuringTheImportWaitIsRefused()
    {
        Rig rig;
        rig.withDropbox();
        rig.tree.write(QStringLiteral("Dropbox/Carrivane/Ben/Carrivane/Ben.pptx"), "Ben's slides");
        rig.writeIni("ID=Anna\r\nLDPC=0\r\npreferredMedia=1\r\n");
        rig.start();
        TForm1 &f = *rig.form;
        f.state().cleanupRecent = true;
        TForm7 *dialog = rig.dialogs.importMember;
        // Ben's set is in whole; Anna's own folder syncs the copy for a while.
        int syncing = 2;
        rig.platform.dropboxHandler = [&](const QString &path) {
            return DropboxQueryResult{true, !path.contains(QStringLiteral("Ben")) && syncing-- > 0 ? 4 : 3, {}};
        };
        QList<std::optional<OperationMode::Kind>> runningAtMove;
        dialog->waitPause = [&] {
            runningAtMove << f.operations().current();
            const qsizetype shown = rig.messages.shown.size();
            f.SpeedButton2Click();
            QCOMPARE(rig.messages.shown.size(), shown);
            rig.clock.advanceSecs(1);
        };
        rig.onModal = [&](QDialog *d) {
            if (d != dialog)
                return;
            dialog->FormShow();
            dialog->NaamCombo->setCurrentIndex(dialog->NaamCombo->findText(QStringLiteral("Ben")));
            dialog->RadioGroup1->setItemIndex(1); // merge
            dialog->BitBtn1Click();
        };
        f.Importfromteammember1Click();
        control<QTimer>(f, "CloseLDTimer")->stop();

        QVERIFY(!runningAtMove.isEmpty());
        for (const std::optional<OperationMode::Kind> &k : std::as_const(runningAtMove))
            QVERIFY(k == OperationMode::Kind::Import);
        QVERIFY(!f.operations().running());
        const QStringList log = rig.logTexts();
        const qsizetype copied = log.indexOf(QStringLiteral("Dropbox LDT content copied from Ben to Anna"));
        QVERIFY(copied > 0);
        const QString loaded = QStringLiteral("Loaded data into the church PC from ") + rig.dropboxFolder()
                               + QStringLiteral("Carrivane/Anna/");
        const QStringList seen = test::asFileSystemSees(log);
        QCOMPARE(seen.count(test::asFileSystemSees(loaded)), 1);
        QVERIFY(seen.indexOf(test::asFileSystemSees(loaded)) > copied);
    }

    // A close while a new worship list is made waits for it: a reader that hangs is ended,
    // nothing is written, and only then do the closing steps run.
    void closeDuringANewWorshipList()
    {
        Rig rig;
        auto bibles = std::make_shared<HangingBibles>();
        rig.bibles = bibles;
        rig.withDropbox();
        rig.writeIni("ID=Anna\r\nLDPC=0\r\n");
        rig.tree.write(QStringLiteral("home/LumedraData/HolyBibles/NBV.mdb"), "a Bible");
        rig.start();
        TForm1 &f = *rig.form;
        f.state().cleanupRecent = true;
        rig.onModal = [&](QDialog *d) {
            auto *form = qobject_cast<TForm3 *>(d);
            if (!form)
                return;
            form->RadioGroup1->setItems({QStringLiteral("09:00  uur")});
            form->RadioGroup1->setItemIndex(0);
            form->DateEdit->setText(QStringLiteral("2013-12-25"));
            form->BibleFileName->setText(QStringLiteral("NBV.mdb"));
            form->BijbelboekCombo1->setEditText(QStringLiteral("Psalmen"));
            form->Boek1Nr->setText(QStringLiteral("19"));
            form->Schriftlezing1->setText(QStringLiteral("23"));
        };
        bool closedEarly = false;
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (bibles->asked == 0)
                return;
            closer.stop();
            QCOMPARE(f.operations().current(), OperationMode::Kind::WorshipList);
            f.close();
            closedEarly = !f.isVisible() || rig.logTexts().contains(QStringLiteral("Program Closed"));
        });
        closer.start();
        const QStringList before = rig.tree.files(QStringLiteral("home/LumedraData/Admin/WorshipLists"));

        f.StartNewWSLClick();

        QVERIFY(bibles->stopped);
        QVERIFY(!closedEarly);
        QTRY_VERIFY(!f.isVisible());
        QCOMPARE(rig.tree.files(QStringLiteral("home/LumedraData/Admin/WorshipLists")), before);
        const QStringList lines = rig.logTexts();
        const qsizetype notMade = lines.indexOf(QStringLiteral("New worship list not created: the program was closed"));
        QVERIFY(notMade >= 0);
        QCOMPARE(lines.count(QStringLiteral("Program Closed")), 1);
        QVERIFY(notMade < lines.indexOf(QStringLiteral("Program Closed")));
    }
};

QTEST_MAIN(TestOperations)
#include "tst_operations.moc"
