#include "transfer/TransferRig.h"

#include "platform/FileOps.h"
#include "transfer/OpenDocuments.h"
#include "transfer/ui/OpenDocumentsController.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace carrivane;
using namespace carrivane::test;

namespace {

// The command with the list beside the calendar and the new worship list button.
struct Window {
    Rig rig{QStringLiteral("church/LumedraData")};
    QWidget window;
    QListWidget *list = new QListWidget(&window);
    QPushButton *newWorshipList = new QPushButton(&window);
    QTimer *blink = new QTimer(&window);
    QString shown = rig.tree.mkdir(QStringLiteral("Dropbox/Coming Sundays/2013-06-16"));
    std::unique_ptr<OpenDocumentsController> openDocs;

    Window()
    {
        rig.state.cleanupRecent = true;
        newWorshipList->setEnabled(false);
        openDocs = std::make_unique<OpenDocumentsController>(OpenDocumentsControls{list, newWorshipList, blink},
                                                             Services{rig.platform, rig.messages, rig.clock, rig.log},
                                                             rig.state);
        openDocs->shownFolder = [this] { return shown; };
    }
    void put(const QString &name)
    {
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
        QSignalSpy idle(w.openDocs.get(), &OpenDocumentsController::idle);

        w.openDocs->OpenDoc1Click();

        QVERIFY(files::isFile(w.rig.data("info/orde.docx")));
        QCOMPARE(idle.count(), 1);
        QVERIFY(!w.rig.state.transferBusy);
        QVERIFY(w.newWorshipList->isEnabled());
        QVERIFY(w.blink->isActive());
        QCOMPARE(w.blink->interval(), 500);
        const bool bold = w.newWorshipList->font().bold();
        w.openDocs->NewWSLTimerTimer();
        QCOMPARE(w.newWorshipList->font().bold(), !bold);
        w.openDocs->NewWSLTimerTimer();
        QCOMPARE(w.newWorshipList->font().bold(), bold);
        w.newWorshipList->click();
        QVERIFY(!w.blink->isActive());
    }

    void emptyFolderStillInvites()
    {
        Window w;
        w.list->addItem("  Folder: 1e dienst");
        w.openDocs->OpenDoc1Click();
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
        w.rig.state.transferBusy = true;
        w.openDocs->OpenDoc1Click();
        QVERIFY(w.rig.messages.shown.isEmpty());
        QVERIFY(!files::exists(w.rig.data("info/orde.docx")));
        QVERIFY(!w.newWorshipList->isEnabled());
        QVERIFY(w.rig.state.transferBusy);
    }

    // The list is read after the cleanup question, whose refresh may have refilled it.
    void listReadAfterTheCleanup()
    {
        Window w;
        w.rig.state.cleanupRecent = false;
        w.rig.messages.answerFor = [](const QString &) { return MsgAnswer::Yes; };
        w.openDocs->refreshAll = [&] { w.put("notes.txt"); };
        w.openDocs->OpenDoc1Click();
        QVERIFY(files::isFile(w.rig.data("info/notes.txt")));
    }
};

QTEST_MAIN(TestOpenDocumentsController)
#include "tst_opendocumentscontroller.moc"
