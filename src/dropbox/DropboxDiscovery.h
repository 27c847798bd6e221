#pragma once

#include <QByteArray>
#include <QString>

namespace carrivane {

class Platform;

// Whether the Dropbox client runs (a process "Dropbox.exe"; on Linux "dropbox").
bool dropboxRunningAtStart(Platform &platform);
// A configured Dropbox folder (with its trailing separator) of five characters or more.
bool dropboxFolderDefined(const QString &folderWithSeparator);
// The Dropbox folder as the client's own files name it, with a trailing separator; empty
// when none is found. host.db (its last line) first; when it is missing or names no
// folder, the client's info.json (the "personal" account's path, else the first one's).
QString discoverDropboxFolder(Platform &platform);
// The folder named by the text of host.db (its last line, Base64); empty when none.
QString folderFromHostDb(const QByteArray &hostDb);
// The folder named by info.json; empty when none.
QString folderFromInfoJson(const QByteArray &infoJson);

// Decodes Base64 text: characters outside the Base64 alphabet (line breaks, blanks) are
// skipped. Decoded bytes that are valid UTF-8 are read as UTF-8, others as the ANSI code
// page, so that folder names with accents survive either way.
QString Base64DecodeText(const QString &text);
// The decoded bytes themselves (for binary data such as an embedded picture, which a
// round trip through text would damage).
QByteArray Base64DecodeBytes(const QString &text);

} // namespace carrivane
