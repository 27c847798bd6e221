#pragma once

#include "core/Services.h"
#include "dropbox/DropboxStatusPoller.h"

#include <QObject>

namespace carrivane {

class ShownServiceDate;
class TTILed;
struct RunState;

// The two Dropbox status LEDs: the member's transfer folder and the folder on show in the
// service-date browser, asked on every tick of the status timer, off the window's thread.
class DropboxLedController : public QObject {
    Q_OBJECT
public:
    // `serviceDate` gives the folder the service-date browser shows.
    DropboxLedController(TTILed *memberLed, TTILed *shownLed, const Services &services, RunState &state,
                         const ShownServiceDate &serviceDate, QObject *parent = nullptr);

    void CheckDropboxSatusTimerTimer();
    // A tick's question is still out.
    bool asking() const { return m_poller && m_poller->asking(); }

private:
    void show(const DropboxLedsUpdate &update);

    TTILed *m_memberLed;
    TTILed *m_shownLed;
    Services m_services;
    RunState &m_state;
    const ShownServiceDate &m_serviceDate;
    DropboxStatusPoller *m_poller = nullptr; // made at the first tick
};

} // namespace carrivane
