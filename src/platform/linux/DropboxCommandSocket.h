#pragma once

#include "platform/Platform.h"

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

} // namespace carrivane::linuxplatform
