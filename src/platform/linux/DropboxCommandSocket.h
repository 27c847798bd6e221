#pragma once

#include "platform/Platform.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace carrivane::linuxplatform {

// Asks the Linux Dropbox client, over its command socket, for the sync status of a path:
// "icon_overlay_file_status", "path<TAB>…", "done"; reply "ok", key/value lines, "done".
// No socket: "Dropbox not running" (index 1). No answer in time or an error reply: a
// failed call (ok false).
DropboxQueryResult queryCommandSocket(const QString &socketPath, const QString &path, int timeoutMs);

// The status word of the reply mapped to a status index (see dropbox/DropboxStatus.h);
// -1 for a word the client is not known to send.
int statusIndexForWord(const QString &word);

// Escapes tabs, newlines and backslashes inside a path as the protocol wants.
QString escapeArgument(const QString &text);

// The client's reply as it arrives, in pieces of any size: lines up to the line "done".
class CommandReply {
public:
    // Far more than any answer of the client: a peer that sends more is not one.
    static constexpr qsizetype MaximumSize = 1024 * 1024;

    // Takes the next bytes; true once the reply is complete (its "done" line came) or too long.
    bool feed(QByteArrayView bytes);
    bool complete() const { return m_done || m_tooLong; }
    bool empty() const { return m_lines.isEmpty() && m_partial.isEmpty(); }
    // The answer of a complete reply.
    DropboxQueryResult result() const;

private:
    QList<QByteArray> m_lines; // before "done"
    QByteArray m_partial;      // the start of a line still open
    qsizetype m_size = 0;
    bool m_done = false;
    bool m_tooLong = false;
};

} // namespace carrivane::linuxplatform
