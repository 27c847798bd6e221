/*
 * Tests the command that copies the documents of the shown service folder into the data folder and
 * then invites the user to the new worship list. Four of the five tests that copy or refuse use
 * the small Window below and call openDocuments directly; one presses the button of a complete
 * TForm1. The checks follow straight after the call, so they count on the command being finished
 * when it returns. They look at the copied files, the messages, the running operation, and the
 * button with its blink timer.
 */
#include "transfer/TransferRig.h"

#include "app/ui/TForm1.h"
#include "panels/ui/ServiceDateController.h"
#include "widgets/ListBox.h"
#include "widgets/RadioGroup.h"

#include "platform/FileOps.h"
#include "support/Controls.h"
#include "support/ScriptedDialogs.h"
#include "transfer/OpenDocuments.h"
#include "transfer/ui/OpenDocumentsController.h"
#include "widgets/OperationMode.h"
#include "widgets/ShownServiceDate.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace carrivane;
using namespace carrivane::test;

namespace {

// The service date the window shows: the folder of a Sunday.
struct ShownSunday final : ShownServiceDate {
    explicit ShownSunday(const QString &f) : folder(f) {}
    // Read again at each call of shownFolder, so a test can change what the window shows while a
    // command is running.
    QString folder;
    QString dateLabel() const override { return {}; }
    QString selectedServiceFolder() const override { return {}; }
    QString shownFolder() const override { return folder; }
};

// The command with the list beside the calendar and the new worship list button.
struct Window {
    // The order of the members matters. The later ones are built from rig and window, and openDocs
    // comes last so that it is destroyed before the operations, the date and the rig it was given.
    Rig rig{QStringLiteral("church/LumedraData")};
    QWidget window;
    QListWidget *list = new QListWidget(&window);
    QPushButton *newWorshipList = new QPushButton(&window);
    QTimer *blink = new QTimer(&window);
    ShownSunday sunday{rig.tree.mkdir(QStringLiteral("Dropbox/Coming Sundays/2013-06-16"))};
    // Another name for sunday.folder: assigning to it changes what the controller is told is
    // shown.
    QString &shown = sunday.folder;
    OperationMode operations;
    std::unique_ptr<OpenDocumentsController> openDocs;

    Window()
    {
        // With a recent cleanup the command does not bring up the cleanup first. The tests that
        // want it set this back to false.
        rig.state.cleanupRecent = true;
        // Starts disabled, so that an enabled button afterwards can only come from the command.
        newWorshipList->setEnabled(false);
        openDocs = std::make_unique<OpenDocumentsController>(OpenDocumentsControls{list, newWorshipList, blink},
                                                             Services{rig.platform, rig.messages, rig.clock, rig.log},
                                                             rig.state, operations, sunday);
    }
    void put(const QString &name)
    {
        // The file and its row are made together, in the folder shown at this moment, so call this
        // before changing the shown folder.
        writeFile(paths::join(shown, name), "content");
        list->addItem(name);
    }
};

} // namespace

