#include "transfer/Restore.h"

#include "app/EventLog.h"
#include "app/RunState.h"
#include "dropbox/DropboxChecks.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"

namespace carrivane {

using namespace transferpaths;

namespace {
files::CopyResult copyWithEvents(TransferContext &ctx, const QString &from, const QString &to)
{
    const QString label = paths::fileNameOf(to);
    return files::copyVerified(from, to, true, [&](qint64 done, qint64 total) {
        ctx.messages.progress(label, done, total);
        ctx.messages.processEvents();
        return true;
    });
}
} // namespace

bool restoreBackup(TransferContext &ctx, TransferView *view)
{
    RunState &st = ctx.state;
    const bool dropbox = st.preferredMedium == 1;
    const QString root = usableMediumRoot(st);
    if (root.isEmpty()) {
        ctx.log.WriteLog(QStringLiteral("Restore refused: no medium to restore on"));
        return false;
    }
    if (dropbox)
        checkUpToDateOrWarn(ctx.platform, ctx.messages, memberFolder(st)); // a warning only
    ctx.log.WriteLog(QStringLiteral("Restored data to ") + root);
    const QString backup = backupFolder(root);
    if (!files::isDir(backup))
        return false;
    const QString transfer = transferFolder(root);
    QStringList failures;
    for (const QFileInfo &fi : files::entries(backup, files::EntryKind::Files)) {
        const auto r = copyWithEvents(ctx, backup + fi.fileName(), transfer + fi.fileName());
        if (!r.ok) {
            ctx.log.WriteLog(QStringLiteral("Not restored: ") + fi.fileName() + QStringLiteral(" (") + r.error + u')');
            failures.append(fi.fileName());
        }
        ctx.messages.processEvents();
    }
    if (view)
        view->refreshPanels();
    if (!failures.isEmpty())
        ctx.messages.show(MsgKind::Warning, QStringLiteral("These files could not be restored:\r") + failures.join(u'\r'),
                          MsgButtons::OK, MsgAnswer::OK);
    return true;
}

} // namespace carrivane
