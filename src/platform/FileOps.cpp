/*
 * Holds the file queries and changes used by the rest of the program, with separate branches for
 * Windows and POSIX. Changes ask beforeChange first, which lets a test injector refuse them and
 * passes everything when none is set. Atomic writing builds on the detail helpers for its
 * temporary file and on rename to put it in place. Failures come back as false, an empty result or
 * an errno value, which failureCause turns into text.
 */
#include "platform/FileOps.h"

#include "platform/FileOpsInternal.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QCryptographicHash>

#include <atomic>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif
#ifdef Q_OS_WIN
#include "platform/windows/Win32Services.h"

#include <io.h>
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace carrivane::files {

using paths::resolve;

// The empty check keeps an unset path from being resolved at all, so it counts as absent whatever
// resolve would make of it.
bool exists(const QString &path) { return !path.isEmpty() && QFileInfo::exists(resolve(path)); }
bool isFile(const QString &path) { return !path.isEmpty() && QFileInfo(resolve(path)).isFile(); }
bool isDir(const QString &path) { return !path.isEmpty() && QFileInfo(resolve(path)).isDir(); }
QFileInfo info(const QString &path) { return QFileInfo(resolve(path)); }
// For a missing file Qt gives an invalid time here and 0 as the size below, so a size of 0 does
// not prove that the file exists.
QDateTime lastModified(const QString &path) { return info(path).lastModified(); }
qint64 size(const QString &path) { return info(path).size(); }

namespace {
// Null unless an InjectFaults object has set it. The release stores there pair with the acquire
// load in beforeChange.
std::atomic<testing::FaultInjector *> g_injector{nullptr};
// Latched by a Stop fault: later changes are refused with ECANCELED until an InjectFaults object
// is made or destroyed.
std::atomic<bool> g_stopped{false};
} // namespace

namespace detail {
// The check of beforeChange for callers that return bool; the cause is left in errno, as a failed
// system call leaves it.
bool allowed(Change change, const QString &path)
{
    if (const int err = beforeChange(change, path); err != 0) {
        errno = err;
        return false;
    }
    return true;
}
} // namespace detail

using detail::allowed;

int beforeChange(Change change, const QString &path)
{
    testing::FaultInjector *injector = g_injector.load(std::memory_order_acquire);
    if (!injector)
        return 0;
    if (g_stopped.load())
        return ECANCELED;
    const testing::Fault fault = injector->before(change, path);
    switch (fault.kind) {
    case testing::Fault::Kind::Pass:
        return 0;
    case testing::Fault::Kind::Fail:
        // A Fail without an error number becomes EIO, since 0 would mean go ahead.
        return fault.error != 0 ? fault.error : EIO;
    case testing::Fault::Kind::Stop:
        g_stopped.store(true);
        return ECANCELED;
    }
    return 0;
}

void discard(const QString &path)
{
    // exists follows links and is false for a dangling one, so isSymLink is asked too.
    const QFileInfo fi(path);
    if ((fi.exists() || fi.isSymLink()) && beforeChange(Change::Remove, path) == 0)
        QFile::remove(path);
}

bool makePath(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString r = resolve(folder);
    // A folder already there is a success and no change, so the injector is not asked.
    if (QFileInfo(r).isDir())
        return true;
    return allowed(Change::MakeFolder, r) && QDir().mkpath(r) && QFileInfo(r).isDir();
}

bool removeFile(const QString &path)
{
    const QString r = resolve(path);
    QFile f(r);
    // A missing file is a failure here, whereas discard passes over it silently.
    if (!f.exists() || !allowed(Change::Remove, r))
        return false;
    if (!f.remove()) {
        // Windows deletes read-only files only after the attribute is cleared; do the same.
        f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
        return f.remove();
    }
    return true;
}

bool rename(const QString &from, const QString &to, bool replace)
{
    const QString src = resolve(from);
    const QString dst = resolve(to);
    // An existing target is refused without replace, and a path renamed onto itself even with it.
    if (QFileInfo::exists(dst) && (!replace || src == dst))
        return false;
    if (!allowed(Change::Rename, dst))
        return false;
        // The system's rename only: QFile::rename falls back to an unchecked copy and delete
        // across volumes, where moveVerified is the way.
#ifdef Q_OS_WIN
    // The C library's rename refuses an existing target here, copies across volumes and
    // takes names in the ANSI code page only.
    const std::wstring s = win32::longPath(QDir::toNativeSeparators(src).toStdWString());
    const std::wstring d = win32::longPath(QDir::toNativeSeparators(dst).toStdWString());
    // MOVEFILE_COPY_ALLOWED is left out, so a move to another volume fails and becomes EXDEV below
    // instead of turning into a copy.
    if (::MoveFileExW(s.c_str(), d.c_str(), MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0)))
        return true;
    // Mapped to errno values so that callers and failureCause can treat both platforms alike;
    // errors not listed become EIO.
    switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        errno = ENOENT;
        break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        errno = EEXIST;
        break;
    case ERROR_NOT_SAME_DEVICE:
        errno = EXDEV;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        errno = EACCES;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        errno = ENOSPC;
        break;
    case ERROR_WRITE_PROTECT:
        errno = EROFS;
        break;
    default:
        errno = EIO;
    }
    return false;
