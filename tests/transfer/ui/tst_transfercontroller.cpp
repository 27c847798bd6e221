/*
 * Tests storing ticked files in the transfer folder and loading them from it, through the
 * controller's click handlers. Window supplies the controls, and each test writes files in the
 * rig's data or transfer folder, ticks their names and calls SpeedButton1Click to store or
 * SpeedButton2Click to load. A call may stop in the modal dialog of the set check, so a
 * SetCheckAnswerer has to be polling before it. Afterwards the tests compare the files in the
 * transfer folder, the ticks, the messages and the line that says what was stored.
 */
#include "transfer/TransferRig.h"

#include "transfer/ui/SetCheckDialog.h"
#include "transfer/ui/TransferController.h"
#include "widgets/CheckListBox.h"

#include <QApplication>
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
    // First member, so destroyed last: the controller is built with the rig's services and state
    // and goes before it.
    Rig rig;
    QWidget window;
    // Indexed by the panel numbers of the enum below. The constructor must fill it before the
    // pointers are copied into TransferControls.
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
        // Hidden at the start, so that a visible line afterwards shows that the store brought it
        // up.
        doneLine->hide();
        transfers =
            std::make_unique<TransferController>(TransferControls{pcBoxes, mediumBox, storeBar, loadBar, restoreButton,
                                                                  restoreLine, doneLine, closeAfterLoad},
                                                 Services{rig.platform, rig.messages, rig.clock, rig.log}, rig.state);
        // Only counts. The panels are not read again from the disk, so the rows and ticks a test
        // has set stay unless the controller changes them itself. The lambda holds this, so a
        // Window must stay where it was built.
        transfers->refreshPanels = [this] { ++refreshes; };
    }
    // Ticks `name` in the panel of PcPanel index `panel`, as the user would.
    void tick(int panel, const QString &name)
    {
        // The new row has to be the last one, as it is in an unsorted box: with Collecte.ldi and
        // Oud.ldi already there, Welkom.ldi gets row 2, and count() - 1 ticks that row.
        pcBoxes[size_t(panel)]->addItem(name);
        pcBoxes[size_t(panel)]->setChecked(pcBoxes[size_t(panel)]->count() - 1, true);
    }
};

// Indexes into pcBoxes, from Worship as 0 to Info as 5. The panel decides in which data folder a
// ticked name is looked for, so the order must stay that of the controller's panels.
enum { Worship, InfoScreens, Powerpoint, Media, Export, Info };

// Presses a button of the set check's dialog when it comes up, and keeps what it listed.
struct SetCheckAnswerer {
    // The object name of the button, not its caption, so the tests work in every language. The
    // dialog must have a button with this name.
    QString button;
    // One entry for each dialog met; it stays empty when the set check asked nothing.
    QStringList listed;
    bool tickOffered = false;
    // Runs while the dialog is still open, before the button is pressed.
    std::function<void()> onShown;
    QTimer poll;

    explicit SetCheckAnswerer(const QString &b) : button(b)
    {
        // The call that opens the dialog does not return until it is closed, so the answer has to
        // come from a timer that runs in the dialog's own event loop.
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            // Without a modal window, or with one of another type, this does nothing and the next
            // timeout looks again.
            auto *d = qobject_cast<SetCheckDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            listed << d->listText();
            // isVisibleTo tells whether the button would show when the dialog does, so a button
            // that exists but is hidden counts as not offered.
            const auto *tick = d->findChild<QPushButton *>(QStringLiteral("tickAndGoOn"));
            tickOffered = tick && tick->isVisibleTo(d);
            if (onShown)
                onShown();
            d->findChild<QPushButton *>(button)->click();
        });
        // Polls from the moment it is built, so create it before the click that may bring up the
        // dialog.
        poll.start();
    }
};

QByteArray listReferring(const QString &dataFolder, const QStringList &relative)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Lumedra><ListItem><ListHeader/>";
    // The titles hold full paths: Media\intro.mp4 is written with the data folder in front of it,
    // which is how the check can tell files inside that folder from files outside.
    for (const QString &r : relative)
        out += "<Item><ItemID>I1</ItemID><Title1>" + (paths::withTrailingSeparator(dataFolder) + r).toUtf8()
               + "</Title1></Item>";
    return out + "</ListItem></Lumedra>\r\n";
}

