/*
 * Takes the settings of one operation out of the run state in a single copy, with the medium root
 * filled in only once its checks pass.
 */
#include "core/OperationValues.h"

#include "core/MemberFolder.h"
#include "core/RunState.h"
#include "platform/Paths.h"

namespace carrivane {

QString OperationValues::sharedFolder() const { return paths::join(dropboxFolder, QStringLiteral("Carrivane\\")); }

QString OperationValues::memberFolder() const { return memberFolderPath(dropboxFolder, memberName); }

OperationValues OperationValues::of(const RunState &state)
{
    OperationValues v;
    v.dataFolder = state.dataFolder;
    v.dropboxFolder = state.dropboxFolder;
    v.memberName = state.memberName;
    v.dropbox = state.preferredMedium == 1;
    const bool memberUsable = paths::isConfiguredFolder(state.dropboxFolder) && paths::isBareFileName(state.memberName);
    const QString root = state.mediumRoot();
    // RunState::mediumRoot composes a Dropbox path even from an unusable member name, hence
    // memberUsable; a drive needs no member.
    if ((!v.dropbox || memberUsable) && paths::isConfiguredFolder(root))
        v.mediumRoot = root;
    return v;
}

} // namespace carrivane
