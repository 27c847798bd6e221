#include "dropbox/FolderLayouts.h"

namespace carrivane {

// Service-date folders: not built yet.
void CreateDropboxfolders(const QString &, const LanguageTexts &, const std::array<Holiday, 13> &, const QDate &,
                          Platform &, EventLog &)
{
}

} // namespace carrivane
