#include "dropbox/DropboxDiscovery.h"

#include "platform/Platform.h"

namespace carrivane {

bool dropboxRunningAtStart(Platform &platform) { return platform.isExeRunning(QStringLiteral("Dropbox.exe")); }
bool dropboxFolderDefined(const QString &folderWithSeparator) { return folderWithSeparator.size() >= 5; }
// Discovery from the client's files: not built yet.
QString discoverDropboxFolder(Platform &) { return {}; }
QString Base64DecodeText(const QString &) { return {}; }

} // namespace carrivane
