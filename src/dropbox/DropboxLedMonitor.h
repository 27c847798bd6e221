#pragma once

#include "dropbox/LedColor.h"
#include "platform/Platform.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace carrivane {

// What the status timer shows on one LED.
struct LedView {
    TLedColor color = TLedColor::Green;
    QString hint;
    bool operator==(const LedView &) const = default;
};

// One tick's outcome: LEDs left empty keep what they show.
struct DropboxLedsUpdate {
    std::optional<LedView> led1; // the member's folder
    std::optional<LedView> led2; // the folder shown by the service-date browser
    QStringList logLines;
};

// What the status timer needs to know each tick.
struct DropboxLedsInput {
    bool internet = true;
    bool dropboxRunning = false;
    QString dropboxFolder; // with trailing separator
    QString memberName;
    QString shownFolder; // empty until the browser shows a folder
};

// What one tick of the status timer does: show `now` without asking the client (no
// Internet, no Dropbox, a pause after a failure), or ask the client about `paths` in turn.
struct DropboxLedsPlan {
    std::optional<DropboxLedsUpdate> now;
    QStringList paths;
};

// The decisions of the Dropbox status timer, kept out of the window so they can be
// tested. A client that fails to answer is logged once per kind of failure for the run,
// shown in the LEDs' hints, and then left alone for a few ticks.
class DropboxLedMonitor {
public:
    static constexpr int kTicksToWaitAfterFailure = 4;

    DropboxLedsPlan plan(const DropboxLedsInput &input);
    // The client's answers to the planned paths, in order: a round stops at the first
    // failed call, since the client is the same for every path.
    DropboxLedsUpdate finish(const QStringList &paths, const QList<DropboxQueryResult> &answers);
    static QList<DropboxQueryResult> askInTurn(Platform &platform, const QStringList &paths);

    // plan, ask and finish in one go, on the caller's thread.
    DropboxLedsUpdate tick(Platform &platform, const DropboxLedsInput &input);

    // "Up to Date" green, "Sync in Progress" red, any other name yellow.
    static TLedColor colorFor(const QString &statusName);
    // "Dropbox is " and the name; the reason of a failed call follows in brackets.
    static QString hintFor(const QString &statusName, const QString &error = {});
    // The path of the member's folder as the first LED asks about it.
    static QString memberFolderPath(const QString &dropboxFolder, const QString &memberName);

private:
    LedView show(const DropboxQueryResult &answer, DropboxLedsUpdate &update);

    QSet<QString> m_reported;
    int m_ticksToWait = 0;
};

} // namespace carrivane
