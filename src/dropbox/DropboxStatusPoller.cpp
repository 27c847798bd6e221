#include "dropbox/DropboxStatusPoller.h"

#include "platform/Platform.h"

#include <QMetaObject>

namespace carrivane {

DropboxStatusPoller::DropboxStatusPoller(Platform &platform, QObject *parent)
    : QObject(parent), m_platform(platform), m_worker(new QObject)
{
    m_thread.setObjectName(QStringLiteral("Dropbox status"));
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

DropboxStatusPoller::~DropboxStatusPoller()
{
    // A call in progress ends within the client's time limit.
    m_thread.quit();
    m_thread.wait();
}

void DropboxStatusPoller::tick(const DropboxLedsInput &input)
{
    if (m_asking)
        return;
    DropboxLedsPlan plan = m_monitor.plan(input);
    if (plan.now) {
        Q_EMIT updated(*plan.now);
        return;
    }
    m_asking = true;
    Platform *platform = &m_platform;
    const QStringList paths = plan.paths;
    // The destructor waits for the worker, so `this` outlives the call; the answer is an
    // event for this object, dropped with it.
    QMetaObject::invokeMethod(
        m_worker,
        [this, platform, paths] {
            const QList<DropboxQueryResult> answers = DropboxLedMonitor::askInTurn(*platform, paths);
            QMetaObject::invokeMethod(
                this, [this, paths, answers] { answered(paths, answers); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void DropboxStatusPoller::answered(const QStringList &paths, const QList<DropboxQueryResult> &answers)
{
    m_asking = false;
    Q_EMIT updated(m_monitor.finish(paths, answers));
}

} // namespace carrivane
