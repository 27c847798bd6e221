#include "platform/linux/DropboxCommandSocket.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

namespace carrivane::linuxplatform {

QString escapeArgument(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\\')
            out += QLatin1String("\\\\");
        else if (c == u'\t')
            out += QLatin1String("\\t");
        else if (c == u'\n')
            out += QLatin1String("\\n");
        else
            out += c;
    }
    return out;
}

int statusIndexForWord(const QString &word)
{
    const QString w = word.trimmed().toLower();
    if (w == QLatin1String("up to date"))
        return 3;
    if (w == QLatin1String("syncing"))
        return 4;
    if (w == QLatin1String("unsyncable"))
        return 5;
    if (w == QLatin1String("unwatched") || w == QLatin1String("ignored") || w == QLatin1String("selective sync"))
        return 2;
    return -1;
}

DropboxQueryResult queryCommandSocket(const QString &socketPath, const QString &path, int timeoutMs)
{
    DropboxQueryResult r;
    QLocalSocket sock;
    const QDeadlineTimer deadline(timeoutMs);
    sock.connectToServer(socketPath);
    if (!sock.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
        const auto err = sock.error();
        if (err == QLocalSocket::ServerNotFoundError || err == QLocalSocket::ConnectionRefusedError) {
            r.ok = true;
            r.statusIndex = 1; // Dropbox not running
            return r;
        }
        r.errorText = QStringLiteral("Dropbox command socket: %1").arg(sock.errorString());
        return r;
    }
    const QByteArray request = QByteArrayLiteral("icon_overlay_file_status\npath\t") + escapeArgument(path).toUtf8()
                               + QByteArrayLiteral("\ndone\n");
    sock.write(request);
    const auto closedByClient = [&sock] {
        return sock.state() != QLocalSocket::ConnectedState || sock.error() == QLocalSocket::PeerClosedError;
    };
    if (!sock.waitForBytesWritten(static_cast<int>(deadline.remainingTime())) && sock.bytesToWrite() > 0) {
        r.errorText = closedByClient()
                          ? QStringLiteral("Dropbox command socket: the client closed the connection without an answer")
                          : QStringLiteral("Dropbox command socket: request not sent within %1 ms").arg(timeoutMs);
        return r;
    }
    QByteArray buffer;
    QList<QByteArray> lines;
    while (!lines.contains(QByteArrayLiteral("done"))) {
        if (deadline.hasExpired()
            || !sock.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())))) {
            if (closedByClient()) {
                r.errorText =
                    lines.isEmpty() && buffer.isEmpty()
                        ? QStringLiteral("Dropbox command socket: the client closed the connection without an answer")
                        : QStringLiteral(
                            "Dropbox command socket: the client closed the connection in the middle of its answer");
            } else {
                r.errorText = QStringLiteral("Dropbox command socket: no answer within %1 ms").arg(timeoutMs);
            }
            return r;
        }
        buffer += sock.readAll();
        qsizetype nl;
        while ((nl = buffer.indexOf('\n')) >= 0) {
            lines.append(buffer.left(nl));
            buffer.remove(0, nl + 1);
        }
    }
    lines = lines.mid(0, lines.indexOf(QByteArrayLiteral("done")));
    if (lines.isEmpty() || lines.first() != "ok") {
        // "notok" is followed by the client's explanation: keep it for the log.
        QStringList why;
        for (const QByteArray &l : lines.mid(1))
            why.append(QString::fromUtf8(l).replace(u'\t', QLatin1String(": ")));
        r.errorText = QStringLiteral("Dropbox command socket: error reply \"%1\"")
                          .arg(lines.isEmpty() ? QString() : QString::fromUtf8(lines.first()));
        if (!why.isEmpty())
            r.errorText += QStringLiteral(" (") + why.join(QLatin1String("; ")) + u')';
        return r;
    }
    for (const QByteArray &l : lines) {
        const auto parts = l.split('\t');
        if (parts.size() >= 2 && parts.first() == "status") {
            const int idx = statusIndexForWord(QString::fromUtf8(parts.at(1)));
            if (idx < 0) {
                r.errorText =
                    QStringLiteral("Dropbox command socket: unknown status \"%1\"").arg(QString::fromUtf8(parts.at(1)));
                return r;
            }
            r.ok = true;
            r.statusIndex = idx;
            return r;
        }
    }
    r.errorText = QStringLiteral("Dropbox command socket: reply without status");
    return r;
}

} // namespace carrivane::linuxplatform
