#include "dropbox/DropboxLedMonitor.h"

#include "dropbox/DropboxStatus.h"
#include "platform/Paths.h"

namespace carrivane {

TLedColor DropboxLedMonitor::colorFor(const QString &statusName)
{
    if (statusName == QLatin1String("Up to Date"))
        return TLedColor::Green;
    if (statusName == QLatin1String("Sync in Progress"))
        return TLedColor::Red;
    return TLedColor::Yellow;
}

QString DropboxLedMonitor::hintFor(const QString &statusName, const QString &error)
{
    QString hint = QStringLiteral("Dropbox is ") + statusName;
    if (!error.isEmpty())
        hint += QStringLiteral(" (") + error + u')';
    return hint;
}

QString DropboxLedMonitor::memberFolderPath(const QString &dropboxFolder, const QString &memberName)
{
    return paths::join(dropboxFolder, QStringLiteral("Carrivane\\")) + memberName;
}

LedView DropboxLedMonitor::ask(Platform &platform, const QString &path, DropboxLedsUpdate &update, bool &failed)
{
    QString error;
    const QString name = TDropbox::StatusName(TDropbox::GetFileStatus(platform, path, &error));
    if (!error.isEmpty()) {
        failed = true;
        if (!m_reported.contains(error)) {
            m_reported.insert(error);
            update.logLines.append(QStringLiteral("Dropbox status could not be asked: ") + error);
        }
    }
    return {colorFor(name), hintFor(name, error)};
}

DropboxLedsUpdate DropboxLedMonitor::tick(Platform &platform, const DropboxLedsInput &input)
{
    DropboxLedsUpdate update;
    if (!input.internet)
        return update;
    if (!input.dropboxRunning) {
        const LedView unknown{TLedColor::Yellow, QStringLiteral("Dropbox status is unknown")};
        update.led1 = unknown;
        update.led2 = unknown;
        return update;
    }
    if (m_ticksToWait > 0) {
        --m_ticksToWait;
        return update;
    }
    bool failed = false;
    update.led1 = ask(platform, memberFolderPath(input.dropboxFolder, input.memberName), update, failed);
    if (failed) {
        // The client is the same for both paths: do not wait on it twice in one tick.
        update.led2 = update.led1;
    } else if (!input.shownFolder.isEmpty()) {
        update.led2 = ask(platform, input.shownFolder, update, failed);
    }
    if (failed)
        m_ticksToWait = kTicksToWaitAfterFailure;
    return update;
}

} // namespace carrivane
