/*
 * Connects the window's transfer buttons to the store, load, cleanup and restore logic. These four
 * clicks take a Busy first and give up if it was not entered; it is released on every way out, and
 * the idle signal follows. View carries the progress and the refreshes back to the controls, while
 * the ticked rows are read from the panels just before they are needed.
 */
#include "transfer/ui/TransferController.h"

#include "core/RunState.h"
#include "transfer/Cleanup.h"
#include "transfer/Load.h"
#include "transfer/Restore.h"
#include "transfer/Store.h"
#include "transfer/ui/SetCheckQuestion.h"
#include "widgets/CheckListBox.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <optional>

namespace carrivane {

namespace {

// PcPanel order of the panels.
enum Panel { Worship, InfoScreens, Powerpoint, Media, Export, Info };

} // namespace

// Maps the transfer's progress onto one of the window's bars. The bar counts files; it is
// scaled so that it also moves while one large file is copied.
class TransferController::View final : public TransferView {
public:
    View(TransferController &owner, QProgressBar *bar) : m_owner(owner), m_bar(bar) {}

    void progressStart(int minimum, int maximum) override
    {
        m_min = minimum;
        // Each file takes 1000 units, so 0 to 5 files become a range of 0 to 5000. The larger of
        // the two limits is used so that a maximum below the minimum gives an empty range, not a
        // reversed one.
        m_bar->setRange(minimum * kScale, std::max(minimum, maximum) * kScale);
        m_bar->setValue(minimum * kScale);
        m_bar->show();
    }
    void progressPosition(int steps, qint64 done, qint64 total) override
    {
        // With a minimum of 0, two steps and 50 of 200 bytes give 2000 + 250 = 2250. A total of
        // zero adds nothing, which also avoids the division by zero.
        qint64 v = qint64(m_min + steps) * kScale;
        if (total > 0 && done < total)
            v += done * kScale / total;
        // The sum is kept in 64 bits and cut to the bar's maximum before it is narrowed to int.
        m_bar->setValue(int(std::min<qint64>(v, m_bar->maximum())));
    }
    void progressEnd() override { m_bar->hide(); }
    void refreshPanels() override
    {
        // The callback is optional; without one the request is dropped.
        if (m_owner.refreshPanels)
            m_owner.refreshPanels();
    }
    void showRestoreButton() override
    {
        m_owner.m_c.restoreButton->show();
        m_owner.m_c.restoreLine->show();
    }

private:
    static constexpr int kScale = 1000;
    TransferController &m_owner;
    QProgressBar *m_bar;
    // Kept from progressStart because positions arrive as steps past the minimum.
    int m_min = 0;
};

// A second click must not start a second transfer on the same folders; the window learns
// when the last one has ended (a close waits for it).
class TransferController::Busy {
public:
    explicit Busy(TransferController &owner) : m_owner(owner)
    {
        m_busy.emplace(owner.m_state.transferBusy);
        // Remembered because the destructor needs it after the guard is gone. A Busy that did not
        // get in changes nothing: it leaves the done line alone and sends no idle signal.
        m_entered = m_busy->entered();
        if (m_entered)
            m_owner.m_c.doneLine->hide();
    }
    ~Busy()
    {
        m_busy.reset(); // no longer busy when the window hears of it
        if (m_entered)
            Q_EMIT m_owner.idle();
    }
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;
    bool entered() const { return m_entered; }

private:
    TransferController &m_owner;
    // Optional so that the destructor can end it by hand: a plain member would be destroyed only
    // after the destructor's body, and so after the signal.
    std::optional<TransferBusy> m_busy;
    bool m_entered = false;
};

TransferController::TransferController(const TransferControls &controls, const Services &services, RunState &state,
                                       QObject *parent)
    : QObject(parent), m_c(controls), m_services(services), m_state(state)
{
}

void TransferController::SpeedButton1Click()
{
    // Declared first and so destroyed last: the store and its view are gone by the time the window
    // hears that the transfer has ended.
    Busy busy(*this);
    if (!busy.entered() || !askSetCheckBeforeStore(m_c.pcBoxes, m_state, m_services.log))
        return;
    // Read after the set check, which may have ticked missing files in these same panels; read
    // earlier, the selection would lack them.
    StoreSelection sel;
    sel.worshipLists = m_c.pcBoxes[Worship]->checkedTexts();
    sel.infoscreens = m_c.pcBoxes[InfoScreens]->checkedTexts();
    sel.powerpoints = m_c.pcBoxes[Powerpoint]->checkedTexts();
    sel.exported = m_c.pcBoxes[Export]->checkedTexts();
    sel.media = m_c.pcBoxes[Media]->checkedTexts();
    sel.documents = m_c.pcBoxes[Info]->checkedTexts();
    View view(*this, m_c.storeBar);
    TransferStore store({m_state, m_services.platform, m_services.messages, m_services.clock, m_services.log}, &view);
    // The done line was hidden when Busy was entered, so after a store that did not succeed it
    // stays hidden and shows no old count.
    if (!store.run(sel))
        return;
    m_c.doneLine->setText(m_state.texts.filesStored(store.storedCount(), m_state.preferredMedium == 1));
    m_c.doneLine->show();
}

void TransferController::SpeedButton2Click()
{
    Busy busy(*this);
    if (!busy.entered())
        return;
    // The answer is not looked at: the load goes on whether or not the cleanup was done.
    if (!m_state.cleanupRecent)
        AskCleanupBeforeLoad();
    // Read after the question: a cleanup refreshes the medium panel.
    MediumItems panel;
    for (int i = 0; i < m_c.mediumBox->count(); ++i) {
        panel.items << m_c.mediumBox->itemText(i);
        panel.ticked << m_c.mediumBox->checked(i);
    }
    View view(*this, m_c.loadBar);
    TransferLoad load({m_state, m_services.platform, m_services.messages, m_services.clock, m_services.log}, &view);
    const TransferLoad::Outcome outcome = load.run(panel);
    // An incomplete load is checked as well, but only a complete one starts the timer below. The
    // report is modal, so the timer does not run while the user is still reading it.
    if (outcome == TransferLoad::Outcome::Loaded || outcome == TransferLoad::Outcome::Incomplete)
        reportSetCheckAfterLoad(m_state, m_services.log, m_c.mediumBox->window());
    if (outcome == TransferLoad::Outcome::Loaded) {
        m_c.closeAfterLoad->setInterval(1000);
        m_c.closeAfterLoad->start();
    }
}

void TransferController::DelLDDirsClick()
{
    Busy busy(*this);
    if (busy.entered())
        AskCleanupBeforeLoad();
}

// Takes no Busy of its own: the load and the separate cleanup click each hold one when they call
// it.
bool TransferController::AskCleanupBeforeLoad()
{
    TransferContext ctx{m_state, m_services.platform, m_services.messages, m_services.clock, m_services.log};
    return askCleanup(ctx, [this] {
        if (refreshAll)
            refreshAll();
    });
}

void TransferController::RestoreBackupClick()
{
    Busy busy(*this);
    if (!busy.entered())
        return;
    TransferContext ctx{m_state, m_services.platform, m_services.messages, m_services.clock, m_services.log};
    View view(*this, m_c.storeBar);
    // The button and its line go away only after a successful restore; otherwise they stay for
    // another try.
    if (restoreBackup(ctx, &view)) {
        m_c.restoreButton->hide();
        m_c.restoreLine->hide();
    }
}

bool TransferController::busy() const { return m_state.transferBusy; }

void TransferController::ImportFromOtherUserClick()
{
    // No Busy is held here, so the idle signal has to be sent by hand at the end. If a transfer is
    // running by then, its own Busy sends it instead.
    if (m_state.transferBusy || !showImport)
        return;
    showImport();
    // The import waits for the Dropbox with events running; a close asked meanwhile follows.
    if (!m_state.transferBusy)
        Q_EMIT idle();
}

} // namespace carrivane
