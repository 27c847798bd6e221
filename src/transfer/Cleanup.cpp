#include "transfer/Cleanup.h"

#include "core/EventLog.h"
#include "core/IniFile.h"
#include "core/RunState.h"
#include "platform/Clock.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

namespace carrivane {

bool OpschonenLDDirs(TransferContext &ctx)
{
    const QString old = ctx.state.texts.oldMediaFolder;
    // Without a language's folder name the archive would be the work folder itself.
    if (!paths::isBareFileName(old)) {
        ctx.log.WriteLog(QStringLiteral("Cleanup not done: no archive folder name for language ") + ctx.state.language);
        return false;
    }
    static const char *const workFolders[] = {"InfoScreens\\",
                                              "Powerpoint\\",
                                              "Media\\",
                                              "Documents\\",
                                              "info\\",
                                              "Admin\\WorshipLists\\",
                                              "Images\\InfoscreenImages\\"};
    for (const char *f : workFolders) {
        const QString folder = paths::join(ctx.values.dataFolder, QLatin1String(f));
        const QString archive = paths::join(folder, old + u'\\');
        if (!files::isDir(archive) && !files::makePath(archive)) {
            ctx.log.WriteLog(QStringLiteral("Could not create folder: ") + archive);
            continue;
        }
        for (const QString &name : files::entryNames(folder, files::EntryKind::Files)) {
            // A name such as "..\..\x.txt" would lead out of the folder once composed.
            if (!paths::isBareFileName(name)) {
                ctx.log.WriteLog(QStringLiteral("Not a plain file name, skipped: ") + folder + name);
                continue;
            }
            // One atomic rename: the older archived namesake is replaced, never lost first.
            if (!files::rename(folder + name, archive + name, true)) {
                const auto r = files::moveVerified(folder + name, archive + name, true);
                if (!r.ok)
                    ctx.log.WriteLog(QStringLiteral("Not archived: ") + folder + name + QStringLiteral(" (") + r.error
                                     + u')');
            }
            ctx.messages.processEvents();
        }
    }
    return true;
}

bool askCleanup(TransferContext &ctx, const std::function<void()> &refresh)
{
    const bool yes = ctx.messages.show(MsgKind::Confirmation, ctx.state.texts.cleanUpFirst, MsgButtons::YesNo,
                                       MsgAnswer::Yes)
                     == MsgAnswer::Yes;
    if (yes) {
        OpschonenLDDirs(ctx);
        if (refresh)
            refresh();
    }
    ctx.state.cleanupRecent = true;
    // Kept at once, not only at the close: a run that ends without its close would ask again
    // at the next start, and a Yes then archives the set that was just loaded.
    IniFile ini(ctx.platform.programFolder() + ctx.platform.programBaseName() + QStringLiteral(".INI"));
    if (!ini.writeDate(QStringLiteral("Settings"), QStringLiteral("CleanLDDirsDone"), ctx.clock.today()))
        ctx.log.WriteLog(QStringLiteral("Settings not saved: ") + ini.lastError());
    return yes;
}

} // namespace carrivane