#else
    const QByteArray s = QFile::encodeName(src);
    const QByteArray d = QFile::encodeName(dst);
#ifdef Q_OS_LINUX
    // Without `replace` a file that appears meanwhile (a Dropbox download) stays too.
    // EINVAL: the file system cannot promise that, and the check above has to do.
    if (!replace) {
        // The kernel checks and renames in one step, so a target that appeared after the test
        // above gives EEXIST.
        if (::renameat2(AT_FDCWD, s.constData(), AT_FDCWD, d.constData(), RENAME_NOREPLACE) == 0)
            return true;
        // Errors other than EINVAL are final: going on after EEXIST would overwrite the very file
        // to be kept.
        if (errno != EINVAL)
            return false;
    }
#endif
    return std::rename(s.constData(), d.constData()) == 0;
#endif
}

static QDir::Filters filtersFor(EntryKind kind)
{
    // Hidden and System bring in the dot files and special files that a listing by Files or Dirs
    // alone leaves out.
    QDir::Filters f = QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    switch (kind) {
    case EntryKind::Files:
        return f | QDir::Files;
    case EntryKind::Folders:
        return f | QDir::Dirs;
    case EntryKind::All:
        return f | QDir::Files | QDir::Dirs;
    }
    return f;
}

QStringList entryNames(const QString &folder, EntryKind kind, bool sorted)
{
    QDir dir(resolve(folder));
    if (!dir.exists())
        return {};
    return dir.entryList(filtersFor(kind), sorted ? (QDir::Name | QDir::IgnoreCase) : QDir::NoSort);
}

QFileInfoList entries(const QString &folder, EntryKind kind, bool sorted)
{
    QDir dir(resolve(folder));
    if (!dir.exists())
        return {};
    return dir.entryInfoList(filtersFor(kind), sorted ? (QDir::Name | QDir::IgnoreCase) : QDir::NoSort);
}

QList<FolderEntry> folderEntries(const QString &folder)
{
    QList<FolderEntry> out;
    if (folder.isEmpty())
        return out;
    const QString r = resolve(folder);
#ifdef Q_OS_WIN
    for (const QFileInfo &fi : QDir(r).entryInfoList(filtersFor(EntryKind::All), QDir::NoSort))
        out.append({fi.fileName(), fi.isFile(), fi.isDir(), fi.lastModified().toMSecsSinceEpoch()});
#else
    DIR *dir = ::opendir(QFile::encodeName(r).constData());
    if (!dir)
        return out;
    // Lets fstatat look names up relative to the open folder, without building a full path for
    // each.
    const int fd = ::dirfd(dir);
    while (const dirent *e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        FolderEntry entry;
        entry.name = QFile::decodeName(e->d_name);
        struct stat st {};
        // Follows a link first, so a linked file or folder counts as its target. For a dangling
        // link the second call reads the link itself, which is neither. If both fail, the entry is
        // still listed by name.
        if (::fstatat(fd, e->d_name, &st, 0) == 0 || ::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            entry.isFile = S_ISREG(st.st_mode);
            entry.isDir = S_ISDIR(st.st_mode);
            // Whole milliseconds: 5 s and 123456789 ns give 5123. The cast comes before the
            // multiplication so that it is done in 64 bits.
            entry.modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
        }
        out.append(std::move(entry));
    }
    ::closedir(dir);
#endif
    return out;
}

bool readAll(const QString &path, QByteArray &out)
{
    QFile f(resolve(path));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // out is overwritten even if reading breaks off, so its content counts only when true is
    // returned.
    out = f.readAll();
    return f.error() == QFileDevice::NoError;
}

