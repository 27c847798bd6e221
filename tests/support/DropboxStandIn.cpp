/*
 * Answers Dropbox status commands on a local socket from a state that the test can change
 * meanwhile. Incoming bytes are gathered per connection, cut into commands, turned into a reply by
 * answerFor and written at once or after a delay. The server runs on its own thread, so the
 * setters and the server's reads of that state take its mutex. The constructor returns only after
 * the attempt to listen, and the destructor waits for the thread to end.
 */
#include "support/DropboxStandIn.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

namespace carrivane::test {

namespace {

// Stored and asked paths both pass through here, so "/a/" and "/a" meet at one key. A lone "/"
// stays as it is.
QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

QString DropboxStandIn::unescapeArgument(const QByteArray &escaped)
{
    QByteArray out;
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const char c = escaped.at(i);
        // An escape takes two bytes, and an unknown one yields its second byte, which also covers
        // the doubled backslash. A backslash at the very end has no partner and is kept.
        if (c == '\\' && i + 1 < escaped.size()) {
            const char n = escaped.at(++i);
            out += n == 't' ? '\t' : n == 'n' ? '\n' : n;
        } else {
            out += c;
        }
    }
    return QString::fromUtf8(out);
}

DropboxStandInServer::DropboxStandInServer(std::shared_ptr<DropboxStandInState> state, QObject *parent)
    : QObject(parent), m_state(std::move(state)), m_server(new QLocalServer(this))
{
    connect(m_server, &QLocalServer::newConnection, this, &DropboxStandInServer::onNewConnection);
}

DropboxStandInServer::~DropboxStandInServer() { m_server->close(); }

bool DropboxStandInServer::listen(const QString &socketPath)
{
    QLocalServer::removeServer(socketPath);
    return m_server->listen(socketPath);
}

QString DropboxStandInServer::errorString() const { return m_server->errorString(); }

void DropboxStandInServer::onNewConnection()
{
    // Several connections may be waiting at one signal, so the queue is emptied.
    while (QLocalSocket *s = m_server->nextPendingConnection()) {
        bool closeAtOnce = false;
        {
            QMutexLocker lock(&m_state->mutex);
            closeAtOnce = m_state->mode == DropboxStandInState::Mode::CloseAtOnce;
        }
        if (closeAtOnce) {
            s->abort();
            s->deleteLater();
            continue;
        }
        connect(s, &QLocalSocket::readyRead, this, [this, s] { onReadyRead(s); });
        connect(s, &QLocalSocket::disconnected, this, [this, s] {
            // Buffers are keyed by pointer; a leftover entry could pass its bytes to a later
            // socket at the same address.
            m_buffers.remove(s);
            s->deleteLater();
        });
        // Bytes that came before readyRead was connected would otherwise wait for the next signal.
        if (s->bytesAvailable() > 0)
            onReadyRead(s);
    }
}

void DropboxStandInServer::onReadyRead(QLocalSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // A command is complete at its "done" line.
    for (;;) {
        QList<QByteArray> lines;
        qsizetype start = 0;
        qsizetype nl;
        bool complete = false;
        while ((nl = buffer.indexOf('\n', start)) >= 0) {
            const QByteArray line = buffer.mid(start, nl - start);
            start = nl + 1;
            if (line == "done") {
                complete = true;
                break;
            }
            lines.append(line);
        }
        // The buffer is still whole here, so the next call reads the unfinished command again from
        // its start.
        if (!complete)
            return;
        buffer.remove(0, start);
        const QByteArray reply = answerFor(lines);
        int delay = 0;
        {
            // answerFor has released the mutex by now. It is not recursive, so calling answerFor
            // under this lock would deadlock.
            QMutexLocker lock(&m_state->mutex);
            if (m_state->mode == DropboxStandInState::Mode::SlowAnswer)
                delay = m_state->delayMs;
        }
        const auto send = [socket, reply] {
            socket->write(reply);
            socket->flush();
        };
        if (reply.isEmpty())
            continue;
        // With the socket as context, the timer's call is dropped if the socket is deleted first.
        if (delay > 0)
            QTimer::singleShot(delay, socket, send); // the server goes on meanwhile
        else
            send();
    }
}

QByteArray DropboxStandInServer::answerFor(const QList<QByteArray> &command)
{
    QString path;
    for (const QByteArray &line : command)
        if (line.startsWith("path\t"))
            path = DropboxStandIn::unescapeArgument(line.mid(5));

    QMutexLocker lock(&m_state->mutex);
    // Noted before the mode is looked at, so paths count as asked even when no answer or an error
    // follows.
    if (command.isEmpty() || command.first() != "get_dropbox_status")
        m_state->askedPaths.append(path);
    switch (m_state->mode) {
    case DropboxStandInState::Mode::NeverAnswer:
        return {};
    case DropboxStandInState::Mode::ErrorReply:
        return QByteArrayLiteral("notok\nerror\tbusy\ndone\n");
    case DropboxStandInState::Mode::Answer:
    case DropboxStandInState::Mode::SlowAnswer:
    // Reached when the mode changed after the connection was accepted; the command then gets a
    // normal answer.
    case DropboxStandInState::Mode::CloseAtOnce:
        break;
    }
    // The state of the client as a whole, as its tray menu shows it.
    if (!command.isEmpty() && command.first() == "get_dropbox_status")
        return QByteArrayLiteral("ok\nstatus\t") + m_state->clientStatus.toUtf8() + QByteArrayLiteral("\ndone\n");
    if (command.isEmpty() || command.first() != "icon_overlay_file_status")
        return QByteArrayLiteral("notok\nerror\tunknown command\ndone\n");
    // Only the exact path counts: a file does not take over the status set for its folder.
    const QString word = m_state->statusByPath.value(withoutTrailingSlash(path), m_state->defaultStatus);
    return QByteArrayLiteral("ok\nstatus\t") + word.toUtf8() + QByteArrayLiteral("\ndone\n");
}

DropboxStandIn::DropboxStandIn(const QString &socketPath)
    : m_socketPath(socketPath), m_state(std::make_shared<DropboxStandInState>()), m_thread(new QThread)
{
    m_thread->start();
    m_server = new DropboxStandInServer(m_state);
    // Works only while the server has no parent; its QLocalServer child moves along.
    m_server->moveToThread(m_thread);
    // Blocks until the server's thread has run listen, so m_listening is settled before anyone can
    // read it.
    QMetaObject::invokeMethod(
        m_server, [this] { m_listening = m_server->listen(m_socketPath); }, Qt::BlockingQueuedConnection);
}

DropboxStandIn::~DropboxStandIn()
{
    // Deleted on its own thread, which deletes deferred objects as it finishes.
    m_server->deleteLater();
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    QLocalServer::removeServer(m_socketPath);
}

void DropboxStandIn::setMode(Mode mode, int delayMs)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->mode = mode;
    m_state->delayMs = delayMs;
}

void DropboxStandIn::setClientStatus(const QString &text)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->clientStatus = text;
}

void DropboxStandIn::setDefaultStatus(const QString &word)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->defaultStatus = word;
}

void DropboxStandIn::setStatus(const QString &path, const QString &word)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->statusByPath.insert(withoutTrailingSlash(path), word);
}

QStringList DropboxStandIn::askedPaths() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->askedPaths;
}

} // namespace carrivane::test
