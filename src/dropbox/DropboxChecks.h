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

// Asks the client for the status of `path`; when it is not "Up to Date", shows the warning
// followed by `question` (Yes and No, No pressed by Enter) and returns the answer: true to
// go on. True without a question when the folder is up to date.
bool upToDateOrGoOnAnyway(Platform &platform, MessageService &messages, const QString &path, const QString &question);

} // namespace carrivane
