#pragma once

#include <QDate>
#include <QString>

namespace carrivane {

class EventLog;
class IniFile;
class Platform;
struct RunState;

// The start-up and close steps that only read or write settings, apart from the window.

// The cleanup-recent rule: the work-folder archive was offered less than three days ago
// (today, yesterday or the day before).
bool isCleanupRecent(const QDate &lastCleanup, const QDate &today);

// Member name, station kind, language, Internet, extended features and the cleanup date
// from the local INI, with their log lines.
void readIdentitySettings(const IniFile &ini, RunState &state, const QDate &today, EventLog &log);

// Data folder and Dropbox folder from the local INI, with their log lines; an empty or
// "\"-only value leaves the folder empty. Sets the Dropbox-folder-defined flag.
void readConfiguredFolders(const IniFile &ini, RunState &state, EventLog &log);

// The shared defaults this program keeps for the run, from the shared defaults file.
// Returns why the file could not be read (not a text file, no access), for the log; empty
// when it was read or is missing.
QString readSharedDefaults(const QString &sharedDefaultsPath, RunState &state);

// The data-structure location: INI `LDDataStructureLocation`, by default "Lumidra
// databases etc" in the Dropbox folder. Returns true when nothing usable was configured
// and the Dropbox folder itself had to be taken (the settings dialog should then be shown).
bool settleDataStructureLocation(const IniFile &ini, RunState &state);

// A choice of a radio group kept in the INI: `def` when the key is missing or out of the
// group's `count` items, so a damaged value does not leave the group without a choice.
int readChoice(const IniFile &ini, const QString &key, int count, int def);

// What FormClose writes, in one atomic write. `ldDataSelection` and `mediumSelection` are
// the item indexes of the two all/week/none groups. Returns false when the INI could not
// be written.
bool writeCloseSettings(IniFile &ini, const RunState &state, int ldDataSelection, int mediumSelection,
                        const QString &version, const QDate &today);

// Where the close-time copies of log and INI go: "LumidraPC" in the shared folder on the
// projection PC, the member's own folder on a home PC. Empty when there is no Dropbox
// folder to put them in, or no member folder on a home PC.
QString closeCopyFolder(const RunState &state);

// Copies the log and the INI into `folder` as "Carrivane.log" and "Carrivane.ini",
// creating "LumidraPC" in the shared folder first. Returns false when a copy failed or
// that folder could not be created.
[[nodiscard]] bool copyLogAndIni(const RunState &state, const QString &folder, const QString &logPath,
                                 const QString &iniPath);

} // namespace carrivane
