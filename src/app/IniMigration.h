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

} // namespace carrivane
