#pragma once

#include <QString>

namespace carrivane {

class Platform;

// Whether the Dropbox client runs (a process "Dropbox.exe"; on Linux "dropbox").
bool dropboxRunningAtStart(Platform &platform);
// A configured Dropbox folder (with its trailing separator) of five characters or more.
bool dropboxFolderDefined(const QString &folderWithSeparator);
// The Dropbox folder as the client's own files name it, with a trailing separator; empty
// when none is found.
QString discoverDropboxFolder(Platform &platform);
// Decodes Base64 text through the ANSI code page.
QString Base64DecodeText(const QString &text);

} // namespace carrivane
