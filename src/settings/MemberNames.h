#pragma once

#include <QString>
#include <QStringList>

namespace carrivane {

// The names the settings dialog offers: the subfolders of the shared folder ("Carrivane" in
// the Dropbox folder as the field gives it, with or without a trailing separator), in name
// order without regard to case. Empty when the field names no folder or the shared folder
// cannot be listed.
QStringList memberNames(const QString &dropboxFolderText);

// How many of `names` are not the member's own (names compared without regard to case).
int otherMemberCount(const QStringList &names, const QString &memberName);

// The member's own transfer folder: shared folder + member + "Carrivane", with a separator.
// Only for names that passed checkMemberName.
QString memberTransferFolder(const QString &dropboxFolder, const QString &memberName);

} // namespace carrivane
