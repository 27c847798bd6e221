#pragma once

#include "core/Services.h"
#include "platform/FileOps.h"

#include <QObject>

#include <array>
#include <optional>

class QWidget;

namespace carrivane {

class CheckListBox;
class RadioGroup;
class ServiceDateController;
struct RunState;

// The controls of the file panels: the six data-folder panels and the medium panel.
struct PanelsControls {
    // In PcPanel order: WorshipChecklistbox, InfoScreensCheckListBox, PowerpointCheckListBox,
    // MediaCheckListBox, ExportCheckListBox, InfoCheckListBox.
    std::array<CheckListBox *, 6> pcBoxes;
    CheckListBox *mediumBox;     // CheckListBox2
    RadioGroup *pcSelection;     // RadioGroup1: all / week / none
    RadioGroup *mediumSelection; // RadioGroup2
    QWidget *restoreButton;      // RestoreBackup
    QWidget *restoreLine;        // Panel5
};

// Lists the data folder and the chosen medium in the panels and applies the selections.
class PanelsController : public QObject {
    Q_OBJECT
public:
    PanelsController(const PanelsControls &controls, const Services &services, RunState &state,
                     ServiceDateController &serviceDates, QObject *parent = nullptr);

    void RefreshFileInfo();
    void RefreshLocalFileInfo();
    void RefreshUSBFileInfo();
    void RefreshDropBoxFileInfo();
    void RadioGroup1Click();
    void RadioGroup2Click();
    // Opens the file of `row` of a data-folder panel (a right click).
    void openItem(CheckListBox *box, int row, const char *subfolder);
    // The Windows Explorer button named `buttonName`.
    void explore(const QString &buttonName);

private:
    void logProblems(const QStringList &lines);
    void offerRestore(const QString &transferFolder);
    void applyPcSelection();

    // What the refresh read of each week folder, for the selection right after it.
    std::optional<std::array<QList<files::FolderEntry>, 6>> m_weekEntries;
    PanelsControls m_c;
    Services m_services;
    RunState &m_state;
    ServiceDateController &m_serviceDates;
};

} // namespace carrivane
