#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace carrivane {

SingleInstance::SingleInstance(QString lockPath, QObject *parent) : QObject(parent), m_lockPath(std::move(lockPath)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName() const
{
    // One name per program folder, short enough for a socket path.
    const QByteArray key = QFileInfo(m_lockPath).absoluteFilePath().toUtf8();
    return QStringLiteral("Carrivane-")
           + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
}

SingleInstance::Outcome SingleInstance::claim()
{
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // A lock left by a copy that died is taken over (QLockFile checks the holder's process).
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0) || m_lock->error() == QLockFile::PermissionError
        || m_lock->error() == QLockFile::UnknownError) {
        // A folder where no lock can be written must not stop the program from starting.
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        QLocalServer::removeServer(serverName());
        m_server->listen(serverName());
        connect(m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *s = m_server->nextPendingConnection()) {
                connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
                s->disconnectFromServer();
                Q_EMIT activationRequested();
            }
        });
        return Outcome::First;
    }

    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(1000))
        return Outcome::OtherUnreachable;
    socket.write("raise\n");
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return Outcome::OtherRaised;
}

} // namespace carrivane
