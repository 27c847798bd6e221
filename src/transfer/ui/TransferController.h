#pragma once

#include "core/Services.h"

#include <QObject>

#include <array>
#include <functional>

class QLabel;
class QProgressBar;
class QTimer;
class QWidget;

namespace carrivane {

class CheckListBox;
struct RunState;

// The controls the transfers read and show themselves in.
struct TransferControls {
    std::array<CheckListBox *, 6> pcBoxes; // the data-folder panels in PcPanel order
    CheckListBox *mediumBox;               // CheckListBox2
    QProgressBar *storeBar, *loadBar;      // ProgressBar1, ProgressBar2
    QWidget *restoreButton, *restoreLine;  // RestoreBackup, Panel5
    QLabel *doneLine;                      // what the last store did
    QTimer *closeAfterLoad;                // CloseLDTimer
};

// Store, load, restore, cleanup and the import from a team member. Events run while files
// are copied, so only one of them runs at a time.
class TransferController : public QObject {
    Q_OBJECT
public:
    TransferController(const TransferControls &controls, const Services &services, RunState &state,
                       QObject *parent = nullptr);

    void SpeedButton1Click();
    void SpeedButton2Click();
    void DelLDDirsClick();
    bool AskCleanupBeforeLoad();
    void RestoreBackupClick();
    void ImportFromOtherUserClick();

    // A store, load, restore, cleanup or the import's wait is running (events run meanwhile).
    bool busy() const;

    // What the transfers ask of the rest of the window.
    std::function<void()> refreshPanels; // relist both sides, selections applied
    std::function<void()> refreshAll;    // the refresh button: the medium listed anew as well
    std::function<void()> showImport;    // the import dialog, modally

Q_SIGNALS:
    // The last running transfer (or the import dialog) has ended.
    void idle();

private:
    class Busy;
    class View;

    TransferControls m_c;
    Services m_services;
    RunState &m_state;
};

} // namespace carrivane
