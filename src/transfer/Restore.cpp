#include "transfer/Restore.h"

#include "app/EventLog.h"
#include "app/RunState.h"
#include "dropbox/DropboxChecks.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "transfer/FolderHelpers.h"

namespace carrivane {

using namespace transferpaths;

namespace {
files::CopyResult copyWithEvents(TransferContext &ctx, const QString &from, const QString &to, bool replace)
{
    const QString label = paths::fileNameOf(to);
    return files::copyVerified(from, to, replace, [&](qint64 done, qint64 total) {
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
    const QString root = st.mediumRoot();
    if (!paths::isConfiguredFolder(root) || (dropbox && !paths::isBareFileName(st.memberName))) {
        ctx.log.WriteLog(QStringLiteral("Restore refused: no medium chosen"));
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
        const auto r = copyWithEvents(ctx, backup + fi.fileName(), transfer + fi.fileName(), true);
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

bool migrateLegacyTransferFolder(TransferContext &ctx, const QString &mediumRoot)
{
    const QString legacy = paths::join(mediumRoot, QStringLiteral("Carrivale\\"));
    if (!files::isDir(legacy))
        return false;
    const QString transfer = transferFolder(mediumRoot);
    const QString backup = backupFolder(mediumRoot);
    if (!files::isDir(backup)) {
        files::makePath(transfer);
        files::makePath(backup);
    }
    bool allThere = true;
    const auto carry = [&](const QString &from, const QString &to) {
        for (const QFileInfo &fi : files::entries(from, files::EntryKind::Files)) {
            if (paths::sameName(fi.fileName(), QStringLiteral("backup")) || files::exists(to + fi.fileName()))
                continue;
            const auto r = copyWithEvents(ctx, from + fi.fileName(), to + fi.fileName(), false);
            if (!r.ok) {
                allThere = false;
                ctx.log.WriteLog(QStringLiteral("Not taken over from Carrivale: ") + fi.fileName()
                                 + QStringLiteral(" (") + r.error + u')');
            }
        }
    };
    carry(legacy, transfer);
    carry(paths::join(legacy, QStringLiteral("backup\\")), backup);
    if (!allThere) {
        ctx.log.WriteLog(QStringLiteral("Legacy folder kept: ") + legacy);
        return false;
    }
    return DelTree(ctx.platform, paths::withoutTrailingSeparator(legacy));
}

} // namespace carrivane
