/*
 * Brings the team's shared presentation settings into the settings file of this computer and user,
 * and returns how far it got. Both paths are worked out and checked first, then both files are
 * loaded and merged in memory, and the user's file is saved last, so a return before the save
 * leaves that file as it was. A missing file ends in a message box, while a link or a failed load
 * or save goes to the log.
 */
#include "admin/SettingsSync.h"

#include "admin/SettingsMerge.h"
#include "core/EventLog.h"
#include "core/RunState.h"
#include "core/Services.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

namespace carrivane {

namespace {

const QString kSharedMissing = QStringLiteral(
    "Error finding default Settingsfile with central pushed settings to be synchronised in Dropbox\r"
    "@ Systemadmin: Read ini-file in the dropbox roor of Carrivone");
const QString kUserMissing = QStringLiteral("Error finding default Settingsfile in <LumidraData>\\admin\\settings");

// The shared defaults name a file in the shared folder; a name with a folder part would
// reach outside it.
QString sharedSettingsPath(const RunState &state)
{
    const QString &name = state.defaultLDSettingsToBeSynchronised;
    // Both refusals give an empty path, which UpdateDefaultLDSetttings handles in the same way as
    // a file that does not exist.
    if (!paths::isConfiguredFolder(state.dropboxFolder) || !paths::isBareFileName(name))
        return {};
    return paths::resolve(paths::join(state.sharedFolder(), name));
}

SettingsSyncResult report(const Services &services, const SettingsSyncHooks &hooks, const QString &text,
                          SettingsSyncResult result)
{
    // Calling an empty std::function throws std::bad_function_call, so the hooks are tested before
    // use; the default argument `hooks = {}` leaves all four empty.
    if (hooks.beforeMessage)
        hooks.beforeMessage();
    services.messages.show(MsgKind::Information, text, MsgButtons::OK, MsgAnswer::OK);
    return result;
}

} // namespace

SettingsSyncResult UpdateDefaultLDSetttings(const RunState &state, const Services &services,
                                            const SettingsSyncHooks &hooks)
{
    if (!state.dropboxRunning)
        return SettingsSyncResult::NoDropbox;
    EventLog &log = services.log;

    const QString sharedPath = sharedSettingsPath(state);
    // The message box has the same text for each cause, so a name refused for its form also leaves
    // a log line that shows it.
    if (sharedPath.isEmpty() && !state.defaultLDSettingsToBeSynchronised.isEmpty()
        && !paths::isBareFileName(state.defaultLDSettingsToBeSynchronised))
        log.WriteLog(QStringLiteral("Not a file name in the shared folder: ")
                     + state.defaultLDSettingsToBeSynchronised);
    if (sharedPath.isEmpty() || !files::isFile(sharedPath))
        return report(services, hooks, kSharedMissing, SettingsSyncResult::SharedFileMissing);

    const QString userPath = paths::isConfiguredFolder(state.dataFolder)
                                 ? paths::resolve(userSettingsPath(state.dataFolder, services.platform.computerName(),
                                                                   services.platform.userName()))
                                 : QString();
    if (userPath.isEmpty() || !files::isFile(userPath))
        return report(services, hooks, kUserMissing, SettingsSyncResult::UserFileMissing);

    if (hooks.status)
        hooks.status(QStringLiteral("Updating Default LumidraSettings...."));
    services.messages.processEvents();

    // A link in the shared folder could lead the read anywhere on this PC.
    const QFileInfo sharedInfo = files::info(sharedPath);
    if (sharedInfo.isSymbolicLink() || sharedInfo.isJunction()) {
        log.WriteLog(QStringLiteral("Default LumidraSettings not updated: ") + sharedPath
                     + QStringLiteral(" is a link (not followed)"));
        return SettingsSyncResult::NotMerged;
    }

    SettingsDocument user;
    SettingsDocument shared;
    QString error;
    // The `||` stops at the first failure: when the user's file does not load, the shared one is
    // not tried, and `error` holds the reason of the load that failed.
    if (!user.load(userPath, true, &error) || !shared.load(sharedPath, false, &error)) {
        log.WriteLog(QStringLiteral("Default LumidraSettings not updated: ") + error);
        return SettingsSyncResult::NotMerged;
    }
    mergeSettings(shared.root(), user.root());

    // The name is read from the merged tree, so a value brought in by the shared file is already
    // the one shown.
    if (hooks.done)
        hooks.done(settingsUser(user.root()));
    services.messages.processEvents();

    // An unchanged document is not written, so a later run with the same shared values still ends
    // in Merged without touching the file.
    if (!user.save(userPath, &error)) {
        log.WriteLog(QStringLiteral("Default LumidraSettings not updated: ") + error);
        return SettingsSyncResult::NotMerged;
    }
    if (hooks.pause)
        hooks.pause();
    return SettingsSyncResult::Merged;
}

} // namespace carrivane
