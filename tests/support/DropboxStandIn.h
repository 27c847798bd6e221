#pragma once

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QThread;

namespace carrivane::test {

// What the stand-in answers; shared between the test thread and the server thread.
struct DropboxStandInState {
    // SlowAnswer answers after `delayMs`; CloseAtOnce closes each connection as it comes.
    enum class Mode { Answer, NeverAnswer, ErrorReply, SlowAnswer, CloseAtOnce };

    mutable QMutex mutex;
    Mode mode = Mode::Answer;
    int delayMs = 0;
    QString clientStatus = QStringLiteral("Up to date"); // the answer to get_dropbox_status
    QString defaultStatus = QStringLiteral("up to date");
    QHash<QString, QString> statusByPath; // path (without trailing "/") -> status word
    QStringList askedPaths;               // unescaped, in the order asked
};

// Speaks the Linux Dropbox client's command-socket protocol on a Unix socket:
// "icon_overlay_file_status", "path<TAB>…", "done" is answered with "ok",
// "status<TAB><word>", "done"; "get_dropbox_status", "done" with "ok",
// "status<TAB><client status>", "done". Lives in the thread that creates it.
class DropboxStandInServer : public QObject {
    Q_OBJECT
public:
    explicit DropboxStandInServer(std::shared_ptr<DropboxStandInState> state, QObject *parent = nullptr);
    ~DropboxStandInServer() override;

    // Removes a stale socket file first. False (with errorString) when it cannot listen.
    bool listen(const QString &socketPath);
    QString errorString() const;

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket *socket);
    QByteArray answerFor(const QList<QByteArray> &command);

    std::shared_ptr<DropboxStandInState> m_state;
    QLocalServer *m_server;
    QHash<QLocalSocket *, QByteArray> m_buffers;
};

// The stand-in on a thread of its own, so that a test can call the blocking client on
// its own thread. Stops and removes its socket when destroyed.
class DropboxStandIn {
public:
    using Mode = DropboxStandInState::Mode;

    explicit DropboxStandIn(const QString &socketPath);
    ~DropboxStandIn();
    DropboxStandIn(const DropboxStandIn &) = delete;
    DropboxStandIn &operator=(const DropboxStandIn &) = delete;

    bool isListening() const { return m_listening; }
    QString socketPath() const { return m_socketPath; }

    void setMode(Mode mode, int delayMs = 0);
    void setClientStatus(const QString &text);
    void setDefaultStatus(const QString &word);
    void setStatus(const QString &path, const QString &word);
    QStringList askedPaths() const;

    // Unescapes a path argument of the protocol ("\\t", "\\n", "\\\\").
    static QString unescapeArgument(const QByteArray &escaped);

private:
    QString m_socketPath;
    std::shared_ptr<DropboxStandInState> m_state;
    QThread *m_thread = nullptr;
    DropboxStandInServer *m_server = nullptr;
    bool m_listening = false;
};

} // namespace carrivane::test
