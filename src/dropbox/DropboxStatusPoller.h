#pragma once

#include "dropbox/DropboxLedMonitor.h"

#include <QObject>
#include <QThread>

namespace carrivane {

class Platform;

// The status timer's questions to the Dropbox client, asked on a thread of their own so
// that the window never waits on the client; the LEDs' update arrives as a signal on the
// poller's thread. A tick while a round is still out asks nothing.
class DropboxStatusPoller : public QObject {
    Q_OBJECT
public:
    // `platform` must answer queryDropboxStatus from another thread.
    explicit DropboxStatusPoller(Platform &platform, QObject *parent = nullptr);
    ~DropboxStatusPoller() override;

    void tick(const DropboxLedsInput &input);
    bool asking() const { return m_asking; }

Q_SIGNALS:
    void updated(const carrivane::DropboxLedsUpdate &update);

private:
    void answered(const QStringList &paths, const QList<DropboxQueryResult> &answers);

    Platform &m_platform;
    DropboxLedMonitor m_monitor;
    QThread m_thread;
    QObject *m_worker; // lives on m_thread
    bool m_asking = false;
};

} // namespace carrivane
