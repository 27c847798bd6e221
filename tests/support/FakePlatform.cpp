/*
 * Answers the program's questions about processes, registry, drives, Dropbox and signatures from
 * tables and flags that the test fills in, and notes in lists what the shell was asked to do. A
 * process, registry or Dropbox lookup walks its table with paths::sameName instead of using the
 * container's own key lookup, so names match by the program's path rules. Files are the exception:
 * moveToTrash deletes for real, so it belongs on a test's temporary folders.
 */
#include "support/FakePlatform.h"

#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "support/PathCompare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace carrivane {

bool FakePlatform::isExeRunning(const QString &imageName) const
{
    for (const QString &p : runningProcesses)
        if (paths::sameName(p, imageName))
            return true;
    return false;
}

// Gives the form used for the keys of `registry`: CurrentUser, "\Software\X" and "V" become
// "HKCU\Software\X\V".
QString FakePlatform::registryPath(RegistryRoot root, const QString &key, const QString &valueName)
{
    QString k = key;
    while (k.startsWith(u'\\'))
        k.remove(0, 1);
    return (root == RegistryRoot::CurrentUser ? QStringLiteral("HKCU\\") : QStringLiteral("HKLM\\")) + k + u'\\'
           + valueName;
}

std::optional<QString> FakePlatform::readRegistryString(RegistryRoot root, const QString &key,
                                                        const QString &valueName) const
{
    const QString p = registryPath(root, key, valueName);
    for (auto it = registry.cbegin(); it != registry.cend(); ++it)
        if (paths::sameName(it.key(), p))
            return it.value();
    return std::nullopt;
}

QString FakePlatform::fixedPlace(const QString &windowsPath) const
{
    QString rel = windowsPath;
    // "C:\Data" becomes "\Data" and lands below fixedRoot. The letter itself is not looked at, so
    // every drive maps to the same root.
    if (rel.size() >= 2 && rel.at(1) == u':')
        rel = rel.mid(2);
    return paths::resolve(paths::join(fixedRoot, rel));
}

DropboxQueryResult FakePlatform::queryDropboxStatus(const QString &path, int)
{
    // Counted before the handler or the table answers, so the number covers both ways. The timeout
    // plays no part.
    ++dropboxQueries;
    if (dropboxHandler)
        return dropboxHandler(path);
    // Dropbox takes either separator on Windows, as the file system does.
    const QString p = test::asFileSystemSees(paths::withoutTrailingSeparator(path));
    for (auto it = dropboxStatus.cbegin(); it != dropboxStatus.cend(); ++it)
        if (paths::sameName(test::asFileSystemSees(paths::withoutTrailingSeparator(it.key())), p))
            return it.value();
    return defaultDropboxStatus;
}

SignatureInfo FakePlatform::fileSignature(const QString &path) const
{
    // Noted even when signaturesChecked is false, so a test can see that the program asked.
    signatureChecks.append(path);
    if (!signaturesChecked)
        return {};
    // Looked up by file name alone: files of the same name in different folders share one
    // signature.
    return signatures.value(paths::fileNameOf(path), SignatureInfo{SignatureInfo::State::Unsigned, {}});
}

bool FakePlatform::shellOpen(const QString &pathOrUrl)
{
    opened.append(pathOrUrl);
    return true;
}

bool FakePlatform::shellExplore(const QString &folder)
{
    explored.append(folder);
    return true;
}

bool FakePlatform::moveToTrash(const QString &path)
{
    const QString target = paths::withoutTrailingSeparator(paths::resolve(path));
    const QFileInfo fi(target);
    // The hook comes last, so it is asked only about a target that exists and could be trashed; a
    // non-zero answer refuses the change.
    if (!trashWorks || target.isEmpty() || !fi.exists() || files::beforeChange(files::Change::Remove, target) != 0)
        return false;
    trashed.append(path);
    if (fi.isDir())
        return QDir(target).removeRecursively();
    return QFile::remove(target);
}

QStringList FakePlatform::removableDriveRoots() const
{
    QStringList out;
    for (auto it = drives.cbegin(); it != drives.cend(); ++it)
        if (it->removable && it->available)
            out.append(it.key());
    return out;
}

bool FakePlatform::isRemovableDrive(const QString &root) const
{
    // The keys of `drives` end in a separator, so the root is brought to that form before the
    // exact lookup.
    const auto it = drives.constFind(paths::withTrailingSeparator(root));
    return it != drives.cend() && it->removable;
}

bool FakePlatform::isDriveAvailable(const QString &root) const
{
    const auto it = drives.constFind(paths::withTrailingSeparator(root));
    return it != drives.cend() && it->available;
}

qint64 FakePlatform::freeBytes(const QString &path) const
{
    // An unavailable drive and a path below no listed drive both give -1, which keeps them apart
    // from a full drive's 0.
    for (auto it = drives.cbegin(); it != drives.cend(); ++it)
        if (test::asFileSystemSees(path).startsWith(test::asFileSystemSees(it.key())))
            return it->available ? it->freeBytes : -1;
    return -1;
}

} // namespace carrivane
