#pragma once

#include <QString>

namespace carrivane {

class Platform;
class EventLog;

// Moves a settings file of the older name "Carrivene.INI" into place as "Carrivane.INI"
// in the start folder: first from the start folder itself, else from the first of the
// presentation program's fixed folders that holds one. An existing "Carrivane.INI" is
// never replaced. Returns the path moved from, empty when nothing was moved.
QString migrateOldIni(const QString &startFolder, Platform &platform, EventLog &log);

// A local INI that holds NUL bytes reads as defaults and can never be written again, so
// every close would lose the settings. It is renamed to "<name>.damaged" (".damaged2", ...
// when taken) and the run starts with a fresh file. Returns the new path, empty when the
// file is sound or missing, or could not be renamed (both logged).
QString setAsideDamagedIni(const QString &iniPath, EventLog &log);
// What the user is told once, after the file was set aside.
QString damagedIniMessage(const QString &iniPath, const QString &keptAs);

} // namespace carrivane
