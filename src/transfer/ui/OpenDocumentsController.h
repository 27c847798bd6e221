#pragma once

#include "core/Services.h"

#include <QObject>
#include <QString>

#include <functional>

class QAbstractButton;
class QListWidget;
class QTimer;

namespace carrivane {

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
    OpenDocumentsController(const OpenDocumentsControls &controls, const Services &services, RunState &state,
                            QObject *parent = nullptr);

    void OpenDoc1Click();
    // One blink of the new worship list button.
    void NewWSLTimerTimer();

    // What the command asks of the rest of the window.
    std::function<QString()> shownFolder; // the folder the list shows
    std::function<void()> refreshPanels;  // relist the file panels
    std::function<void()> refreshAll;     // the refresh button, after a cleanup

Q_SIGNALS:
    // The command has ended (a close waits for it).
    void idle();

private:
    OpenDocumentsControls m_c;
    Services m_services;
    RunState &m_state;
};

} // namespace carrivane
