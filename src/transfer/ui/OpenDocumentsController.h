#pragma once

#include "core/Services.h"

#include <QObject>
#include <QString>

class QAbstractButton;
class QListWidget;
class QTimer;

namespace carrivane {

class OperationMode;
class ShownServiceDate;
struct RunState;

// The controls the open-documents command reads and drives.
struct OpenDocumentsControls {
    QListWidget *list;               // ZondagListbox: the shown folder's entries
    QAbstractButton *newWorshipList; // StartNewWSL
    QTimer *blink;                   // NewWSLTimer
};

// Copies the material of the service shown beside the calendar into the data folder, opens
// its documents, and then invites the new worship list by blinking its button.
class OpenDocumentsController : public QObject {
    Q_OBJECT
public:
    // `shownFolder` gives the folder the list shows.
    OpenDocumentsController(const OpenDocumentsControls &controls, const Services &services, RunState &state,
                            OperationMode &operations, const ShownServiceDate &serviceDate, QObject *parent = nullptr);

    void openDocuments();
    // One blink of the new worship list button.
    void blink();

Q_SIGNALS:
    // Files were placed: the file panels are listed again.
    void listingsChanged();
    // A cleanup emptied the data folder: the medium is listed anew as well.
    void cleanedUp();

private:
    OpenDocumentsControls m_c;
    Services m_services;
    RunState &m_state;
    OperationMode &m_operations;
    const ShownServiceDate &m_serviceDate;
};

} // namespace carrivane
