#include "dropbox/DropboxStatus.h"

#include "platform/Platform.h"

namespace carrivane {

int TDropbox::GetFileStatus(Platform &platform, const QString &path, QString *error)
{
    const DropboxQueryResult r = platform.queryDropboxStatus(path, 1000);
    if (!r.ok) {
        if (error)
            *error = r.errorText;
        return kPipeError;
    }
    return (r.statusIndex >= 0 && r.statusIndex <= 5) ? r.statusIndex : kPipeError;
}

QString TDropbox::StatusName(int index)
{
    switch (index) {
    case 1: return QStringLiteral("Dropbox not running");
    case 2: return QStringLiteral("Not in Dropbox");
    case 3: return QStringLiteral("Up to Date");
    case 4: return QStringLiteral("Sync in Progress");
    case 5: return QStringLiteral("Sync Problem");
    default: return QStringLiteral("Pipe Error");
    }
}

// Pipe request and reply decoding: not built yet.
QByteArray TDropbox::buildPipeRequest(quint32, quint32, const QString &) { return {}; }
int TDropbox::decodePipeReply(const QByteArray &) { return kPipeError; }

} // namespace carrivane
