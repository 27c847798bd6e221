#pragma once

#include <QByteArray>
#include <QString>

namespace carrivane {

class Platform;
struct DropboxQueryResult;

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
    static constexpr int kTimeoutMs = 1000;
    static constexpr int kRequestSize = 540;
    static constexpr int kMaxPathChars = 262;
    static constexpr int kReplyBufferSize = 16382;

    // Asks the client (at most 1000 ms). A failed call gives 0 ("Pipe Error") and, when
    // `error` is given, the reason; `error` stays empty on an answer.
    static int GetFileStatus(Platform &platform, const QString &path, QString *error = nullptr);
    // As above with a shorter limit, for callers that share one time budget.
    static int GetFileStatus(Platform &platform, const QString &path, int timeoutMs, QString *error);
    static QString StatusName(int index);
    // The status index of the platform's answer; a failed call is "Pipe Error", with the
    // reason in `error` (left empty on an answer).
    static int statusOf(const DropboxQueryResult &answer, QString *error);

    // The Windows pipe's 540-byte request: tag 0x03048302, process id, thread id, kind 1,
    // the path in UTF-16LE cut to 262 characters, zero filled; little-endian.
    static QByteArray buildPipeRequest(quint32 processId, quint32 threadId, const QString &path);
    // The reply's bytes between the 4-byte header and the last byte, read as a decimal
    // number n (-2 when not a number), give the index n + 2. A number outside -2..3 is
    // an answer this program does not know: "Pipe Error", never a status it happens to
    // wrap onto.
    static int decodePipeReply(const QByteArray &reply);
};

} // namespace carrivane
