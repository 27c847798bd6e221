#include "transfer/TransferContext.h"

#include "app/RunState.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

namespace carrivane {

namespace transferpaths {

QString transferFolder(const QString &mediumRoot) { return paths::join(mediumRoot, QStringLiteral("Carrivane\\")); }

QString backupFolder(const QString &mediumRoot)
{
    return paths::join(mediumRoot, QStringLiteral("Carrivane\\backup\\"));
}

QString transferIni(const Platform &platform, const QString &mediumRoot)
{
    return paths::join(transferFolder(mediumRoot), platform.programBaseName() + QStringLiteral(".INI"));
}

QString usableMediumRoot(const RunState &state)
{
    if (state.preferredMedium == 1
        && (!paths::isConfiguredFolder(state.dropboxFolder) || !paths::isBareFileName(state.memberName)))
        return {};
    const QString root = state.mediumRoot();
    return paths::isConfiguredFolder(root) ? root : QString();
}

QString memberFolder(const RunState &state)
{
    return paths::withoutTrailingSeparator(paths::join(state.sharedFolder(), state.memberName));
}

} // namespace transferpaths

bool hasExtension(const QString &name, const QString &extension)
{
    return name.endsWith(extension, Qt::CaseInsensitive);
}

} // namespace carrivane
