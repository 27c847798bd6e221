/*
 * Asks the Dropbox client for the status of one path over a local socket and turns its text reply
 * into a status index. One deadline covers connecting, sending and reading. Whatever arrives is
 * fed to a CommandReply, which joins the pieces into lines until "done" or the size limit; only
 * then is its result taken. Failures leave ok false with a text for the log, while a client that
 * is not there is a valid answer.
 */
#include "platform/linux/DropboxCommandSocket.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

namespace carrivane::linuxplatform {

// Works character by character, so a backslash it adds is never escaped again. Unescaped, a tab or
// newline in a file name would end the field or the line of the request early.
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

// Blanks around the word and its case are ignored. The -1 for other words makes result() report a
// failed call instead of inventing a status.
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
    // Each wait gets only what is left: if connecting takes 300 of 1000 ms, sending and reading
    // share the remaining 700.
    const QDeadlineTimer deadline(timeoutMs);
    sock.connectToServer(socketPath);
    if (!sock.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
        const auto err = sock.error();
        // Both errors mean that nobody listens on the socket, which counts as an answer; other
        // errors, a timeout among them, stay a failed call.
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
    // The wait also returns false when there is nothing left to write, so it counts as a failure
    // only while bytes are still pending.
    if (!sock.waitForBytesWritten(static_cast<int>(deadline.remainingTime())) && sock.bytesToWrite() > 0) {
        r.errorText = closedByClient()
                          ? QStringLiteral("Dropbox command socket: the client closed the connection without an answer")
                          : QStringLiteral("Dropbox command socket: request not sent within %1 ms").arg(timeoutMs);
        return r;
    }
    CommandReply reply;
    while (!reply.complete()) {
        // The deadline can run out between the check and the wait; the minimum of 1 ms keeps the
        // wait a short, valid one.
        if (deadline.hasExpired()
            || !sock.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())))) {
            if (closedByClient()) {
                r.errorText =
                    reply.empty()
                        ? QStringLiteral("Dropbox command socket: the client closed the connection without an answer")
                        : QStringLiteral(
                            "Dropbox command socket: the client closed the connection in the middle of its answer");
            } else {
                r.errorText = QStringLiteral("Dropbox command socket: no answer within %1 ms").arg(timeoutMs);
            }
            return r;
        }
        reply.feed(sock.readAll());
    }
    return reply.result();
}

bool CommandReply::feed(QByteArrayView bytes)
{
    if (complete())
        return true;
    // Only what lies within the limit counts, however the reply was cut into reads.
    const bool cut = bytes.size() > MaximumSize - m_size;
    if (cut)
        bytes = bytes.first(MaximumSize - m_size);
    // Near the limit only the part that fits is counted: with 1048570 bytes taken, a read of 10 is
    // cut to 6 and the size stops at 1048576.
    m_size += bytes.size();
    // Each line is looked at once: a reply of many short lines costs no more than a long one.
    qsizetype from = 0;
    for (qsizetype nl; (nl = bytes.indexOf('\n', from)) >= 0; from = nl + 1) {
        // A line may be spread over several reads: "do" kept from one and "ne\n" from the next
        // make "done". The kept part is cleared at once, or it would be put before the following
        // line too.
        QByteArray line = m_partial + bytes.sliced(from, nl - from).toByteArray();
        m_partial.clear();
        if (line == "done") {
            m_done = true;
            return true;
        }
        m_lines.append(std::move(line));
    }
    m_partial += bytes.sliced(from).toByteArray();
    // Set only after the lines were searched, so a "done" within the limit still completes a reply
    // whose surplus was cut off.
    m_tooLong = cut;
    return m_tooLong;
}

DropboxQueryResult CommandReply::result() const
{
    DropboxQueryResult r;
    if (m_tooLong) {
        r.errorText = QStringLiteral("Dropbox command socket: a reply of more than %1 bytes").arg(MaximumSize);
        return r;
    }
    if (m_lines.isEmpty() || m_lines.first() != "ok") {
        // "notok" is followed by the client's explanation: keep it for the log.
        QStringList why;
        for (const QByteArray &l : m_lines.mid(1))
            why.append(QString::fromUtf8(l).replace(u'\t', QLatin1String(": ")));
        r.errorText = QStringLiteral("Dropbox command socket: error reply \"%1\"")
                          .arg(m_lines.isEmpty() ? QString() : QString::fromUtf8(m_lines.first()));
        if (!why.isEmpty())
            r.errorText += QStringLiteral(" (") + why.join(QLatin1String("; ")) + u')';
        return r;
    }
    // The first "status" line with a value decides, and other keys are passed over: "status", a
    // tab and "up to date" give index 3.
    for (const QByteArray &l : m_lines) {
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
