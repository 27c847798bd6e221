#include "platform/FileOps.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>

#include <QCryptographicHash>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <atomic>
#include <memory>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif
#ifdef Q_OS_WIN
#include <io.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace carrivane::files {

using paths::resolve;

bool exists(const QString &path) { return !path.isEmpty() && QFileInfo::exists(resolve(path)); }
bool isFile(const QString &path) { return !path.isEmpty() && QFileInfo(resolve(path)).isFile(); }
bool isDir(const QString &path) { return !path.isEmpty() && QFileInfo(resolve(path)).isDir(); }
QFileInfo info(const QString &path) { return QFileInfo(resolve(path)); }
QDateTime lastModified(const QString &path) { return info(path).lastModified(); }
qint64 size(const QString &path) { return info(path).size(); }

namespace {
std::atomic<testing::FaultInjector *> g_injector{nullptr};
std::atomic<bool> g_stopped{false};

// Whether the injector lets a change through; errno set as the system call would when not.
bool allowed(Change change, const QString &path)
{
    if (const int err = beforeChange(change, path); err != 0) {
        errno = err;
        return false;
    }
    return true;
}
} // namespace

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
        return fault.error != 0 ? fault.error : EIO;
    case testing::Fault::Kind::Stop:
        g_stopped.store(true);
        return ECANCELED;
    }
    return 0;
}

void discard(const QString &path)
{
    const QFileInfo fi(path);
    if ((fi.exists() || fi.isSymLink()) && beforeChange(Change::Remove, path) == 0)
        QFile::remove(path);
}

bool makePath(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString r = resolve(folder);
    if (QFileInfo(r).isDir())
        return true;
    return allowed(Change::MakeFolder, r) && QDir().mkpath(r) && QFileInfo(r).isDir();
}

