#pragma once

#include "app/LanguageTexts.h"
#include "app/RunState.h"

#include <QDate>
#include <QString>

#include <array>

namespace carrivane {

class EventLog;
class Platform;

// Keeps a folder per coming service date in the service-dates folder of the Dropbox
// folder (the next 180 days' Sundays with their service folders, holidays in the week
// before them) and removes date folders older than today less 3 days.
void CreateDropboxfolders(const QString &dropboxFolder, const LanguageTexts &texts,
                          const std::array<Holiday, 13> &holidays, const QDate &today, Platform &platform,
                          EventLog &log);

} // namespace carrivane
