/*
 * Copies the files of the medium's backup folder back into its transfer folder, one at a time,
 * reporting progress as it goes. A missing medium or a missing backup folder ends the work early.
 * A link reported for the backup folder stops all copying, while a link among the files costs only
 * that file. Failures are gathered during the loop and shown in one message at the end, so a bad
 * file does not hold up the others.
 */
#include "transfer/Restore.h"

#include "core/EventLog.h"
#include "core/RunState.h"
#include "dropbox/DropboxChecks.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"

namespace carrivane {

using namespace transferpaths;

namespace {
// Messages are processed at each progress call as well as after each file, so the program gets a
// turn during one large copy too.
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
    const bool dropbox = ctx.values.dropbox;
    const QString root = ctx.values.mediumRoot;
    if (root.isEmpty()) {
        ctx.log.WriteLog(QStringLiteral("Restore refused: no medium to restore on"));
        ctx.messages.show(MsgKind::Warning, st.texts.noMedium, MsgButtons::OK, MsgAnswer::OK);
        return false;
    }
    if (dropbox)
        checkUpToDateOrWarn(ctx.platform, ctx.messages, ctx.values.memberFolder()); // a warning only
    ctx.log.WriteLog(QStringLiteral("Restored data to ") + root);
    const QString backup = backupFolder(root);
    if (!files::isDir(backup))
        return false;
    const QString transfer = transferFolder(root);
    QStringList failures;
    // `why` is the detail for the log, `reason` the text for the user; with an empty reason the
    // message shows the name alone.
    const auto fail = [&](const QString &name, const QString &why, const QString &reason) {
        ctx.log.WriteLog(QStringLiteral("Not restored: ") + name + QStringLiteral(" (") + why + u')');
        failures.append(reason.isEmpty() ? name : name + QStringLiteral(" (") + reason + u')');
    };
    // The transfer folder may be shared with the whole team: nothing from elsewhere goes in.
    if (const QString link = linkBelow(root, backup); !link.isEmpty()) {
        fail(paths::fileNameOf(link), QStringLiteral("a link on the medium: ") + link, st.texts.reasonLink);
    } else {
        for (const QFileInfo &fi : files::entries(backup, files::EntryKind::Files)) {
            const QString name = fi.fileName();
            // "..\x" is a plain name on a stick and a path once composed.
            if (!paths::isBareFileName(name)) {
                // Such a name is only logged: it does not join `failures`, so the user gets no
                // message about it.
                ctx.log.WriteLog(QStringLiteral("Not a plain file name, skipped: ") + backup + name);
                continue;
            }
            if (fi.isSymLink()) {
                fail(name, QStringLiteral("a link on the medium: ") + fi.filePath(), st.texts.reasonLink);
                continue;
            }
            // The name is appended to both folders as it stands, which is why the name and link
            // tests must come first.
            const auto r = copyWithEvents(ctx, backup + name, transfer + name);
            if (!r.ok)
                fail(name, r.error, QString());
            ctx.messages.processEvents();
        }
    }
    if (view)
        view->refreshPanels();
    if (!failures.isEmpty())
        ctx.messages.show(MsgKind::Warning, st.texts.notRestored + u'\r' + failures.join(u'\r'), MsgButtons::OK,
                          MsgAnswer::OK);
    return true;
}

} // namespace carrivane
