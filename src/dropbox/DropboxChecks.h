#pragma once

#include <QString>

namespace carrivane {

class MessageService;
class Platform;

// The warning shown when a Dropbox folder is not "Up to Date" (the same in every language).
QString dropboxNotUpToDateWarning();

// Asks the client for the status of `path`; when it is not "Up to Date", shows the warning
// (information, Yes and No, answer unused) and returns false.
bool checkUpToDateOrWarn(Platform &platform, MessageService &messages, const QString &path);

} // namespace carrivane
