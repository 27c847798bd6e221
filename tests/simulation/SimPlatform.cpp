/*
 * Answers the program's platform calls from state the simulation sets: Dropbox replies follow
 * dropboxClient and dropboxStatus, and opened paths are only recorded. Trashing changes real
 * files, and the drive check decides whether it tries to keep them.
 */
#include "simulation/SimPlatform.h"

#include "platform/FileOps.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace carrivane::sim {

bool SimPlatform::isExeRunning(const QString &imageName) const
{
    return dropboxClient && paths::sameName(imageName, QStringLiteral("Dropbox.exe"));
}

DropboxQueryResult SimPlatform::queryDropboxStatus(const QString &path, int)
{
    if (!dropboxClient || !dropboxStatus)
        return {true, 0, {}}; // "Dropbox not running"
    return dropboxStatus(path);
}

bool SimPlatform::shellOpen(const QString &pathOrUrl)
{
    opened.append(pathOrUrl);
    return true;
}

bool SimPlatform::isRemovableDrive(const QString &root) const
{
    // With the separator added, a bare drive root still matches, as does a path below it.
    const QString r = paths::withTrailingSeparator(root);
    for (const QString &stick : removableDriveRoots())
        if (r.startsWith(stick))
            return true;
    return false;
}

bool SimPlatform::isDriveAvailable(const QString &root) const
{
    return removableDriveRoots().contains(paths::withTrailingSeparator(root));
}

bool SimPlatform::moveToTrash(const QString &path)
{
    const QString target = paths::withoutTrailingSeparator(paths::resolve(path));
    const QFileInfo fi(target);
    // A nonzero result from beforeChange ends the call before the counter or the disk changes.
    if (target.isEmpty() || !fi.exists() || files::beforeChange(files::Change::Remove, target) != 0)
        return false;
    ++trashed;
    if (!isRemovableDrive(target)) {
        QDir().mkpath(trashFolder);
        // The counter keeps equal names apart: a.txt trashed first and third becomes 1-a.txt and
        // 3-a.txt.
        const QString kept = trashFolder + QString::number(trashed) + u'-' + fi.fileName();
        if (QDir().rename(target, kept))
            return true;
    }
    // No recycle bin on this volume: gone for good, as Windows does it there.
    if (fi.isDir() && !fi.isSymLink())
        return QDir(target).removeRecursively();
    return QFile::remove(target);
}

} // namespace carrivane::sim
