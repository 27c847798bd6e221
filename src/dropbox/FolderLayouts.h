#pragma once

#include "core/LanguageTexts.h"
#include "core/RunState.h"

#include <QDate>
#include <QString>

#include <array>

namespace carrivane {

class EventLog;
class Platform;

// Keeps a folder per coming service date in the service-dates folder of the Dropbox
// folder (the next 180 days' Sundays with their service folders, holidays in the week
// before them) and moves date folders older than today less 3 days into the trash.
// Folders whose names begin with "." or are not dates are left alone.
void CreateDropboxfolders(const QString &dropboxFolder, const LanguageTexts &texts,
                          const std::array<Holiday, 13> &holidays, const QDate &today, Platform &platform,
                          EventLog &log);

} // namespace carrivane
