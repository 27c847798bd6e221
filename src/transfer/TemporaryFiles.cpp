/*
 * Removes temporary files that earlier runs left in the data folder, the program folder, the
 * shared dropbox folders and the transfer and backup folders of media. temporaryFileFolders()
 * lists the places with their rules, removeLeftTemporaryFiles() goes through them, and
 * sweepTemporaryFiles() joins the two with the drives the platform reports. The outcome is
 * returned as log lines for the caller.
 */
#include "transfer/TemporaryFiles.h"

#include "core/RunState.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "transfer/TransferContext.h"

#include <QDirIterator>
#include <QFile>

namespace carrivane {

using namespace transferpaths;

// Only the data folder is searched with its subfolders; the others at their top level. Folders
// that are not configured are left out.
QList<TemporaryFileFolder> temporaryFileFolders(const RunState &state, const QStringList &driveRoots,
                                                const QString &programFolder)
{
    QList<TemporaryFileFolder> out;
    if (paths::isConfiguredFolder(state.dataFolder))
        out.append({state.dataFolder, true, false});
    if (paths::isConfiguredFolder(programFolder))
        out.append({programFolder, false, false});
    const auto medium = [&](const QString &root, bool shared) {
        out.append({transferFolder(root), false, shared});
        out.append({backupFolder(root), false, shared});
    };
    if (paths::isConfiguredFolder(state.dropboxFolder)) {
        out.append({state.sharedFolder(), false, true});
        if (state.projectionPC)
            out.append({paths::join(state.sharedFolder(), QStringLiteral("LumidraPC\\")), false, true});
    }
    // The member name becomes a folder in the path, so it must be a bare name.
    if (paths::isConfiguredFolder(state.dropboxFolder) && paths::isBareFileName(state.memberName)) {
        const QString memberRoot = paths::join(state.sharedFolder(), state.memberName + u'\\');
        out.append({memberRoot, false, true});
        medium(memberRoot, true);
    }
    for (const QString &root : driveRoots)
        if (paths::isConfiguredFolder(root))
            medium(root, false);
    return out;
}

QStringList removeLeftTemporaryFiles(const QList<TemporaryFileFolder> &folders, const QDateTime &now)
{
    QStringList log;
    for (const TemporaryFileFolder &f : folders) {
        const QString folder = paths::resolve(f.folder);
        if (!files::isDir(folder))
            continue;
        // Files only, hidden ones included; links are neither followed nor removed.
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                        f.wholeTree ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
        while (it.hasNext()) {
            it.next();
            const QFileInfo fi = it.fileInfo();
            if (!files::isTemporaryName(fi.fileName()) || fi.isSymLink())
                continue;
            // In a shared folder another PC may still be writing the file, so it must be at least
            // an hour old: 3599 seconds stays, 3600 goes. A time later than now gives a negative
            // age and stays too.
            if (f.shared && fi.lastModified().secsTo(now) < 3600)
                continue;
            // A nonzero answer from beforeChange() leaves the file alone and is logged like a
            // failed removal.
            if (files::beforeChange(files::Change::Remove, fi.filePath()) == 0 && QFile::remove(fi.filePath()))
                log.append(QStringLiteral("Removed a temporary file left by an earlier run: ") + fi.filePath());
            else
                log.append(QStringLiteral("Could not remove a temporary file left by an earlier run: ")
                           + fi.filePath());
        }
    }
    return log;
}

QStringList sweepTemporaryFiles(const RunState &state, Platform &platform, const QDateTime &now)
{
    return removeLeftTemporaryFiles(temporaryFileFolders(state, platform.removableDriveRoots(),
                                                         platform.programFolder()),
                                    now);
}

} // namespace carrivane
