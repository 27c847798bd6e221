#pragma once

#include "core/Services.h"

#include <QObject>

#include <array>

class QLabel;
class QProgressBar;
class QTimer;
class QWidget;

namespace carrivane {

class CheckListBox;
class OperationMode;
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

// Store, load, restore, cleanup and the import from a team member. Each is an operation of
// the window's mode: events run while files are copied, and nothing else starts meanwhile.
class TransferController : public QObject {
    Q_OBJECT
public:
    TransferController(const TransferControls &controls, const Services &services, RunState &state,
                       OperationMode &operations, QObject *parent = nullptr);

    void store();
    void load();
    // The cleanup on its own, asked first.
    void cleanup();
    // The cleanup question within a running operation (before a load or a new worship list).
    bool askCleanup();
    void restore();
    void importFromMember();
    // The import's set has arrived: it is loaded once the import has ended.
    void loadImportedSet() { m_loadAfterImport = true; }

Q_SIGNALS:
    // The files changed: both sides are listed again, selections applied.
    void listingsChanged();
    // A cleanup emptied the data folder: the medium is listed anew as well.
    void cleanedUp();
    // The import dialog is to be shown, modally (it runs within the import).
    void importRequested();

private:
    class View;

    TransferControls m_c;
    Services m_services;
    RunState &m_state;
    OperationMode &m_operations;
    bool m_loadAfterImport = false;
};

} // namespace carrivane
