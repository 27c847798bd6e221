/*
 * Turns a path's sync status into a go or no-go for the caller. Both checks accept the single name
 * "Up to Date", so a failed call or a path outside Dropbox brings up the same warning as a sync in
 * progress.
 */
#include "dropbox/DropboxChecks.h"

#include "dropbox/DropboxStatus.h"
#include "platform/MessageService.h"

namespace carrivane {

QString dropboxNotUpToDateWarning()
{
    return QStringLiteral("De Dropbox is (nog) niet up2date.\rWacht tot de dropbox (Zie het icoon in de systemtray) "
                          "100% bijgewerkt is\rvoordat je verder gaat.");
}

namespace {

bool upToDate(Platform &platform, const QString &path)
{
    return TDropbox::StatusName(TDropbox::GetFileStatus(platform, path)) == QLatin1String("Up to Date");
}

} // namespace

bool checkUpToDateOrWarn(Platform &platform, MessageService &messages, const QString &path)
{
    if (upToDate(platform, path))
        return true;
    messages.show(MsgKind::Information, dropboxNotUpToDateWarning(), MsgButtons::YesNo, MsgAnswer::Yes);
    return false;
}

bool upToDateOrGoOnAnyway(Platform &platform, MessageService &messages, const QString &path, const QString &question)
{
    if (upToDate(platform, path))
        return true;
    // Any answer other than Yes, the preset No included, returns false.
    return messages.show(MsgKind::Confirmation, dropboxNotUpToDateWarning() + QStringLiteral("\r\r") + question,
                         MsgButtons::YesNo, MsgAnswer::No)
           == MsgAnswer::Yes;
}

} // namespace carrivane
