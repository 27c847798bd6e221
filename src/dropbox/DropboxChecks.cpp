#include "dropbox/DropboxChecks.h"

#include "dropbox/DropboxStatus.h"
#include "platform/MessageService.h"

namespace carrivane {

QString dropboxNotUpToDateWarning()
{
    return QStringLiteral("De Dropbox is (nog) niet up2date.\rWacht tot de dropbox (Zie het icoon in de systemtray) "
                          "100% bijgewerkt is\rvoordat je verder gaat.");
}

bool checkUpToDateOrWarn(Platform &platform, MessageService &messages, const QString &path)
{
    if (TDropbox::StatusName(TDropbox::GetFileStatus(platform, path)) == QLatin1String("Up to Date"))
        return true;
    messages.show(MsgKind::Information, dropboxNotUpToDateWarning(), MsgButtons::YesNo, MsgAnswer::Yes);
    return false;
}

} // namespace carrivane
