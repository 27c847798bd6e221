/*
 * Converts Qt values to wide strings, calls the matching win32 function and converts the answer
 * back. File paths get native separators on the way, while registry keys, process names and
 * addresses pass as written. Some rules are added here: copying and trashing first ask
 * files::beforeChange, refused openings are logged, and drive questions are reduced to the
 * volume's root. The object keeps only the program's folder and base name, both set in the
 * constructor.
 */
#include "platform/windows/WindowsPlatform.h"

#include "carrivane/Version.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "platform/windows/DropboxPipe.h"
#include "platform/windows/Win32Services.h"

#include <QDir>
#include <QFileInfo>

namespace carrivane {

namespace {
// For file paths only: it would turn the slashes of an address into backslashes.
std::wstring w(const QString &s) { return QDir::toNativeSeparators(s).toStdWString(); }
QString q(const std::wstring &s) { return QString::fromStdWString(s); }

// The drive queries take a volume's root; callers may name any folder on it.
std::wstring volumeOf(const QString &path)
{
    // The separator makes "E:" into "E:\", the root; without it Windows reads "E:" as the current
    // folder on that drive.
    return win32::volumeRoot(w(paths::withTrailingSeparator(QDir::toNativeSeparators(path))));
}
} // namespace

// The base name comes from the running executable, not from `programFolder`. Only the last
// extension is dropped: "Carrivane.Test.exe" gives "Carrivane.Test".
WindowsPlatform::WindowsPlatform(const QString &programFolder)
    : m_programFolder(paths::withTrailingSeparator(QDir::toNativeSeparators(programFolder))),
      m_baseName(QFileInfo(q(win32::programPath())).completeBaseName())
{
    // Reached when the system does not give the executable's path.
    if (m_baseName.isEmpty())
        m_baseName = QStringLiteral("Carrivane");
}

QString WindowsPlatform::programFolder() const { return m_programFolder; }
QString WindowsPlatform::programBaseName() const { return m_baseName; }

QString WindowsPlatform::programVersion() const
{
    // The same four parts the executable's version resource carries.
    const QString fromResource = q(win32::fileVersion(win32::programPath()));
    if (!fromResource.isEmpty())
        return fromResource;
    QStringList parts = QStringLiteral(CARRIVANE_VERSION).split(u'.');
    while (parts.size() < 4)
        parts.append(QStringLiteral("0"));
    return parts.mid(0, 4).join(u'.');
}

bool WindowsPlatform::isExeRunning(const QString &imageName) const
{
    return win32::isProcessRunning(imageName.toStdWString());
}

std::optional<QString> WindowsPlatform::readRegistryString(RegistryRoot rootKey, const QString &key,
                                                           const QString &valueName) const
{
    const auto hive = rootKey == RegistryRoot::CurrentUser ? win32::Hive::CurrentUser : win32::Hive::LocalMachine;
    const auto v = win32::readRegistryString(hive, key.toStdWString(), valueName.toStdWString());
    // A value that exists but is empty stays an empty text, distinct from nullopt for a missing
    // one.
    return v ? std::optional<QString>(q(*v)) : std::nullopt;
}

// A Windows path already holds on this platform, so it needs no mapping.
QString WindowsPlatform::fixedPlace(const QString &windowsPath) const { return windowsPath; }

QString WindowsPlatform::dropboxHostDbPath() const
{
    return QDir::toNativeSeparators(qEnvironmentVariable("APPDATA")) + QStringLiteral("\\dropbox\\host.db");
}

QStringList WindowsPlatform::dropboxInfoJsonPaths() const
{
    // Both places are returned, the roaming one first, without a look at whether either file
    // exists.
    return {QDir::toNativeSeparators(qEnvironmentVariable("APPDATA")) + QStringLiteral("\\Dropbox\\info.json"),
            QDir::toNativeSeparators(qEnvironmentVariable("LOCALAPPDATA")) + QStringLiteral("\\Dropbox\\info.json")};
}

DropboxQueryResult WindowsPlatform::queryDropboxStatus(const QString &path, int timeoutMs)
{
    // A negative timeout becomes 0; converted directly, -1 would turn into 4294967295
    // milliseconds.
    const win32::DropboxPipeAnswer a = win32::queryDropboxPipe(w(path), unsigned(qMax(0, timeoutMs)));
    DropboxQueryResult r;
    r.ok = a.ok;
    r.statusIndex = a.statusIndex;
    r.errorText = q(a.error);
    return r;
}

bool WindowsPlatform::shellOpen(const QString &pathOrUrl)
{
    // The same "://" test as in win32::shellOpen. An address must keep its slashes, or that
    // function would no longer find the scheme and would take it for a path.
    const bool url = pathOrUrl.contains(QLatin1String("://"));
    const QString target = url ? pathOrUrl : QDir::toNativeSeparators(pathOrUrl);
    switch (win32::shellOpen(target.toStdWString())) {
    case win32::OpenOutcome::Opened:
        return true;
    case win32::OpenOutcome::Failed:
        // A failure of the shell itself returns false without a log line; only refusals are
        // logged.
        break;
    case win32::OpenOutcome::RefusedProgram:
        logLine(QStringLiteral("Not opened, a program is never started this way: ") + target);
        break;
    case win32::OpenOutcome::RefusedMissing:
        logLine(QStringLiteral("Not opened, no such file or folder: ") + target);
        break;
    case win32::OpenOutcome::RefusedAddress:
        logLine(QStringLiteral("Not opened, not a web address: ") + target);
        break;
    }
    return false;
}

bool WindowsPlatform::startProgram(const QString &executable) { return win32::startProgram(w(executable)); }

std::optional<bool> WindowsPlatform::shellCopyDir(const QString &source, const QString &targetFolder)
{
    // A result other than 0 forbids the change, and the shell is then not called. Both returns
    // hold a value, so the optional is never empty here.
    if (files::beforeChange(files::Change::Copy, targetFolder) != 0)
        return false;
    return win32::copyDir(w(paths::withoutTrailingSeparator(source)), w(paths::withoutTrailingSeparator(targetFolder)))
           == 0;
}

bool WindowsPlatform::shellExplore(const QString &folder) { return win32::shellExplore(w(folder)); }

bool WindowsPlatform::moveToTrash(const QString &path)
{
    const QString target = paths::withoutTrailingSeparator(QDir::toNativeSeparators(path));
    const QFileInfo fi(target);
    // The order matters: beforeChange is asked last, only for an existing target that is not a
    // drive's root. A missing path gives false, not success.
    if (target.isEmpty() || !fi.exists() || fi.isRoot() || files::beforeChange(files::Change::Remove, target) != 0)
        return false;
    return win32::delTree(target.toStdWString()) == 0;
}

QStringList WindowsPlatform::removableDriveRoots() const
{
    QStringList out;
    // The win32 list includes empty card readers; only drives with a readable medium are kept.
    for (const std::wstring &drive : win32::removableDriveRoots())
        if (win32::isMediaPresent(drive))
            out.append(q(drive));
    return out;
}

// Any path on the drive will do: "E:\Carrivane" is asked as "E:\".
bool WindowsPlatform::isRemovableDrive(const QString &path) const { return win32::isRemovableDrive(volumeOf(path)); }

bool WindowsPlatform::isDriveAvailable(const QString &path) const { return win32::isMediaPresent(volumeOf(path)); }

qint64 WindowsPlatform::freeBytes(const QString &path) const { return win32::freeBytes(w(path)); }

QString WindowsPlatform::fileVersion(const QString &executable) const { return q(win32::fileVersion(w(executable))); }

SignatureInfo WindowsPlatform::fileSignature(const QString &path) const
{
    // The raw WinVerifyTrust status is not passed on; callers get the state and the signer.
    const win32::Signature sig = win32::fileSignature(w(path));
    SignatureInfo out;
    out.signer = q(sig.signer);
    switch (sig.state) {
    case win32::SignatureState::Signed:
        out.state = SignatureInfo::State::Signed;
        break;
    case win32::SignatureState::Invalid:
        out.state = SignatureInfo::State::Invalid;
        break;
    case win32::SignatureState::Unsigned:
        out.state = SignatureInfo::State::Unsigned;
        break;
    }
    return out;
}

QString WindowsPlatform::computerName() const { return q(win32::computerName()); }
QString WindowsPlatform::userName() const { return q(win32::userName()); }
QString WindowsPlatform::osName() const { return q(win32::osName()); }
// Each call measures afresh, and -1 for unknown passes through.
qint64 WindowsPlatform::totalMemory() const { return win32::memory().total; }
qint64 WindowsPlatform::availableMemory() const { return win32::memory().available; }
QString WindowsPlatform::localeAbbreviation() const { return q(win32::localeAbbreviation()); }
QString WindowsPlatform::tempFolder() const { return q(win32::tempFolder()); }

} // namespace carrivane
