#include "transfer/TransferRig.h"

#include "app/ui/widgets/CheckListBox.h"
#include "transfer/ui/TransferController.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace carrivane;
using namespace carrivane::test;

namespace {

// The transfers with just the controls they read and show themselves in.
struct Window {
    Rig rig;
    QWidget window;
    std::array<CheckListBox *, 6> pcBoxes{};
    CheckListBox *mediumBox = new CheckListBox(&window);
    QProgressBar *storeBar = new QProgressBar(&window);
    QProgressBar *loadBar = new QProgressBar(&window);
    QPushButton *restoreButton = new QPushButton(&window);
    QFrame *restoreLine = new QFrame(&window);
    QLabel *doneLine = new QLabel(&window);
    QTimer *closeAfterLoad = new QTimer(&window);
    std::unique_ptr<TransferController> transfers;
    int refreshes = 0;

    Window()
    {
        for (CheckListBox *&b : pcBoxes)
            b = new CheckListBox(&window);
        doneLine->hide();
        transfers =
            std::make_unique<TransferController>(TransferControls{pcBoxes, mediumBox, storeBar, loadBar, restoreButton,
                                                                  restoreLine, doneLine, closeAfterLoad},
                                                 Services{rig.platform, rig.messages, rig.clock, rig.log}, rig.state);
        transfers->refreshPanels = [this] { ++refreshes; };
    }
    // Ticks `name` in the panel of PcPanel index `panel`, as the user would.
    void tick(int panel, const QString &name)
    {
        pcBoxes[size_t(panel)]->addItem(name);
        pcBoxes[size_t(panel)]->setChecked(pcBoxes[size_t(panel)]->count() - 1, true);
    }
};

enum { Worship, InfoScreens, Powerpoint, Media, Export, Info };

} // namespace

class TestTransferController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // After a store the window says how many of the ticked files are on the medium.
    void storedLine_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("medium");
        QTest::addColumn<bool>("two");
        QTest::addColumn<QString>("line");
        QTest::newRow("UK stick") << "UK" << 0 << true << "2 files stored on the USB stick";
        QTest::newRow("UK Dropbox one") << "UK" << 1 << false << "1 file stored in the Dropbox";
        QTest::newRow("NL stick") << "NL" << 0 << true << "2 bestanden opgeslagen op de USB stick";
        QTest::newRow("NL Dropbox one") << "NL" << 1 << false << "1 bestand opgeslagen in de Dropbox";
        QTest::newRow("DE stick one") << "DE" << 0 << false << "1 Datei auf dem USB-Stick gespeichert";
        QTest::newRow("DE Dropbox") << "DE" << 1 << true << "2 Dateien in der Dropbox gespeichert";
    }
    void storedLine()
    {
        QFETCH(QString, language);
        QFETCH(int, medium);
        QFETCH(bool, two);
        QFETCH(QString, line);
        Window w;
        w.rig.state.texts = languageTable(language)->texts;
        w.rig.state.preferredMedium = medium;
        writeFile(w.rig.data("Powerpoint/talk.pptx"), "PPT");
        writeFile(w.rig.data("Info/rooster.pdf"), "PDF");
        w.tick(Powerpoint, QStringLiteral("talk.pptx"));
        if (two)
            w.tick(Info, QStringLiteral("rooster.pdf"));
        w.transfers->SpeedButton1Click();
        QVERIFY(!w.doneLine->isHidden());
        QCOMPARE(w.doneLine->text(), line);
        QVERIFY(w.storeBar->isHidden());
    }

    // Files that could not be stored are not counted; a store that did not run says nothing,
    // and a new transfer takes the old line away.
    void storedLineCountsWhatIsOnTheMedium()
    {
        Window w;
        writeFile(w.rig.data("Powerpoint/talk.pptx"), "PPT");
        w.tick(Powerpoint, QStringLiteral("talk.pptx"));
        w.tick(Media, QStringLiteral("missing.mp4")); // gone since it was listed
        w.transfers->SpeedButton1Click();
        QCOMPARE(w.doneLine->text(), QStringLiteral("1 file stored on the USB stick"));

        w.rig.messages.fallback = MsgAnswer::Abort; // the overwrite question is declined
        w.transfers->SpeedButton1Click();
        QVERIFY(w.doneLine->isHidden());
    }

    // While one transfer copies (events run), no other starts; the window hears when it ends.
    void oneTransferAtATime()
    {
        Window w;
        writeFile(w.rig.data("Powerpoint/a.pptx"), "A");
        writeFile(w.rig.data("Powerpoint/b.pptx"), "B");
        w.tick(Powerpoint, QStringLiteral("a.pptx"));
        w.tick(Powerpoint, QStringLiteral("b.pptx"));
        QSignalSpy idle(w.transfers.get(), &TransferController::idle);
        int imports = 0;
        w.transfers->showImport = [&] { ++imports; };
        int busySeen = 0;
        bool inside = false;
        w.rig.messages.onProcessEvents = [&] {
            if (inside)
                return;
            inside = true;
            busySeen += w.transfers->busy() ? 1 : 0;
            const int questions = int(w.rig.messages.shown.size());
            w.transfers->SpeedButton1Click();
            w.transfers->SpeedButton2Click();
            w.transfers->DelLDDirsClick();
            w.transfers->RestoreBackupClick();
            w.transfers->ImportFromOtherUserClick();
            QCOMPARE(int(w.rig.messages.shown.size()), questions); // nothing asked, nothing started
            QCOMPARE(idle.count(), 0);
            inside = false;
        };
        w.transfers->SpeedButton1Click();
        QVERIFY(busySeen >= 2);
        QCOMPARE(imports, 0);
        QCOMPARE(idle.count(), 1);
        QVERIFY(!w.transfers->busy());
        QCOMPARE(filesIn(w.rig.transfer()), (QStringList{"Carrivane.INI", "a.pptx", "b.pptx"}));

        w.rig.messages.onProcessEvents = nullptr;
        w.transfers->ImportFromOtherUserClick();
        QCOMPARE(imports, 1);
    }
};

QTEST_MAIN(TestTransferController)
#include "tst_transfercontroller.moc"