bool removeFile(const QString &path)
{
    const QString r = resolve(path);
    QFile f(r);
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
    if (QFileInfo::exists(dst) && (!replace || src == dst))
        return false;
    if (!allowed(Change::Rename, dst))
        return false;
    // The system's rename only: QFile::rename falls back to an unchecked copy and delete
    // across volumes, where moveVerified is the way.
    const QByteArray s = QFile::encodeName(src);
    const QByteArray d = QFile::encodeName(dst);
#ifdef Q_OS_LINUX
    // Without `replace` a file that appears meanwhile (a Dropbox download) stays too.
    // EINVAL: the file system cannot promise that, and the check above has to do.
    if (!replace) {
        if (::renameat2(AT_FDCWD, s.constData(), AT_FDCWD, d.constData(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EINVAL)
            return false;
    }
#endif
    return std::rename(s.constData(), d.constData()) == 0;
}

static QDir::Filters filtersFor(EntryKind kind)
{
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
    const int fd = ::dirfd(dir);
    while (const dirent *e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        FolderEntry entry;
        entry.name = QFile::decodeName(e->d_name);
        struct stat st {};
        if (::fstatat(fd, e->d_name, &st, 0) == 0 || ::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            entry.isFile = S_ISREG(st.st_mode);
            entry.isDir = S_ISDIR(st.st_mode);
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
    out = f.readAll();
    return f.error() == QFileDevice::NoError;
}

namespace {
// Big enough for the disk to stream, small enough to stay in the processor's cache.
constexpr qint64 kChunk = 1024 * 1024;
#ifdef Q_OS_LINUX
// Per call of the kernel's copy: progress and a stop still come a few times a second.
constexpr qint64 kKernelChunk = 8 * 1024 * 1024;
#endif
constexpr qsizetype kNameMax = 255; // bytes per name on every file system a medium uses
const QLatin1String kPartSuffix(".carrivane-part");

int systemSync(int fd)
{
#ifdef Q_OS_WIN
    return ::_commit(fd);
#else
    return ::fsync(fd);
#endif
}

testing::SyncCall g_sync = nullptr;
testing::ChunkHook g_chunkHook = nullptr;
bool g_renameWithinVolume = true;

int syncFd(int fd) { return g_sync ? g_sync(fd) : systemSync(fd); }

// Forces the folder entry of a rename to the device. File systems that cannot do that
// (EINVAL) have nothing more to force.
int syncFolder(const QString &folder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return 0;
#else
    if (const int refused = beforeChange(Change::Flush, folder); refused != 0)
        return refused;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int rc = syncFd(fd);
    const int err = rc == 0 ? 0 : errno;
    ::close(fd);
    return err == EINVAL || err == ENOTSUP ? 0 : err;
#endif
}

#ifndef Q_OS_WIN
// Forces a whole volume, given an open folder of it.
int syncVolume(int fd)
{
    if (g_sync)
        return g_sync(fd);
#ifdef Q_OS_LINUX
    return ::syncfs(fd);
#else
    return ::fsync(fd);
#endif
}
#endif

QString tempPathBeside(const QString &target)
{
    const QFileInfo fi(target);
    return fi.absolutePath() + u'/' + temporaryFileName(fi.fileName());
}

// Opens a copy's source without following a link put there after it was looked at; the
// errno value of the failure, else 0. ELOOP: the source is a link.
int openSource(QFile &in, const QString &path)
{
#ifdef Q_OS_WIN
    in.setFileName(path);
    errno = 0;
    return in.open(QIODevice::ReadOnly) ? 0 : (errno != 0 ? errno : EIO);
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    const bool statOk = ::fstat(fd, &st) == 0;
    if (!statOk || !S_ISREG(st.st_mode)) {
        const int err = statOk ? EINVAL : errno; // not a file any more since it was looked at
        ::close(fd);
        return err;
    }
#ifdef Q_OS_LINUX
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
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
    if (out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return true;
    *err = errno;
    return false;
}
} // namespace

QString failureCause(int err)
{
    const QString sys = QString::fromLocal8Bit(std::strerror(err));
    QString cause;
    switch (err) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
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
        return err == 0 ? QStringLiteral("unknown cause") : sys;
    }
    return cause + QStringLiteral(" (") + sys + u')';
}

bool sameVolume(const QString &a, const QString &b)
{
    const auto existing = [](const QString &path) {
        QString p = QFileInfo(resolve(path)).absoluteFilePath();
        while (!QFileInfo::exists(p) && !QFileInfo(p).isRoot())
            p = QFileInfo(p).absolutePath();
        return p;
    };
#ifdef Q_OS_WIN
    return existing(a).left(2).compare(existing(b).left(2), Qt::CaseInsensitive) == 0;
#else
    struct stat sa {
    }, sb{};
    if (::stat(QFile::encodeName(existing(a)).constData(), &sa) != 0
        || ::stat(QFile::encodeName(existing(b)).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev;
#endif
}

QString temporaryFileName(const QString &fileName)
{
    const QString full = u'.' + fileName + kPartSuffix;
    if (QFile::encodeName(full).size() <= kNameMax)
        return full;
    // Shortened by whole characters; the hash keeps two long names with one beginning apart.
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(fileName.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    const qsizetype room = kNameMax - 2 - hash.size() - kPartSuffix.size();
    QString head;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < fileName.size();) {
        const qsizetype n = fileName.at(i).isHighSurrogate() && i + 1 < fileName.size() ? 2 : 1;
        const qsizetype b = QFile::encodeName(fileName.mid(i, n)).size();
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
    return fileName.size() > kPartSuffix.size() + 1 && fileName.startsWith(u'.')
           && fileName.endsWith(kPartSuffix, Qt::CaseInsensitive);
}

struct FlushBatch::State {
    QMutex mutex;
    bool holdSources = true;
    QSet<QString> held;                   // resolved targets
    QStringList inOrder;                  // the same, as they were placed
    QList<QPair<QString, QString>> moves; // target, source
    // Moved by a rename: the only copy, so never replaced unflushed as a held file may be.
    QStringList renamed;
};

namespace {
std::atomic<FlushBatch::State *> g_batch{nullptr};
thread_local bool t_flushAtOnce = false; // a move that must give its source's space back at once

// Whether the open batch may take over the flush of a file renamed over `target`: nothing
// older is replaced, or what is replaced is itself still waiting.
bool holds(FlushBatch::State *b, const QString &target)
{
    if (!b || t_flushAtOnce)
        return false;
    QMutexLocker lock(&b->mutex);
    return b->held.contains(target) || !QFileInfo(target).exists();
}
} // namespace

FlushBatch::FlushBatch(bool holdSources)
{
#ifdef Q_OS_LINUX
    auto *state = new State;
    state->holdSources = holdSources;
    State *none = nullptr;
    if (g_batch.compare_exchange_strong(none, state))
        m_state = state;
    else
        delete state;
#else
    Q_UNUSED(holdSources);
#endif
}

FlushBatch::~FlushBatch() { commit(); }

FlushBatch::Outcome FlushBatch::commit()
{
    Outcome out;
    if (!m_state)
        return out;
    State *state = m_state;
    m_state = nullptr;
    g_batch.store(nullptr);
    std::unique_ptr<State> owned(state);
    QHash<QString, QString> failedTargets; // target -> error
    const QStringList placedFiles = state->inOrder + state->renamed;
#ifndef Q_OS_WIN
    // One flush per volume. A write that failed earlier in the background is still reported
    // by it, as the error has not been seen by anyone yet.
    QHash<quint64, QStringList> byVolume;
    for (const QString &target : placedFiles) {
        struct stat st {};
        if (::lstat(QFile::encodeName(target).constData(), &st) == 0)
            byVolume[quint64(st.st_dev)].append(target);
        else // a pulled stick: what was only in memory is lost with it
            failedTargets.insert(target, QStringLiteral("cannot flush %1 to the medium: %2")
                                             .arg(QDir::toNativeSeparators(target), failureCause(errno)));
    }
    for (auto it = byVolume.cbegin(); it != byVolume.cend(); ++it) {
        const QString folder = QFileInfo(it.value().first()).absolutePath();
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int err = fd < 0 ? errno : beforeChange(Change::Flush, folder);
        if (fd >= 0) {
            if (err == 0 && syncVolume(fd) != 0)
                err = errno != 0 ? errno : EIO;
            ::close(fd);
        }
        if (err != 0)
            for (const QString &target : it.value())
                failedTargets.insert(target, QStringLiteral("cannot flush %1 to the medium: %2")
                                                 .arg(QDir::toNativeSeparators(target), failureCause(err)));
    }
#endif
    for (const QString &target : placedFiles)
        if (failedTargets.contains(target))
            out.notFlushed.append({target, QString(), failedTargets.value(target)});
    QSet<QString> removed;
    for (const auto &[target, source] : std::as_const(state->moves)) {
        if (removed.contains(source))
            continue;
        if (failedTargets.contains(target)) {
            for (Failure &f : out.notFlushed)
                if (f.target == target)
                    f.source = source;
            continue;
        }
        // Deleted or replaced by a link since: the source is all there is.
        const QFileInfo placedFile(target);
        if (placedFile.isSymLink() || !placedFile.isFile()) {
            out.notFlushed.append({target, source, QStringLiteral("%1 is gone, %2 kept").arg(target, source)});
            continue;
        }
        if (allowed(Change::Remove, resolve(source)) && QFile::remove(resolve(source)))
            removed.insert(source);
        else
            out.sourcesLeft.append({target, source, QStringLiteral("copied, but could not remove %1").arg(source)});
    }
    return out;
}

int flushBeforePlacing(int fd, const QString &target, bool *held)
{
    *held = holds(g_batch.load(), target);
    if (*held)
        return 0;
    if (const int refused = beforeChange(Change::Flush, target); refused != 0)
        return refused;
    return syncFd(fd) == 0 ? 0 : (errno != 0 ? errno : EIO);
}

int placed(const QString &target, bool held)
{
    if (!held)
        return syncFolder(QFileInfo(target).absolutePath());
    if (FlushBatch::State *b = g_batch.load()) {
        QMutexLocker lock(&b->mutex);
        if (!b->held.contains(target)) {
            b->held.insert(target);
            b->inOrder.append(target);
        }
        return 0;
    }
    // The batch was committed meanwhile: flush as without one.
    QFile again(target);
    if (!again.open(QIODevice::ReadOnly))
        return errno != 0 ? errno : EIO;
    if (const int refused = beforeChange(Change::Flush, target); refused != 0)
        return refused;
    if (syncFd(again.handle()) != 0)
        return errno != 0 ? errno : EIO;
    return syncFolder(QFileInfo(target).absolutePath());
}

namespace testing {
void setSyncCall(SyncCall call) { g_sync = call; }
void setChunkHook(ChunkHook hook) { g_chunkHook = hook; }
void setRenameWithinVolume(bool on) { g_renameWithinVolume = on; }

InjectFaults::InjectFaults(FaultInjector *injector)
{
    g_stopped.store(false);
    g_injector.store(injector, std::memory_order_release);
}

InjectFaults::~InjectFaults()
{
    g_injector.store(nullptr, std::memory_order_release);
    g_stopped.store(false);
}

bool stopped() { return g_stopped.load(); }
} // namespace testing

bool writeAtomically(const QString &path, const QByteArray &bytes)
{
    const QString r = resolve(path);
    const QFileInfo target(r);
    // A write-protected file stays as it is, as the Windows calls leave it.
    if (target.exists() && !target.isSymLink() && !target.isWritable())
        return false;
    QFile out(tempPathBeside(r));
    int err = 0;
    if (!openFresh(out, &err))
        return false;
    bool held = false;
    bool ok = allowed(Change::Write, out.fileName()) && out.write(bytes) == bytes.size()
              && flushBeforePlacing(out.handle(), r, &held) == 0;
    out.close();
    ok = ok && out.error() == QFileDevice::NoError;
    if (ok && target.exists() && !target.isSymLink())
        out.setPermissions(target.permissions());
    if (!ok || !rename(out.fileName(), r, true)) {
        discard(out.fileName());
        return false;
    }
    // The new file is in place and whole; forcing the entry too is all that is left to try.
    (void)placed(r, held);
    return true;
}

CopyResult copyVerified(const QString &from, const QString &to, bool replace, const CopyProgress &progress)
{
    CopyResult res;
    const QString src = resolve(from);
    const QString dst = resolve(to);
    const QFileInfo srcInfo(src);
    if (srcInfo.isSymLink()) {
        res.error = QStringLiteral("%1 is a link, not followed").arg(from);
        return res;
    }
    if (!srcInfo.isFile()) {
        res.error = QStringLiteral("source missing: %1").arg(from);
        return res;
    }
    if (QFileInfo::exists(dst) && !replace) {
        res.error = QStringLiteral("target exists: %1").arg(to);
        return res;
    }
    if (src == dst) {
        res.error = QStringLiteral("source and target are the same file: %1").arg(from);
        return res;
    }
    if (const int refused = beforeChange(Change::Copy, dst); refused != 0) {
        res.error = QStringLiteral("cannot write %1: %2").arg(to, failureCause(refused));
        return res;
    }
    QFile in;
    if (int err = openSource(in, src); err != 0) {
        res.error = err == ELOOP ? QStringLiteral("%1 is a link, not followed").arg(from)
                                 : QStringLiteral("cannot read %1: %2").arg(from, failureCause(err));
        return res;
    }
    const qint64 total = in.size();
    QFile out(tempPathBeside(dst));
    const QString part = out.fileName();
    int err = 0;
    if (!openFresh(out, &err)) {
        res.error = QStringLiteral("cannot write %1: %2").arg(to, failureCause(err));
        return res;
    }
    qint64 done = 0;
    bool failed = false;
    const auto advanced = [&](qint64 n) {
        done += n;
        if (g_chunkHook)
            g_chunkHook(done);
        if (progress && !progress(done, total)) {
            res.error = QStringLiteral("copy of %1 stopped").arg(from);
            failed = true;
        }
    };
#ifdef Q_OS_LINUX
    // The kernel's own copy where the two file systems allow it, as cp does: the bytes never
    // pass through this process. Anything it cannot do (other volumes, old kernels, an error)
    // the loop below goes on with from where it stopped, and reports in its own words.
    loff_t inOff = 0;
    loff_t outOff = 0;
    while (!failed) {
        if (const int refused = beforeChange(Change::Write, part); refused != 0) {
            res.error = QStringLiteral("write error in %1: %2").arg(to, failureCause(refused));
            failed = true;
            break;
        }
        const ssize_t n = ::copy_file_range(in.handle(), &inOff, out.handle(), &outOff, size_t(kKernelChunk), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        advanced(n);
    }
    if (!failed && done > 0 && (!in.seek(done) || !out.seek(done))) {
        res.error = QStringLiteral("read error in %1: %2").arg(from, in.errorString());
        failed = true;
    }
#endif
    QByteArray buf;
    if (!failed && done < total)
        buf.resize(static_cast<qsizetype>(std::min(kChunk, std::max<qint64>(total - done, 1))));
    else
        buf.resize(1); // only to see the end of the file
    while (!failed) {
        errno = 0;
        const qint64 n = in.read(buf.data(), buf.size());
        if (n < 0) {
            res.error = QStringLiteral("read error in %1: %2").arg(from, failureCause(errno));
            failed = true;
            break;
        }
        if (n == 0)
            break;
        errno = beforeChange(Change::Write, part);
        if (errno != 0 || out.write(buf.constData(), n) != n) {
            res.error = QStringLiteral("write error in %1: %2").arg(to, failureCause(errno));
            failed = true;
            break;
        }
        advanced(n);
    }
    // A source that changed size while it was read (a download still going on) is not copied.
    if (!failed && (done != total || QFileInfo(part).size() != total || currentSize(in, src) != total)) {
        res.error = QStringLiteral("incomplete copy of %1 (%2 of %3 bytes)").arg(from).arg(done).arg(total);
        failed = true;
    }
    if (!failed) {
        out.setPermissions(srcInfo.permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
        // Keep the source's time stamp, as a Windows copy does; the week selection reads it.
        out.setFileTime(srcInfo.lastModified(), QFileDevice::FileModificationTime);
        if (const int syncErr = flushBeforePlacing(out.handle(), dst, &res.held); syncErr != 0) {
            res.error = QStringLiteral("cannot flush %1 to the medium: %2").arg(to, failureCause(syncErr));
            failed = true;
        }
    }
    errno = 0;
    out.close();
    if (!failed && out.error() != QFileDevice::NoError) {
        res.error = QStringLiteral("write error in %1: %2").arg(to, failureCause(errno));
        failed = true;
    }
    if (failed) {
        discard(part);
        return res;
    }
    errno = 0;
    if (!rename(part, dst, replace)) {
        const int renameErr = errno;
        discard(part);
        res.error = QStringLiteral("cannot put %1 in place: %2").arg(to, failureCause(renameErr));
        return res;
    }
    if (const int dirErr = placed(dst, res.held); dirErr != 0) {
        // The copy is whole but may not outlive a pulled stick: a move keeps its source.
        res.error = QStringLiteral("cannot flush the folder of %1 to the medium: %2").arg(to, failureCause(dirErr));
        return res;
    }
    res.ok = true;
    return res;
}

CopyResult moveVerified(const QString &from, const QString &to, bool replace, const CopyProgress &progress)
{
    FlushBatch::State *batch = g_batch.load();
    // Within one volume a move is a rename, as on Windows: nothing is copied and the file is
    // never in neither place. Anything the rename cannot do is left to the copy below.
    const QString src = resolve(from);
    const QString dst = resolve(to);
    const QFileInfo srcInfo(src);
    if (g_renameWithinVolume && srcInfo.isFile() && !srcInfo.isSymLink() && src != dst
        && sameVolume(src, QFileInfo(dst).absolutePath()) && rename(src, dst, replace)) {
        CopyResult res;
        res.ok = true;
        // Both folder entries changed; the batch forces them with the rest.
        res.held = batch && g_batch.load() == batch;
        if (res.held) {
            QMutexLocker lock(&batch->mutex);
            batch->renamed.append(dst);
        } else {
            // Should these fail, a power cut can at worst bring back the old name: the file
            // is under one name or the other either way.
            (void)syncFolder(QFileInfo(dst).absolutePath());
            (void)syncFolder(srcInfo.absolutePath());
        }
        if (progress)
            progress(srcInfo.size(), srcInfo.size());
        return res;
    }
    // Within one nearly full volume the space of each source is needed back at once.
    t_flushAtOnce = batch && !batch->holdSources;
    CopyResult res = copyVerified(from, to, replace, progress);
    t_flushAtOnce = false;
    if (!res.ok)
        return res;
    // (A batch committed meanwhile has had placed() flush the copy as without one.)
    if (res.held && batch && g_batch.load() == batch) {
        QMutexLocker lock(&batch->mutex);
        batch->moves.append({resolve(to), from});
        return res;
    }
    if (!removeFile(from)) {
        // The target is whole; the source staying behind loses nothing.
        res.error = QStringLiteral("copied, but could not remove %1").arg(from);
    }
    return res;
}

} // namespace carrivane::files
