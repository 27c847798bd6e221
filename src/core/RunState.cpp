/*
 * Composes the paths of the shared folder and of the medium from the run state, without checking
 * that the parts are usable.
 */
#include "core/RunState.h"

#include "core/MemberFolder.h"

#include "platform/Paths.h"

namespace carrivane {

QString RunState::sharedFolder() const { return paths::join(dropboxFolder, QStringLiteral("Carrivane\\")); }

QString RunState::mediumRoot() const
{
    // Every value but 1 means the drive, whose root may be empty.
    if (preferredMedium == 1)
        return paths::withTrailingSeparator(memberFolderPath(dropboxFolder, memberName));
    return chosenDriveRoot;
}

QString memberFolderPath(const QString &dropboxFolder, const QString &memberName)
{
    return paths::withoutTrailingSeparator(
        paths::join(paths::join(dropboxFolder, QStringLiteral("Carrivane\\")), memberName));
}

} // namespace carrivane