class TestOpenDocumentsController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Afterwards the new worship list button is offered, blinking until it is pressed.
    void invitesTheNewWorshipList()
    {
        Window w;
        w.put("orde.docx");
        QSignalSpy idle(&w.operations, &OperationMode::ended);

        w.openDocs->openDocuments();

        QVERIFY(files::isFile(w.rig.data("info/orde.docx")));
        QCOMPARE(idle.count(), 1);
        QVERIFY(!w.operations.running());
        QVERIFY(w.newWorshipList->isEnabled());
        QVERIFY(w.blink->isActive());
        QCOMPARE(w.blink->interval(), 500);
        // The weight is read first because the test does not care with which one the blinking
        // starts. Calling blink by hand saves waiting 500 ms for the timer: one call flips the
        // weight, the second puts it back.
        const bool bold = w.newWorshipList->font().bold();
        w.openDocs->blink();
        QCOMPARE(w.newWorshipList->font().bold(), !bold);
        w.openDocs->blink();
        QCOMPARE(w.newWorshipList->font().bold(), bold);
        w.newWorshipList->click();
        QVERIFY(!w.blink->isActive());
    }

    void emptyFolderStillInvites()
    {
        Window w;
        // A row for a subfolder, not for a document, and no file is written either, so there is
        // nothing to copy. Both messages are expected, in this order, and the invitation still
        // follows.
        w.list->addItem("  Folder: 1e dienst");
        w.openDocs->openDocuments();
        QCOMPARE(w.rig.messages.texts(),
                 (QStringList{w.rig.state.texts.noDocumentsToView, OpenDocuments::nothingLooseText()}));
        QVERIFY(w.newWorshipList->isEnabled());
        QVERIFY(w.blink->isActive());
    }

    // A store, load or an earlier click still copying: this click does nothing.
    void notWhileAnotherTransferRuns()
    {
        Window w;
        w.put("orde.docx");
        // The scope needs a name: a temporary would end the operation before the click. Load must
        // still be the current kind afterwards, so the refused click may not replace it.
        const OperationMode::Scope running = w.operations.begin(OperationMode::Kind::Load);
        w.openDocs->openDocuments();
        QVERIFY(w.rig.messages.shown.isEmpty());
        QVERIFY(!files::exists(w.rig.data("info/orde.docx")));
        QVERIFY(!w.newWorshipList->isEnabled());
        QCOMPARE(w.operations.current(), OperationMode::Kind::Load);
    }

    // The command is for the folder shown when the button was pressed, whatever the cleanup's
    // refresh shows afterwards.
    void folderOfThePress()
    {
        Window w;
        w.put("orde.docx");
        w.rig.state.cleanupRecent = false;
        w.rig.messages.answerFor = [](const QString &) { return MsgAnswer::Yes; };
        // A copy, since w.shown is changed below and the log line has to name the folder as it was
        // at the press.
        const QString serviceFolder = w.shown;
        // Plays the main window's refresh in the middle of the command: both the shown folder and
        // the rows are different once the cleanup is done.
        QObject::connect(w.openDocs.get(), &OpenDocumentsController::cleanedUp, [&] {
            w.shown = QFileInfo(serviceFolder).path();
            w.list->clear();
            w.list->addItem("  Folder: 1e dienst");
        });
        w.openDocs->openDocuments();
        QVERIFY(files::isFile(w.rig.data("info/orde.docx")));
        QVERIFY(w.rig.logLines().contains("Loaded documents from the Dropbox (" + serviceFolder + ")"));
    }

    // Sunday morning on the projection PC: the cleanup is due and accepted, and its refresh
    // (the main window's own) takes the calendar back to the date folder. The material of
    // the service folder that was open is still what is copied.
    void fromAServiceFolderAfterTheCleanup()
    {
        Rig rig(QStringLiteral("church/LumedraData"));
        const QString service = rig.tree.mkdir(QStringLiteral("Dropbox/Coming Sundays/2013-12-22/First Service"));
        writeFile(paths::join(service, "orde.docx"), "order of service");
        writeFile(paths::join(service, "slides.pptx"), "slides");
        // Left over from an earlier service. Finding it in Powerpoint/Old below proves that the
        // cleanup really ran before the copying.
        writeFile(rig.data("Powerpoint/last week.pptx"), "last week");
        ScriptedDialogs dialogs;
        TForm1 f(Services{rig.platform, rig.messages, rig.clock, rig.log}, dialogs);
        RunState &st = f.state();
        st.dataFolder = paths::withTrailingSeparator(rig.state.dataFolder);
        st.dropboxFolder = paths::withTrailingSeparator(rig.state.dropboxFolder);
        st.dropboxFolderDefined = true;
        st.dropboxRunning = true;
        st.memberName = QStringLiteral("Anna");
        st.cleanupRecent = false;
        f.TaalSelect(QStringLiteral("UK"));
        control<RadioGroup>(f, "RadioGroup3")->click(1);
        // The Wednesday 2013-12-18 leads to the folder of Sunday 2013-12-22, whose subfolder First
        // Service then is the first row.
        f.ZoekZondag(0, QStringLiteral("2013-12-18"));
        QCOMPARE(control<ListBox>(f, "ZondagListbox")->item(0)->text(), QStringLiteral("  Folder: First Service"));
        control<ListBox>(f, "ZondagListbox")->setCurrentRow(0);
        f.ZondagListboxClick();
        // Makes sure the service folder is open before the press; otherwise the rest would not
        // test the return to the date folder.
        QCOMPARE(paths::withoutTrailingSeparator(f.serviceDates().shownFolder()),
                 paths::withoutTrailingSeparator(service));
        rig.messages.answerFor = [&](const QString &text) {
            return text == st.texts.cleanUpFirst ? MsgAnswer::Yes : MsgAnswer::OK;
        };

        control<QPushButton>(f, "OpenDoc1")->click();

        QVERIFY(rig.messages.texts().contains(st.texts.cleanUpFirst));
        QVERIFY(files::isFile(rig.data("Powerpoint/Old/last week.pptx")));
        QCOMPARE(readFile(rig.data("info/orde.docx")), QByteArray("order of service"));
        QCOMPARE(readFile(rig.data("Powerpoint/slides.pptx")), QByteArray("slides"));
        QVERIFY(!rig.messages.texts().contains(st.texts.noDocumentsToView));
        QCOMPARE(rig.platform.opened.size(), 1);
        QVERIFY(control<QPushButton>(f, "StartNewWSL")->isEnabled());
    }

    // Waiting for the Dropbox: nothing copied, no invitation.
    void waitingForTheDropbox()
    {
        Window w;
        w.put("orde.docx");
        w.rig.platform.defaultDropboxStatus = {true, 4, {}};
        w.rig.messages.fallback = MsgAnswer::No;
        QSignalSpy idle(&w.operations, &OperationMode::ended);
        // The status set above makes the command ask before it copies, and the answer is No. The
        // operation has been started by then, so ended must still come once and nothing may be
        // left running.
        w.openDocs->openDocuments();
        QCOMPARE(w.rig.messages.shown.size(), 1);
        QVERIFY(!files::exists(w.rig.data("info/orde.docx")));
        QVERIFY(!w.newWorshipList->isEnabled());
        QVERIFY(!w.blink->isActive());
        QVERIFY(!w.operations.running());
        QCOMPARE(idle.count(), 1);
    }
};

QTEST_MAIN(TestOpenDocumentsController)
#include "tst_opendocumentscontroller.moc"