// The background goes into the XML as it is, so the caller has to escape it: an ampersand in a
// name must already be written as an entity.
QByteArray screenWith(const QByteArray &background)
{
    return "<Lumedra><Item>\r\n<FormatData>61=" + background
           + "&gt;62=2&gt;</FormatData>\r\n<Image/></Item></Lumedra>\r\n";
}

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
        // Medium 0 gives the wording for the stick and 1 that for the Dropbox. The rows with one
        // file need the singular, those with two the plural.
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
        // The controller already exists here, so the row passes only if the controller takes the
        // language and the medium from the state at the time of the store.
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

    // The line counts the ticked files that this store put in the transfer folder: not a file
    // that is gone, not a lock file, not a name Windows cannot hold; but a file whose backup
    // copy failed, or whose picture is missing, is on the medium. A store that did not run
    // says nothing, and a new transfer takes the old line away.
    void storedLineCountsWhatIsOnTheMedium()
    {
        Window w;
        w.rig.platform.trashWorks = false; // the backup folder of the last store stays
        // This makes rooster.pdf a folder inside the backup folder, so the backup copy of the file
        // with that name cannot be written. The copy in the transfer folder is not affected.
        writeFile(w.rig.backup("rooster.pdf/in the way"), "a folder where the backup copy goes");
        writeFile(w.rig.data("Powerpoint/talk.pptx"), "PPT");
        writeFile(w.rig.data("Info/rooster.pdf"), "PDF");
        writeFile(w.rig.data("Info/~$rooster.docx"), "LOCK");
        writeFile(w.rig.data("Media/a:b.mp4"), "MP4");
        // The picture named here is never written, so the set check comes up and needs the
        // answerer below.
        writeFile(w.rig.data("InfoScreens/Welkom.ldi"), screenWith(".\\Images\\Scenery\\weg.jpg"));
        w.tick(Powerpoint, QStringLiteral("talk.pptx"));
        w.tick(InfoScreens, QStringLiteral("Welkom.ldi"));
        w.tick(Media, QStringLiteral("missing.mp4")); // gone since it was listed
        w.tick(Media, QStringLiteral("a:b.mp4"));
        w.tick(Info, QStringLiteral("rooster.pdf"));
        w.tick(Info, QStringLiteral("~$rooster.docx"));
        SetCheckAnswerer answerer(QStringLiteral("storeAsItIs"));
        w.transfers->SpeedButton1Click();
        const QString failures = w.rig.messages.shown.last().text;
        QVERIFY2(failures.contains("rooster.pdf (backup)") && failures.contains("weg.jpg"), qPrintable(failures));
        // Four files, of which three are counted: Carrivane.INI belongs to the store itself and
        // was not ticked.
        QCOMPARE(filesIn(w.rig.transfer()), (QStringList{"Carrivane.INI", "Welkom.ldi", "rooster.pdf", "talk.pptx"}));
        // Six names were ticked. The missing video, the name with the colon and the lock file drop
        // out, which leaves talk.pptx, Welkom.ldi and rooster.pdf.
        QCOMPARE(w.doneLine->text(), QStringLiteral("3 files stored on the USB stick"));

        // The files of the first store are still in the transfer folder, so the second one asks
        // first. Declining must also remove the line of the first store.
        w.rig.messages.fallback = MsgAnswer::Abort; // the overwrite question is declined
        w.transfers->SpeedButton1Click();
        QVERIFY(w.doneLine->isHidden());
    }

    // A list whose infoscreen and video are not ticked, beside one whose background is not on
    // this PC: one question, and its answer decides what the store carries.
    void storeAsksForWhatIsMissing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("ticked"); // after the question
        QTest::addColumn<QStringList>("stored"); // in the transfer folder
        // Only what the list refers to gets ticked: Oud.ldi stays as it was. The missing picture
        // cannot be supplied, and the store goes on without it.
        QTest::newRow("tick and go on") << "tickAndGoOn"
                                        << QStringList{"Dienst.ldw", "Collecte.ldi", "Welkom.ldi", "intro.mp4"}
                                        << QStringList{"Carrivane.INI", "Collecte.ldi", "Dienst.ldw", "Welkom.ldi",
                                                       "intro.mp4"};
        QTest::newRow("store as it is") << "storeAsItIs" << QStringList{"Dienst.ldw", "Welkom.ldi"}
                                        << QStringList{"Carrivane.INI", "Dienst.ldw", "Welkom.ldi"};
        QTest::newRow("cancel") << "cancel" << QStringList{"Dienst.ldw", "Welkom.ldi"} << QStringList();
    }
    void storeAsksForWhatIsMissing()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, ticked);
        QFETCH(QStringList, stored);
        Window w;
        const QString data = w.rig.state.dataFolder;
        // Refers to three files, of which only Welkom.ldi gets a tick below; the other two are on
        // this PC and can be offered.
        writeFile(w.rig.data("Admin/WorshipLists/Dienst.ldw"),
                  listReferring(data, {"InfoScreens\\Welkom.ldi", "InfoScreens\\Collecte.ldi", "Media\\intro.mp4"}));
        writeFile(w.rig.data("InfoScreens/Welkom.ldi"), screenWith(".\\Images\\Scenery\\kerk.jpg"));
        writeFile(w.rig.data("InfoScreens/Collecte.ldi"), screenWith(""));
        writeFile(w.rig.data("InfoScreens/Oud.ldi"), screenWith(""));
        writeFile(w.rig.data("Media/intro.mp4"), "MP4");
        w.tick(Worship, QStringLiteral("Dienst.ldw"));
        w.pcBoxes[InfoScreens]->addItems({QStringLiteral("Collecte.ldi"), QStringLiteral("Oud.ldi")});
        w.tick(InfoScreens, QStringLiteral("Welkom.ldi"));
        w.pcBoxes[Media]->addItem(QStringLiteral("intro.mp4"));

        SetCheckAnswerer answerer(button);
        w.transfers->SpeedButton1Click();
        // A single text: the needs of one file stand on successive lines, and an empty line
        // separates them from those of the next file.
        QCOMPARE(answerer.listed, (QStringList{"Dienst.ldw needs Collecte.ldi (not ticked)\n"
                                               "Dienst.ldw needs intro.mp4 (not ticked)\n\n"
                                               "Welkom.ldi needs Images\\Scenery\\kerk.jpg (not found on this PC)"}));
        QVERIFY(answerer.tickOffered);
        QStringList nowTicked;
        // Collects panel by panel and row by row, which is why the expected ticks run from the
        // worship list through the infoscreens to the video.
        for (CheckListBox *b : w.pcBoxes)
            nowTicked << b->checkedTexts();
        QCOMPARE(nowTicked, ticked);
        QCOMPARE(filesIn(w.rig.transfer()), stored);
        // Compares two yes-or-no values: there are messages exactly when something was stored.
        QCOMPARE(w.rig.messages.shown.isEmpty(), stored.isEmpty()); // a cancel asks nothing more
        QCOMPARE(w.transfers->busy(), false);
    }

    // A background named with "&" (written "&amp;" in the file): the check and the store read
    // the same name, so the picture the check counts on is the one the store carries.
    void backgroundWithAmpersandTravels()
    {
        Window w;
        const QByteArray kerst = ".\\Images\\Scenery\\Kerst &amp; Nieuwjaar.jpg";
        // The list gets the same background in its own header as the infoscreen it refers to, so
        // the picture is needed from two sides.
        writeFile(w.rig.data("Admin/WorshipLists/Dienst.ldw"),
                  listReferring(w.rig.state.dataFolder, {"InfoScreens\\Welkom.ldi"})
                      .replace("<ListHeader/>", "<ListHeader><FormatData>61=" + kerst
                                                    + "&gt;62=2&gt;</FormatData>"
                                                      "</ListHeader>"));
        writeFile(w.rig.data("InfoScreens/Welkom.ldi"), screenWith(kerst));
        writeFile(w.rig.data("Images/Scenery/Kerst & Nieuwjaar.jpg"), "KERST");
        w.tick(Worship, QStringLiteral("Dienst.ldw"));
        w.pcBoxes[InfoScreens]->addItem(QStringLiteral("Welkom.ldi"));
        SetCheckAnswerer answerer(QStringLiteral("tickAndGoOn"));
        w.transfers->SpeedButton1Click();
        // The picture is reported under the list because the infoscreen is not ticked yet. Ticking
        // Welkom.ldi solves both lines, since the store carries the background of a ticked
        // infoscreen.
        QCOMPARE(answerer.listed,
                 QStringList{"Dienst.ldw needs Images\\Scenery\\Kerst & Nieuwjaar.jpg (not carried by the store)\n"
                             "Dienst.ldw needs Welkom.ldi (not ticked)"});
        QCOMPARE(filesIn(w.rig.transfer()),
                 (QStringList{"Carrivane.INI", "Dienst.ldw", "Kerst & Nieuwjaar.jpg", "Welkom.ldi"}));
        QCOMPARE(readFile(w.rig.backup("Kerst & Nieuwjaar.jpg")), QByteArray("KERST"));
        // The picture lies in the transfer folder under its bare name; the INI keeps the path
        // below the data folder where it belongs.
        QCOMPARE(w.rig.transferIni().readString("Kerst & Nieuwjaar.jpg", "Kerst & Nieuwjaar.jpg"),
                 QStringLiteral("Images\\Scenery\\Kerst & Nieuwjaar.jpg"));
        // Only the list and the infoscreen were ticked. The picture came along with the infoscreen
        // and is not counted.
        QCOMPARE(w.doneLine->text(), QStringLiteral("2 files stored on the USB stick"));

        // Once ticked, the set is complete: no question.
        SetCheckAnswerer again(QStringLiteral("cancel"));
        w.transfers->SpeedButton1Click();
        QVERIFY(again.listed.isEmpty());
        for (const auto &m : std::as_const(w.rig.messages.shown))
            QVERIFY2(!m.text.startsWith(w.rig.state.texts.notStored), qPrintable(m.text));
        QVERIFY(filesIn(w.rig.transfer()).contains("Kerst & Nieuwjaar.jpg"));
    }

    // A complete set, or one that only refers outside the data folder, is stored without the question.
    void completeSetStoredWithoutQuestion()
    {
        Window w;
        const QString data = w.rig.state.dataFolder;
        // Adds a second item with a path on another drive, outside the data folder. It must show
        // up in the log but may not lead to a question.
        writeFile(w.rig.data("Admin/WorshipLists/Dienst.ldw"),
                  listReferring(data, {"InfoScreens\\Welkom.ldi"})
                      .replace("</ListItem>", "<Item><Title1>D:\\Video\\a.mp4</Title1></Item></ListItem>"));
        writeFile(w.rig.data("InfoScreens/Welkom.ldi"), screenWith(".\\Images\\Scenery\\kerk.jpg"));
        writeFile(w.rig.data("Images/Scenery/kerk.jpg"), "JPEG");
        w.tick(Worship, QStringLiteral("Dienst.ldw"));
        w.tick(InfoScreens, QStringLiteral("Welkom.ldi"));
        // If the dialog did come up, it would be cancelled, and the list of stored files would
        // fail as well.
        SetCheckAnswerer answerer(QStringLiteral("cancel"));
        w.transfers->SpeedButton1Click();
        QVERIFY(answerer.listed.isEmpty());
        QCOMPARE(filesIn(w.rig.transfer()), (QStringList{"Carrivane.INI", "Dienst.ldw", "Welkom.ldi", "kerk.jpg"}));
        QVERIFY(w.rig.logLines().contains("  Dienst.ldw needs D:\\Video\\a.mp4 (outside the data folder)"));
    }

    // After the move the team hears what the loaded lists still miss here, before the
    // presentation program is started.
    void loadReportsWhatIsStillMissing()
    {
        Window w;
        w.rig.state.cleanupRecent = true;
        w.rig.state.texts = languageTable(QStringLiteral("NL"))->texts;
        const QString data = w.rig.state.dataFolder;
        // The list arrives alone and refers to two infoscreens. Welkom.ldi is already on this PC,
        // so only Collecte.ldi may be reported.
        writeFile(w.rig.transfer("Dienst.ldw"),
                  listReferring(data, {"InfoScreens\\Welkom.ldi", "InfoScreens\\Collecte.ldi"}));
        writeFile(w.rig.data("InfoScreens/Welkom.ldi"), screenWith(""));
        w.mediumBox->addItem(QStringLiteral("Dienst.ldw"));
        w.mediumBox->setChecked(0, true);
        bool timerRanBeforeReport = false;
        SetCheckAnswerer answerer(QStringLiteral("ok"));
        // Looks at the timer while the report is still open; after the load it would be too late
        // to see which came first.
        answerer.onShown = [&] { timerRanBeforeReport = w.closeAfterLoad->isActive(); };
        w.transfers->SpeedButton2Click();
        QCOMPARE(answerer.listed, QStringList{"Dienst.ldw heeft Collecte.ldi nodig (niet gevonden op deze PC)"});
        QVERIFY(!answerer.tickOffered);
        QVERIFY(!timerRanBeforeReport);
        QVERIFY(w.closeAfterLoad->isActive());
        QVERIFY(QFileInfo::exists(w.rig.data("Admin/WorshipLists/Dienst.ldw")));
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
        // The clicks below may process events themselves and so enter this hook again; the flag
        // stops that from going round without end.
        bool inside = false;
        w.rig.messages.onProcessEvents = [&] {
            if (inside)
                return;
            inside = true;
            // Counts the passes during which the transfer reports itself busy. With two files to
            // store, at least two are expected.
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
        // One signal for the one transfer that ran; the refused clicks may not add their own.
        QCOMPARE(idle.count(), 1);
        QVERIFY(!w.transfers->busy());
        QCOMPARE(filesIn(w.rig.transfer()), (QStringList{"Carrivane.INI", "a.pptx", "b.pptx"}));

        w.rig.messages.onProcessEvents = nullptr;
        // The same click now works, which shows that it was refused above because a transfer was
        // running.
        w.transfers->ImportFromOtherUserClick();
        QCOMPARE(imports, 1);
    }
};

QTEST_MAIN(TestTransferController)
#include "tst_transfercontroller.moc"
