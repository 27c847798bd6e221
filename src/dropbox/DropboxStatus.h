#pragma once

#include <QByteArray>
#include <QString>

namespace carrivane {

class Platform;

// The Dropbox client's sync status of a path, as a status index 0..5:
// 0 "Pipe Error", 1 "Dropbox not running", 2 "Not in Dropbox", 3 "Up to Date",
// 4 "Sync in Progress", 5 "Sync Problem".
class TDropbox {
public:
    static constexpr int kPipeError = 0;
    static constexpr int kNotRunning = 1;
    static constexpr int kNotInDropbox = 2;
    static constexpr int kUpToDate = 3;
    static constexpr int kSyncInProgress = 4;
    static constexpr int kSyncProblem = 5;

    // Asks the client (at most 1000 ms). A failed call gives 0 ("Pipe Error") and, when
    // `error` is given, the reason.
    static int GetFileStatus(Platform &platform, const QString &path, QString *error = nullptr);
    static QString StatusName(int index);

    // The Windows pipe's 540-byte request and the decoding of its reply.
    static QByteArray buildPipeRequest(quint32 processId, quint32 threadId, const QString &path);
    static int decodePipeReply(const QByteArray &reply);
};

} // namespace carrivane
