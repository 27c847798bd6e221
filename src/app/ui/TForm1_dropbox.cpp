/*
 * Drives the two Dropbox LEDs: each timer tick hands the poller a snapshot of the run state, and
 * its updated signal brings log lines and LED views back to showDropboxLeds.
 */
#include "app/ui/TForm1.h"

#include "app/EventLog.h"
#include "dropbox/ui/TTILed.h"

namespace carrivane {

void TForm1::CheckDropboxSatusTimerTimer()
{
    // Created once, so the signal is connected once; the window owns it as parent.
    if (!m_dropboxLeds) {
        m_dropboxLeds = new DropboxStatusPoller(m_services.platform, this);
        connect(m_dropboxLeds, &DropboxStatusPoller::updated, this, &TForm1::showDropboxLeds);
    }
    m_dropboxLeds->tick(
        {m_state.internet, m_state.dropboxRunning, m_state.dropboxFolder, m_state.memberName, m_shownFolder});
}

void TForm1::showDropboxLeds(const DropboxLedsUpdate &update)
{
    for (const QString &line : update.logLines)
        m_services.log.WriteLog(line);
    const auto show = [](TTILed *led, const std::optional<LedView> &view) {
        // An absent view leaves the LED as it was.
        if (!led || !view)
            return;
        led->setLedColor(view->color);
        led->setToolTip(view->hint);
    };
    show(TILed1, update.led1);
    show(TILed2, update.led2);
}

} // namespace carrivane
