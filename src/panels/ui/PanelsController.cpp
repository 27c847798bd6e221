/*
 * Fills the data-folder panels and the medium panel from disk and ticks their rows by the
 * selection groups. A full refresh lists the local folders, then the medium chosen in the run
 * state, and applies both selections last, because ticks are set by row number on the rows just
 * listed. The week entries read with the local listing wait in m_weekEntries for that one
 * selection and are then dropped. Problems met on the way go to the log, not to the caller.
 */
#include "panels/ui/PanelsController.h"

#include "core/Calendar.h"
#include "core/EventLog.h"
#include "core/RunState.h"
#include "panels/FilePanels.h"
#include "panels/ui/ServiceDateController.h"
#include "platform/Clock.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "widgets/CheckListBox.h"
#include "widgets/RadioGroup.h"

namespace carrivane {

namespace {

// Ticks are matched to rows by position, so they must be computed from the box's current item
// order. Surplus ticks or rows are left alone, and Keep leaves a row as it is.
void applyTicks(CheckListBox *box, const QList<Tick> &ticks)
{
    box->setUpdatesEnabled(false);
    for (int i = 0; i < ticks.size() && i < box->count(); ++i) {
        if (ticks.at(i) != Tick::Keep)
            box->setChecked(i, ticks.at(i) == Tick::On);
    }
    box->setUpdatesEnabled(true);
}

} // namespace

PanelsController::PanelsController(const PanelsControls &controls, const Services &services, RunState &state,
                                   ServiceDateController &serviceDates, QObject *parent)
    : QObject(parent), m_c(controls), m_services(services), m_state(state), m_serviceDates(serviceDates)
{
}

void PanelsController::logProblems(const QStringList &lines)
{
    for (const QString &line : lines)
        m_services.log.WriteLog(line);
}

void PanelsController::offerRestore(const QString &transferFolder)
{
    if (restoreButtonShown(transferFolder)) {
        m_c.restoreButton->show();
        m_c.restoreLine->show();
    }
}

void PanelsController::RefreshFileInfo()
{
    RefreshLocalFileInfo();
    // 1 stands for Dropbox here; any other value reads the removable drive.
    if (m_state.preferredMedium == 1)
        RefreshDropBoxFileInfo();
    else
        RefreshUSBFileInfo();
    applyPcSelection(); // from the folders just read
    RadioGroup2Click();
}

void PanelsController::RefreshLocalFileInfo()
{
    // Old entries must not outlive their listing. After the early return below there are none, and
    // applyPcSelection passes folder paths instead.
    m_weekEntries.reset();
    for (CheckListBox *box : m_c.pcBoxes) {
        box->clearItems();
        box->setSorted(false);
    }
    // Without a data folder the subfolders would be looked for in the current folder.
    if (!paths::isConfiguredFolder(m_state.dataFolder)) {
        for (CheckListBox *box : m_c.pcBoxes)
            box->setSorted(true);
        return;
    }
    if (!files::isDir(m_state.dataFolder))
        m_services.log.WriteLog(QStringLiteral("Data folder not found: ") + m_state.dataFolder);
    // Creates six empty lists, which the indexed assignment below needs. From here on
    // applyPcSelection uses these entries, even for a panel whose folder gave none.
    m_weekEntries.emplace();
    for (const PcPanelSource &source : pcPanelSources()) {
        PcPanelRead read = readPcPanel(m_state.dataFolder, source.panel);
        m_c.pcBoxes[size_t(source.panel)]->addItems(read.listing.names);
        logProblems(read.listing.problems);
        (*m_weekEntries)[size_t(source.panel)] = std::move(read.weekEntries);
    }
    for (CheckListBox *box : m_c.pcBoxes)
        box->setSorted(true);
}

void PanelsController::RefreshUSBFileInfo()
{
    CheckListBox *box = m_c.mediumBox;
    const QString root = m_state.chosenDriveRoot;
    // With an empty folder name neither branch below runs, so the box is just cleared.
    const QString folder = usbTransferFolder(root);
    // isHidden is about the box itself: when merely its parent is not visible, the list is still
    // filled.
    if (!box->isHidden()) {
        box->clearItems();
        box->setSorted(false);
        if (!folder.isEmpty() && !files::isDir(root)) {
            // The stick was pulled out since it was listed.
            m_services.log.WriteLog(QStringLiteral("Removable drive not available: ") + root);
        } else if (!folder.isEmpty()) {
            // Runs before the listing, so the names shown are those found after any migration.
            const LegacyMigration m = migrateLegacyTransferFolder(m_services.platform, root);
            logProblems(m.logLines);
            const PanelListing l = listUsbMedium(folder);
            box->addItems(l.names);
            logProblems(l.problems);
        }
    }
    box->setSorted(true);
    offerRestore(folder);
}

void PanelsController::RefreshDropBoxFileInfo()
{
    CheckListBox *box = m_c.mediumBox;
    const QString folder = dropboxTransferFolder(m_state);
    if (!box->isHidden()) {
        box->clearItems();
        box->setSorted(false);
        const PanelListing l = listDropboxMedium(folder,
                                                 m_services.platform.programBaseName() + QStringLiteral(".INI"));
        box->addItems(l.names);
        logProblems(l.problems);
    }
    box->setSorted(true);
    offerRestore(folder);
    // Offset 0 asks for the date itself, where the step buttons pass -1 and 1. Before any date has
    // been shown, today's is used.
    const QString shown = m_serviceDates.currentDateFolder();
    m_serviceDates.ZoekZondag(0, shown.isEmpty() ? serviceDateText(m_services.clock.today()) : shown);
}

void PanelsController::RadioGroup1Click()
{
    m_weekEntries.reset(); // a click looks at the folders as they are now
    applyPcSelection();
}

void PanelsController::applyPcSelection()
{
    const int selection = m_c.pcSelection->itemIndex();
    // One time serves all panels, so a run across midnight judges them alike.
    const QDateTime now = m_services.clock.now();
    for (const PcPanelSource &source : pcPanelSources()) {
        CheckListBox *box = m_c.pcBoxes[size_t(source.panel)];
        const QStringList items = box->itemTexts();
        if (m_weekEntries)
            applyTicks(box, selectionTicks(selection, (*m_weekEntries)[size_t(source.panel)], items, now));
        else
            applyTicks(box, selectionTicks(selection, pcPanelWeekFolder(m_state.dataFolder, source.panel), items, now));
    }
    // The entries serve one selection; a later one must not tick from an old reading.
    m_weekEntries.reset();
}

// Runs on a click and at the end of RefreshFileInfo. No entries are kept for the medium, so the
// folder path is passed each time.
void PanelsController::RadioGroup2Click()
{
    applyTicks(m_c.mediumBox, selectionTicks(m_c.mediumSelection->itemIndex(), mediumTransferFolder(m_state),
                                             m_c.mediumBox->itemTexts(), m_services.clock.now()));
}

void PanelsController::openItem(CheckListBox *box, int row, const char *subfolder)
{
    // A row outside the list, such as -1 for no item, is ignored.
    if (row < 0 || row >= box->count())
        return;
    const QString path = panelItemPath(m_state.dataFolder, QString::fromLatin1(subfolder), box->itemText(row));
    if (!path.isEmpty())
        m_services.platform.shellOpen(path);
}

void PanelsController::explore(const QString &buttonName)
{
    // explorerFolderFor may set this. While it stays false, a missing folder is not created and
    // its path goes to the shell as it is.
    bool createFirst = false;
    const QString folder = explorerFolderFor(buttonName, m_state, m_serviceDates.shownFolder(), &createFirst);
    if (folder.isEmpty())
        return;
    if (createFirst && !files::isDir(folder) && !files::makePath(folder)) {
        m_services.log.WriteLog(QStringLiteral("Could not create folder: ") + folder);
        return;
    }
    m_services.platform.shellExplore(paths::resolve(folder));
}

} // namespace carrivane
