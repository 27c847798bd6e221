/*
 * Fills the file panels of the PC and the medium, ticks their rows and opens items or folders from
 * them. RefreshFileInfo is the full path: it lists the PC folders, then the USB or Dropbox folder,
 * and finally lets the two radio-group handlers compute the ticks. Folder locations come from the
 * run state, and problems met while listing go to the event log. The Dropbox refresh also redraws
 * the service-date browser.
 */
#include "app/ui/TForm1.h"

#include "app/EventLog.h"
#include "app/ui/widgets/CheckListBox.h"
#include "app/ui/widgets/RadioGroup.h"
#include "panels/Calendar.h"
#include "panels/FilePanels.h"
#include "platform/Clock.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

#include <QFrame>
#include <QPushButton>

namespace carrivane {

namespace {

// Applies one tick per row, by index. Keep leaves the row as the user set it, and rows beyond the
// shorter of the two lists are not touched. Updates are off during the loop so that the box
// repaints once.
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

// Indexed by the numeric value of a source's panel, so this order must match that enumeration; a
// swap would put files in the wrong box.
std::array<CheckListBox *, 6> TForm1::pcPanelBoxes() const
{
    return {WorshipChecklistbox, InfoScreensCheckListBox, PowerpointCheckListBox,
            MediaCheckListBox,   ExportCheckListBox,      InfoCheckListBox};
}

void TForm1::logPanelProblems(const QStringList &lines)
{
    for (const QString &line : lines)
        m_services.log.WriteLog(line);
}

void TForm1::RefreshFileInfo()
{
    RefreshLocalFileInfo();
    if (m_state.preferredMedium == 1)
        RefreshDropBoxFileInfo();
    else
        RefreshUSBFileInfo();
    // Comes after the filling, because the ticks are computed from the rows that are in the boxes
    // now.
    RadioGroup1Click();
    RadioGroup2Click();
}

void TForm1::RefreshLocalFileInfo()
{
    const auto boxes = pcPanelBoxes();
    // All boxes are emptied before the folder is checked, so an unconfigured data folder leaves
    // empty panels rather than old names. Both ways out switch sorting on again.
    for (CheckListBox *box : boxes) {
        box->clearItems();
        box->setSorted(false);
    }
    // Without a data folder the subfolders would be looked for in the current folder.
    if (!paths::isConfiguredFolder(m_state.dataFolder)) {
        for (CheckListBox *box : boxes)
            box->setSorted(true);
        return;
    }
    // Only logged; the listings below still run and add their own problems.
    if (!files::isDir(m_state.dataFolder))
        m_services.log.WriteLog(QStringLiteral("Data folder not found: ") + m_state.dataFolder);
    for (const PcPanelSource &source : pcPanelSources()) {
        const PanelListing l = listPcPanel(m_state.dataFolder, source.panel);
        boxes[size_t(source.panel)]->addItems(l.names);
        logPanelProblems(l.problems);
    }
    for (CheckListBox *box : boxes)
        box->setSorted(true);
}

void TForm1::RefreshUSBFileInfo()
{
    const QString root = m_state.chosenDriveRoot;
    const QString folder = usbTransferFolder(root);
    // isHidden() asks about the list itself. isVisible() would also be false while the window is
    // not on screen, and the list would then stay unfilled.
    if (!CheckListBox2->isHidden()) {
        CheckListBox2->clearItems();
        CheckListBox2->setSorted(false);
        if (!folder.isEmpty() && !files::isDir(root)) {
            // The stick was pulled out since it was listed.
            m_services.log.WriteLog(QStringLiteral("Removable drive not available: ") + root);
        } else if (!folder.isEmpty()) {
            // Runs before the listing, so the panel shows the folder as the migration left it.
            const LegacyMigration m = migrateLegacyTransferFolder(m_services.platform, root);
            logPanelProblems(m.logLines);
            const PanelListing l = listUsbMedium(folder);
            CheckListBox2->addItems(l.names);
            logPanelProblems(l.problems);
        }
    }
    CheckListBox2->setSorted(true);
    // Only shows the button; RestoreBackupClick hides it again after a successful restore.
    if (restoreButtonShown(folder)) {
        RestoreBackup->show();
        Panel5->show();
    }
}

void TForm1::RefreshDropBoxFileInfo()
{
    const QString folder = dropboxTransferFolder(m_state);
    if (!CheckListBox2->isHidden()) {
        CheckListBox2->clearItems();
        CheckListBox2->setSorted(false);
        const PanelListing l =
            listDropboxMedium(folder, m_services.platform.programBaseName() + QStringLiteral(".INI"));
        CheckListBox2->addItems(l.names);
        logPanelProblems(l.problems);
    }
    CheckListBox2->setSorted(true);
    if (restoreButtonShown(folder)) {
        RestoreBackup->show();
        Panel5->show();
    }
    // Until the browser has shown a date, the calendar starts from today. Later refreshes pass the
    // current date folder with offset 0, so refreshing does not move the user to another date.
    const QString date =
        m_currentDateFolder.isEmpty() ? serviceDateText(m_services.clock.today()) : m_currentDateFolder;
    ZoekZondag(0, date);
}

void TForm1::RadioGroup1Click()
{
    const int selection = RadioGroup1->itemIndex();
    // One clock reading serves all panels, so a refresh around midnight judges them by the same
    // moment.
    const QDateTime now = m_services.clock.now();
    const auto boxes = pcPanelBoxes();
    for (const PcPanelSource &source : pcPanelSources()) {
        CheckListBox *box = boxes[size_t(source.panel)];
        // The ticks come back in the order of the texts passed in, so these must be read from the
        // box as it is sorted now.
        applyTicks(box, selectionTicks(selection, pcPanelWeekFolder(m_state.dataFolder, source.panel),
                                       box->itemTexts(), now));
    }
}

void TForm1::RadioGroup2Click()
{
    applyTicks(CheckListBox2, selectionTicks(RadioGroup2->itemIndex(), mediumTransferFolder(m_state),
                                             CheckListBox2->itemTexts(), m_services.clock.now()));
}

namespace {

void openItem(Platform &platform, const QString &dataFolder, CheckListBox *box, int row, const char *subfolder)
{
    // A click beside the rows can arrive as a row outside the list and opens nothing.
    if (row < 0 || row >= box->count())
        return;
    const QString path = panelItemPath(dataFolder, QString::fromLatin1(subfolder), box->itemText(row));
    if (!path.isEmpty())
        platform.shellOpen(path);
}

} // namespace

void TForm1::PowerpointCheckListBoxMouseDown(int row)
{
    openItem(m_services.platform, m_state.dataFolder, PowerpointCheckListBox, row, "PowerPoint\\");
}

void TForm1::MediaCheckListBoxMouseDown(int row)
{
    openItem(m_services.platform, m_state.dataFolder, MediaCheckListBox, row, "media\\");
}

void TForm1::InfoCheckListBoxMouseDown(int row)
{
    openItem(m_services.platform, m_state.dataFolder, InfoCheckListBox, row, "info\\");
}

void TForm1::ExplorerButtonClick()
{
    // Null when the slot is called directly instead of through a signal. The folder is chosen by
    // the button's object name, so renaming a button changes what it opens.
    const QObject *button = sender();
    if (!button)
        return;
    bool createFirst = false;
    const QString folder = explorerFolderFor(button->objectName(), m_state, m_shownFolder, &createFirst);
    if (folder.isEmpty())
        return;
    // Created only when the lookup asks for it and the folder is missing. After a failed creation
    // nothing is opened.
    if (createFirst && !files::isDir(folder) && !files::makePath(folder)) {
        m_services.log.WriteLog(QStringLiteral("Could not create folder: ") + folder);
        return;
    }
    m_services.platform.shellExplore(paths::resolve(folder));
}

} // namespace carrivane
