/*
 * Runs the set check around a store and a load and turns its result into log lines, a dialog or
 * nothing. Both functions work in the same order: no problems ends the matter silently, problems
 * are logged, and only missing files bring up the dialog. Before a store the answer decides
 * whether it goes on, and may change the ticks in the panels.
 */
#include "transfer/ui/SetCheckQuestion.h"

#include "core/EventLog.h"
#include "core/RunState.h"
#include "transfer/SetCheck.h"
#include "transfer/ui/SetCheckDialog.h"
#include "widgets/CheckListBox.h"

namespace carrivane {

namespace {

// The code of the loaded texts goes first; the state's language is used only while that code is
// empty.
const SetCheckTexts &textsFor(const RunState &state)
{
    return setCheckTexts(state.texts.code.isEmpty() ? state.language : state.texts.code);
}

void logProblems(EventLog &log, const QString &heading, const SetCheckResult &result)
{
    // The log is read by whoever helps the team: in English, with the reason of an unreadable document.
    const SetCheckTexts &uk = setCheckTexts(QStringLiteral("UK"));
    log.WriteLog(heading);
    for (const SetProblem &p : result.problems)
        log.WriteLog(QStringLiteral("  ") + problemLine(p, uk)
                     + (p.detail.isEmpty() ? QString() : QStringLiteral(": ") + p.detail));
}

} // namespace

bool askSetCheckBeforeStore(const std::array<CheckListBox *, 6> &panels, const RunState &state, EventLog &log)
{
    // A copy of the panels' rows, with texts and ticks added in step so that one index serves
    // both. Panel and row numbers stay those of the controls, which the ticking below relies on.
    SetPanels set;
    for (size_t p = 0; p < panels.size(); ++p) {
        for (int i = 0; i < panels[p]->count(); ++i) {
            set[p].items << panels[p]->itemText(i);
            set[p].ticked << panels[p]->checked(i);
        }
    }
    const SetCheckResult result = checkStoreSet(state.dataFolder, set);
    if (result.problems.isEmpty())
        return true;
    logProblems(log, QStringLiteral("Set check before the store:"), result);
    if (!result.missing())
        return true; // named in the log; on their own they do not hold the store up

    // The dialog belongs to the window that holds the panels, found through the first of them.
    SetCheckDialog dialog(SetCheckDialog::Mode::BeforeStore, result, textsFor(state), panels[0]->window());
    dialog.exec();
    switch (dialog.answer()) {
    case SetCheckDialog::Answer::TickAndGoOn:
        // Each pair is a panel number and a row in it. The ticks are set in the controls
        // themselves, so a caller must read its selection after this function, not before.
        for (const auto &[panel, item] : result.itemsToTick())
            panels[size_t(panel)]->setChecked(item, true);
        log.WriteLog(QStringLiteral("Set check: missing files ticked"));
        return true;
    case SetCheckDialog::Answer::StoreAsItIs:
        log.WriteLog(QStringLiteral("Set check: stored as it is"));
        return true;
    // This is also the answer of a dialog closed without a button, so closing it stops the store.
    case SetCheckDialog::Answer::Cancel:
        break;
    }
    log.WriteLog(QStringLiteral("Set check: store cancelled"));
    return false;
}

void reportSetCheckAfterLoad(const RunState &state, EventLog &log, QWidget *parent)
{
    // The check is given the names the load recorded in the state, so it has to run after the load
    // has filled them in.
    const SetCheckResult result = checkLoadedSet(state.dataFolder, state.handledNames);
    if (result.problems.isEmpty())
        return;
    logProblems(log, QStringLiteral("Set check after the load:"), result);
    // Problems without a missing file stay in the log, as they do before a store.
    if (!result.missing())
        return;
    SetCheckDialog dialog(SetCheckDialog::Mode::AfterLoad, result, textsFor(state), parent);
    dialog.exec();
}

} // namespace carrivane
