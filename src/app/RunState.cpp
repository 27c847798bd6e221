/*
 * Derives folder paths from the run's settings; medium 1 means the member's own folder inside the
 * shared one.
 */
#include "app/RunState.h"

#include "platform/Paths.h"

namespace carrivane {

QString RunState::sharedFolder() const { return paths::join(dropboxFolder, QStringLiteral("Carrivane\\")); }

QString RunState::mediumRoot() const
{
    if (preferredMedium == 1)
        return paths::join(sharedFolder(), memberName + u'\\');
    return chosenDriveRoot;
}

} // namespace carrivane
