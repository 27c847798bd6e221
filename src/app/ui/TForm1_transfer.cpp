/*
 * Starts the store, load, cleanup and restore actions from the main window. Each handler first
 * enters a TransferBusy guard on the shared flag and gives up if that fails, then builds a context
 * from the window's services and runs the transfer. WindowView carries progress, panel refreshes
 * and the restore button back to the window.
 */
#include "app/ui/TForm1.h"

#include "app/ui/widgets/CheckListBox.h"
#include "transfer/Cleanup.h"
#include "transfer/Load.h"
#include "transfer/Restore.h"
#include "transfer/Store.h"
#include "transfer/ui/TForm7.h"

#include <QFrame>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace carrivane {

namespace {

TransferContext contextOf(TForm1 &form)
{
    const Services &s = form.services();
    return {form.state(), s.platform, s.messages, s.clock, s.log};
}

// Maps the transfer's progress onto one of the window's bars. The bar counts files; it is
// scaled so that it also moves while one large file is copied.
class WindowView final : public TransferView {
public:
    WindowView(TForm1 &form, QProgressBar *bar) : m_form(form), m_bar(bar) {}

    void progressStart(int minimum, int maximum) override
    {
        m_min = minimum;
        // The larger of the two values is used, so a maximum below the minimum still gives a valid
        // range.
        m_bar->setRange(minimum * kScale, std::max(minimum, maximum) * kScale);
        m_bar->setValue(minimum * kScale);
        m_bar->show();
    }
    void progressPosition(int steps, qint64 done, qint64 total) override
    {
        // With a range of 0 to 4 files, 1 step done and 50 of 200 bytes copied, the bar stands at
        // 1000 + 50 * 1000 / 200 = 1250 of 4000. Once done reaches total no part is added, and the
        // file counts through the steps instead.
        qint64 v = qint64(m_min + steps) * kScale;
        if (total > 0 && done < total)
            v += done * kScale / total;
        m_bar->setValue(int(std::min<qint64>(v, m_bar->maximum())));
    }
    void progressEnd() override { m_bar->hide(); }
    void refreshPanels() override { m_form.RefreshFileInfo(); }
    void showRestoreButton() override
    {
        m_form.RestoreBackup->show();
        m_form.Panel5->show();
    }

private:
    static constexpr int kScale = 1000;
    TForm1 &m_form;
    QProgressBar *m_bar;
    int m_min = 0;
};

} // namespace

void TForm1::SpeedButton1Click()
{
    TransferBusy busy(m_state.transferBusy);
    if (!busy.entered())
        return;
    // The ticked names are copied before the run, because a refresh through the view refills these
    // boxes.
    StoreSelection sel;
    sel.worshipLists = WorshipChecklistbox->checkedTexts();
    sel.infoscreens = InfoScreensCheckListBox->checkedTexts();
    sel.powerpoints = PowerpointCheckListBox->checkedTexts();
    sel.exported = ExportCheckListBox->checkedTexts();
    sel.media = MediaCheckListBox->checkedTexts();
    sel.documents = InfoCheckListBox->checkedTexts();
    WindowView view(*this, ProgressBar1);
    TransferStore(contextOf(*this), &view).run(sel);
}

void TForm1::SpeedButton2Click()
{
    TransferBusy busy(m_state.transferBusy);
    if (!busy.entered())
        return;
    // Calls the question directly and not DelLDDirsClick, which would try to enter the guard
    // already held here. The answer is not used: the load goes on either way.
    if (!m_state.cleanupRecent)
        AskCleanupBeforeLoad();
    // Read after the question: a cleanup refreshes the medium panel.
    MediumItems panel;
    for (int i = 0; i < CheckListBox2->count(); ++i) {
        panel.items << CheckListBox2->itemText(i);
        panel.ticked << CheckListBox2->checked(i);
    }
    WindowView view(*this, ProgressBar2);
    // The timer starts only after a completed load; any other outcome leaves it alone.
    if (TransferLoad(contextOf(*this), &view).run(panel) == TransferLoad::Outcome::Loaded) {
        CloseLDTimer->setInterval(1000);
        CloseLDTimer->start();
    }
}

void TForm1::DelLDDirsClick()
{
    TransferBusy busy(m_state.transferBusy);
    if (busy.entered())
        AskCleanupBeforeLoad();
}

void TForm1::CleanupLDdirs1Click() { DelLDDirsClick(); }

// Takes no busy guard itself, so callers must hold one. The callback rebuilds the medium side and
// the panels through SpeedButton3Click.
bool TForm1::AskCleanupBeforeLoad()
{
    TransferContext ctx = contextOf(*this);
    return askCleanup(ctx, [this] { SpeedButton3Click(); });
}

void TForm1::RestoreBackupClick()
{
    TransferBusy busy(m_state.transferBusy);
    if (!busy.entered())
        return;
    TransferContext ctx = contextOf(*this);
    WindowView view(*this, ProgressBar1);
    // The button goes away only on success, so a failed restore can be tried again.
    if (restoreBackup(ctx, &view)) {
        RestoreBackup->hide();
        Panel5->hide();
    }
}

void TForm1::ImportFromOtherUserClick()
{
    // Only reads the flag: the dialog stays closed during a transfer, but opening it does not mark
    // one as running.
    if (m_dialogs.importMember && !m_state.transferBusy)
        showModal(m_dialogs.importMember);
}

void TForm1::Importfromteammember1Click() { ImportFromOtherUserClick(); }

} // namespace carrivane
