/*
 * Translates between the client's answers, the status indexes and their names, and lays out the
 * pipe request and reads its reply. Both GetFileStatus forms end in statusOf, and values that fit
 * no known status become kPipeError.
 */
#include "dropbox/DropboxStatus.h"

#include "platform/Platform.h"

#include <QtEndian>

namespace carrivane {

int TDropbox::GetFileStatus(Platform &platform, const QString &path, QString *error)
{
    return GetFileStatus(platform, path, kTimeoutMs, error);
}

int TDropbox::GetFileStatus(Platform &platform, const QString &path, int timeoutMs, QString *error)
{
    // A negative limit becomes 0 and 1500 becomes 1000.
    return statusOf(platform.queryDropboxStatus(path, qBound(0, timeoutMs, kTimeoutMs)), error);
}

int TDropbox::statusOf(const DropboxQueryResult &r, QString *error)
{
    if (error)
        error->clear();
    if (!r.ok) {
        if (error)
            *error = r.errorText.isEmpty() ? QStringLiteral("the Dropbox client did not answer") : r.errorText;
        return kPipeError;
    }
    // An index out of range gives kPipeError with an empty error, since the call itself succeeded.
    return (r.statusIndex >= kPipeError && r.statusIndex <= kSyncProblem) ? r.statusIndex : kPipeError;
}

QString TDropbox::StatusName(int index)
{
    switch (index) {
    case kNotRunning:
        return QStringLiteral("Dropbox not running");
    case kNotInDropbox:
        return QStringLiteral("Not in Dropbox");
    case kUpToDate:
        return QStringLiteral("Up to Date");
    case kSyncInProgress:
        return QStringLiteral("Sync in Progress");
    case kSyncProblem:
        return QStringLiteral("Sync Problem");
    default:
        return QStringLiteral("Pipe Error");
    }
}

QByteArray TDropbox::buildPipeRequest(quint32 processId, quint32 threadId, const QString &path)
{
    QByteArray request(kRequestSize, '\0');
    char *p = request.data();
    qToLittleEndian<quint32>(0x03048302u, p);
    qToLittleEndian<quint32>(processId, p + 4);
    qToLittleEndian<quint32>(threadId, p + 8);
    qToLittleEndian<quint32>(1u, p + 12);
    // The cut keeps the loop inside the buffer: 16 + 2 * 262 = 540, exactly kRequestSize.
    const QString cut = path.left(kMaxPathChars);
    for (qsizetype i = 0; i < cut.size(); ++i)
        qToLittleEndian<quint16>(cut.at(i).unicode(), p + 16 + 2 * i);
    return request;
}

int TDropbox::decodePipeReply(const QByteArray &reply)
{
    int value = -2;
    // A 6-byte reply with "1" at offset 4 gives mid(4, 1) = "1" and index 3, "Up to Date". Shorter
    // replies and text that is no number keep -2 and so end as index 0.
    if (reply.size() >= 5) {
        bool ok = false;
        const int n = reply.mid(4, reply.size() - 5).toInt(&ok, 10);
        if (ok)
            value = n;
    }
    if (value < -2 || value > 3)
        return kPipeError;
    return value + 2;
}

} // namespace carrivane
