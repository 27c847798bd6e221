/*
 * Feeds two status LEDs from a background poller. Each timer tick hands the poller a snapshot of
 * the run state and the folder on show; its updated signal comes back to show(), which logs the
 * lines and recolours the LEDs.
 */
#include "dropbox/ui/DropboxLedController.h"

#include "core/EventLog.h"
#include "core/RunState.h"
#include "dropbox/ui/TTILed.h"
#include "widgets/ShownServiceDate.h"

namespace carrivane {

DropboxLedController::DropboxLedController(TTILed *memberLed, TTILed *shownLed, const Services &services,
                                           RunState &state, const ShownServiceDate &serviceDate, QObject *parent)
    : QObject(parent), m_memberLed(memberLed), m_shownLed(shownLed), m_services(services), m_state(state),
      m_serviceDate(serviceDate)
{
}

void DropboxLedController::CheckDropboxSatusTimerTimer()
{
    if (!m_poller) {
        m_poller = new DropboxStatusPoller(m_services.platform, this);
        connect(m_poller, &DropboxStatusPoller::updated, this, &DropboxLedController::show);
    }
    // The values are gathered at tick time, so a changed folder or member name is picked up by the
    // next tick.
    m_poller->tick({m_state.internet, m_state.dropboxRunning, m_state.dropboxFolder, m_state.memberName,
                    m_serviceDate.shownFolder()});
}

void DropboxLedController::show(const DropboxLedsUpdate &update)
{
    for (const QString &line : update.logLines)
        m_services.log.WriteLog(line);
    const auto showOn = [](TTILed *led, const std::optional<LedView> &view) {
        // An update without a view for an LED leaves its colour and hint as they were.
        if (!led || !view)
            return;
        led->setLedColor(view->color);
        led->setToolTip(view->hint);
    };
    showOn(m_memberLed, update.led1);
    showOn(m_shownLed, update.led2);
}

} // namespace carrivane