namespace {
constexpr qsizetype kNameMax = 255; // bytes per name on every file system a medium uses
// isTemporaryName knows leftovers by this suffix; after a change, those of earlier runs would no
// longer be recognised.
const QLatin1String kPartSuffix(".carrivane-part");

int systemSync(int fd)
{
#ifdef Q_OS_WIN
    return ::_commit(fd);
#else
    return ::fsync(fd);
#endif
}
} // namespace

namespace detail {
// Null means the real system call.
std::atomic<testing::SyncCall> g_sync{nullptr};
std::atomic<testing::ChunkHook> g_chunkHook{nullptr};
std::atomic<bool> g_renameWithinVolume{true};

int syncFd(int fd)
{
    const testing::SyncCall call = g_sync.load();
    return call ? call(fd) : systemSync(fd);
}

// Forces the folder entry of a rename to the device. File systems that cannot do that
// (EINVAL) have nothing more to force.
int syncFolder(const QString &folder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    // Nothing is done here; the Windows branch of rename already asks for write-through.
    return 0;
#else
    if (const int refused = beforeChange(Change::Flush, folder); refused != 0)
        return refused;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int rc = syncFd(fd);
    // Saved before close, which may overwrite errno.
    const int err = rc == 0 ? 0 : errno;
    ::close(fd);
    return err == EINVAL || err == ENOTSUP ? 0 : err;
#endif
}

#ifndef Q_OS_WIN
// Forces a whole volume, given an open folder of it.
int syncVolume(int fd)
{
    if (const testing::SyncCall call = g_sync.load())
        return call(fd);
#ifdef Q_OS_LINUX
    return ::syncfs(fd);
#else
    return ::fsync(fd);
#endif
}
#endif

QString tempPathBeside(const QString &target)
{
    // The temporary file sits in the target's own folder, so the later rename stays within one
    // folder.
    const QFileInfo fi(target);
    return fi.absolutePath() + u'/' + temporaryFileName(fi.fileName());
}

// Opens a copy's source without following a link put there after it was looked at; the
// errno value of the failure, else 0. ELOOP: the source is a link.
int openSource(QFile &in, const QString &path)
{
#ifdef Q_OS_WIN
    in.setFileName(path);
    // Cleared first because Qt may leave errno untouched, and a stale value would be reported as
    // the cause.
    errno = 0;
    return in.open(QIODevice::ReadOnly) ? 0 : (errno != 0 ? errno : EIO);
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    const bool statOk = ::fstat(fd, &st) == 0;
    // Folders can be opened for reading too. The type is taken from the descriptor, so it belongs
    // to exactly what will be read, not to whatever the path names by now.
    if (!statOk || !S_ISREG(st.st_mode)) {
        const int err = statOk ? EINVAL : errno; // not a file any more since it was looked at
        ::close(fd);
        return err;
    }
#ifdef Q_OS_LINUX
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    // On success the QFile takes over the descriptor and closes it; on failure it is closed by
    // hand below.
    if (in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return 0;
    ::close(fd);
    return EIO;
#endif
}

qint64 currentSize(const QFile &in, const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(in);
    return QFileInfo(path).size();
#else
    Q_UNUSED(path);
    struct stat st {};
    // Asks the open handle, so the size is that of the file being read even if the path now names
    // another. -1 means it could not be found out.
    return ::fstat(in.handle(), &st) == 0 ? qint64(st.st_size) : -1;
#endif
}

// Opens a fresh temporary file; a file or link of that name left by an earlier run is
// removed first, so the write never goes through a link planted there.
bool openFresh(QFile &out, int *err)
{
    discard(out.fileName());
    if (const int refused = beforeChange(Change::Create, out.fileName()); refused != 0) {
        *err = refused;
        return false;
    }
    errno = 0;
    // NewOnly makes the open fail if the name has appeared again since the removal. Unbuffered
    // hands each write straight to the system, so a full disk shows at the write itself.
    if (out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return true;
    *err = errno;
#ifdef Q_OS_WIN
    // Qt opens through CreateFileW there, which leaves errno as it was: the cause is read
    // from what is left.
    if (*err == 0 && !QFileInfo(QFileInfo(out.fileName()).absolutePath()).isDir())
        *err = ENOENT;
    else if (*err == 0 && out.error() == QFileDevice::PermissionsError)
        *err = EACCES;
#endif
    return false;
}
} // namespace detail

using detail::tempPathBeside;

QString failureCause(int err)
{
    const QString sys = QString::fromLocal8Bit(std::strerror(err));
    QString cause;
    switch (err) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    // A file larger than the file system allows is reported in the same words.
    case EFBIG:
        cause = QStringLiteral("no space left on the medium");
        break;
    case EIO:
    case ENODEV:
    case ENXIO:
#ifdef ESTALE
    case ESTALE:
#endif
#ifdef ENOTCONN
    case ENOTCONN:
#endif
        cause = QStringLiteral("the medium is gone or cannot be read");
        break;
    case ENOENT:
        cause = QStringLiteral("the file or its folder is gone");
        break;
    case EROFS:
        cause = QStringLiteral("the medium is write-protected");
        break;
    case EACCES:
    case EPERM:
        cause = QStringLiteral("no permission");
        break;
    default:
        // 0 is no error number, and the system would word it as a success.
        return err == 0 ? QStringLiteral("unknown cause") : sys;
    }
    return cause + QStringLiteral(" (") + sys + u')';
}

bool sameVolume(const QString &a, const QString &b)
{
    // A target need not exist yet, so its nearest existing parent stands in for it: if only
    // /media/stick exists, /media/stick/new/a.txt is judged by /media/stick. The root ends the
    // climb.
    const auto existing = [](const QString &path) {
        QString p = QFileInfo(resolve(path)).absoluteFilePath();
        while (!QFileInfo::exists(p) && !QFileInfo(p).isRoot())
            p = QFileInfo(p).absolutePath();
        return p;
    };
#ifdef Q_OS_WIN
    // Compares the drive letter and colon: C:/a and c:/b match, C:/a and D:/a do not.
    return existing(a).left(2).compare(existing(b).left(2), Qt::CaseInsensitive) == 0;
#else
    struct stat sa {
    }, sb{};
    // If either stat fails, the volumes count as different.
    if (::stat(QFile::encodeName(existing(a)).constData(), &sa) != 0
        || ::stat(QFile::encodeName(existing(b)).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev;
#endif
}

QString temporaryFileName(const QString &fileName)
{
    const QString full = u'.' + fileName + kPartSuffix;
    // Measured in encoded bytes, not characters. With the dot and the 15-byte suffix, a name of up
    // to 239 bytes still fits whole.
    if (QFile::encodeName(full).size() <= kNameMax)
        return full;
    // Shortened by whole characters; the hash keeps two long names with one beginning apart.
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(fileName.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    // The 2 is for the leading dot and the tilde. With 8 hash characters and the suffix of 15,
    // this leaves 255 - 2 - 8 - 15 = 230 bytes for the head.
    const qsizetype room = kNameMax - 2 - hash.size() - kPartSuffix.size();
    QString head;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < fileName.size();) {
        // A surrogate pair is two units but one character, so both are taken or neither.
        const qsizetype n = fileName.at(i).isHighSurrogate() && i + 1 < fileName.size() ? 2 : 1;
        const qsizetype b = QFile::encodeName(fileName.mid(i, n)).size();
        // With 229 bytes used, a character of two bytes no longer fits and the head ends before
        // it.
        if (bytes + b > room)
            break;
        head += fileName.mid(i, n);
        bytes += b;
        i += n;
    }
    return u'.' + head + u'~' + hash + kPartSuffix;
}

QString temporaryNameFor(const QString &target) { return tempPathBeside(target); }

bool isTemporaryName(const QString &fileName)
{
    // The size test asks for at least one character between the dot and the suffix, so the bare
    // suffix is not taken for a temporary file.
    return fileName.size() > kPartSuffix.size() + 1 && fileName.startsWith(u'.')
           && fileName.endsWith(kPartSuffix, Qt::CaseInsensitive);
}

namespace testing {
// Holds for the whole process until set again; null brings back the system call.
void setSyncCall(SyncCall call) { detail::g_sync = call; }
void setChunkHook(ChunkHook hook) { detail::g_chunkHook = hook; }
void setRenameWithinVolume(bool on) { detail::g_renameWithinVolume = on; }

InjectFaults::InjectFaults(FaultInjector *injector)
{
    // Cleared before the injector is published, so an earlier stop does not refuse the first
    // change under the new one.
    g_stopped.store(false);
    g_injector.store(injector, std::memory_order_release);
}

InjectFaults::~InjectFaults()
{
    // Sets null, not the injector that was there before, so these objects cannot be nested.
    g_injector.store(nullptr, std::memory_order_release);
    g_stopped.store(false);
}

bool stopped() { return g_stopped.load(); }
} // namespace testing

} // namespace carrivane::files
