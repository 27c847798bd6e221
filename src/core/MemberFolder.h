#pragma once

#include <QString>

namespace carrivane {

// Dropbox folder + "Carrivane" + separator + member name, without a trailing separator: the
// one place that composes a member's folder in the shared folder.
QString memberFolderPath(const QString &dropboxFolder, const QString &memberName);

} // namespace carrivane
