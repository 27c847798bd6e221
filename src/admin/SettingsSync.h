#pragma once

#include <QString>

#include <functional>

namespace carrivane {

struct RunState;
struct Services;

// What the start-up shows while the shared presentation settings are merged.
struct SettingsSyncHooks {
    std::function<void(const QString &)> status;           // the splash's status line
    std::function<void()> beforeMessage;                   // make way for a message box
    std::function<void(const QString &settingsUser)> done; // caption and splash labels
    std::function<void()> pause;                           // lets the texts be read
};

enum class SettingsSyncResult { NoDropbox, SharedFileMissing, UserFileMissing, NotMerged, Merged };

// Merges the team's shared presentation settings (named in the shared defaults) into this
// computer's and user's settings file. Runs only while the Dropbox client runs; a missing
// file is reported to the user, a file that cannot be read or written is logged.
SettingsSyncResult UpdateDefaultLDSetttings(const RunState &state, const Services &services,
                                            const SettingsSyncHooks &hooks = {});

} // namespace carrivane
