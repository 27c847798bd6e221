/*
 * Derives the team from the shared folder's layout: each subfolder name counts as a member, and a
 * member's transfer folder lies one level below the path that memberFolderPath gives.
 */
#include "settings/MemberNames.h"

#include "core/MemberFolder.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"

namespace carrivane {

QStringList memberNames(const QString &dropboxFolderText)
{
    // An empty field must not list "Carrivane" below the current or the root folder.
    if (!paths::isConfiguredFolder(dropboxFolderText))
        return {};
    const QString shared = paths::join(paths::withTrailingSeparator(dropboxFolderText), QStringLiteral("Carrivane\\"));
    return files::entryNames(shared, files::EntryKind::Folders, true);
}

int otherMemberCount(const QStringList &names, const QString &memberName)
{
    // With the names A, B and C and the member "a" the count is 2; a member missing from the list
    // gives 3.
    int others = 0;
    for (const QString &n : names)
        if (!paths::sameName(n, memberName))
            ++others;
    return others;
}

QString memberTransferFolder(const QString &dropboxFolder, const QString &memberName)
{
    return paths::join(paths::withTrailingSeparator(memberFolderPath(dropboxFolder, memberName)),
                       QStringLiteral("Carrivane\\"));
}

} // namespace carrivane
