#include "platform/FileOps.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace carrivane::files {

using paths::resolve;

bool exists(const QString &path) { return !path.isEmpty() && QFileInfo::exists(resolve(path)); }
bool isFile(const QString &path) { return !path.isEmpty() && QFileInfo(resolve(path)).isFile(); }
bool isDir(const QString &path) { return !path.isEmpty() && QFileInfo(resolve(path)).isDir(); }
QFileInfo info(const QString &path) { return QFileInfo(resolve(path)); }
QDateTime lastModified(const QString &path) { return info(path).lastModified(); }
qint64 size(const QString &path) { return info(path).size(); }

bool makePath(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString r = resolve(folder);
    return QDir().mkpath(r) && QFileInfo(r).isDir();
}

bool removeFile(const QString &path)
{
    const QString r = resolve(path);
    QFile f(r);
    if (!f.exists())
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
    case EntryKind::Files: return f | QDir::Files;
    case EntryKind::Folders: return f | QDir::Dirs;
    case EntryKind::All: return f | QDir::Files | QDir::Dirs;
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

bool readAll(const QString &path, QByteArray &out)
{
    QFile f(resolve(path));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    out = f.readAll();
    return f.error() == QFileDevice::NoError;
}

bool writeAtomically(const QString &path, const QByteArray &bytes)
{
    const QString r = resolve(path);
    // A write-protected file stays as it is, as the Windows calls leave it.
    if (QFileInfo::exists(r) && !QFileInfo(r).isWritable())
        return false;
    QSaveFile f(r);
    // Unbuffered: a buffered write that a full disk cuts short is committed as if whole.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

namespace {
constexpr qint64 kChunk = 4 * 1024 * 1024;
const QLatin1String kTempPrefix(".");
const QLatin1String kTempSuffix(".carrivane-part");
} // namespace

QString temporaryNameFor(const QString &target)
{
    const QFileInfo fi(target);
    return fi.absolutePath() + u'/' + kTempPrefix + fi.fileName() + kTempSuffix;
}

bool isTemporaryName(const QString &fileName)
{
    return fileName.size() > kTempPrefix.size() + kTempSuffix.size() && fileName.startsWith(kTempPrefix)
           && fileName.endsWith(kTempSuffix, Qt::CaseInsensitive);
}

CopyResult copyVerified(const QString &from, const QString &to, bool replace, const CopyProgress &progress)
{
    CopyResult res;
    const QString src = resolve(from);
    const QString dst = resolve(to);
    QFile in(src);
    if (!QFileInfo(src).isFile()) {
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
    if (!in.open(QIODevice::ReadOnly)) {
        res.error = QStringLiteral("cannot read %1: %2").arg(from, in.errorString());
        return res;
    }
    const qint64 total = in.size();
    const QString part = temporaryNameFor(dst);
    QFile out(part);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        res.error = QStringLiteral("cannot write %1: %2").arg(to, out.errorString());
        return res;
    }
    QByteArray buf;
    buf.resize(static_cast<qsizetype>(std::min(kChunk, std::max<qint64>(total, 1))));
    qint64 done = 0;
    bool failed = false;
    while (true) {
        const qint64 n = in.read(buf.data(), buf.size());
        if (n < 0) {
            res.error = QStringLiteral("read error in %1: %2").arg(from, in.errorString());
            failed = true;
            break;
        }
        if (n == 0)
            break;
        if (out.write(buf.constData(), n) != n) {
            res.error = QStringLiteral("write error in %1: %2").arg(to, out.errorString());
            failed = true;
            break;
        }
        done += n;
        if (progress && !progress(done, total)) {
            res.error = QStringLiteral("copy of %1 stopped").arg(from);
            failed = true;
            break;
        }
    }
    if (!failed && !out.flush()) {
        res.error = QStringLiteral("write error in %1: %2").arg(to, out.errorString());
        failed = true;
    }
    out.close();
    if (!failed && out.error() != QFileDevice::NoError) {
        res.error = QStringLiteral("write error in %1: %2").arg(to, out.errorString());
        failed = true;
    }
    if (!failed && (done != total || QFileInfo(part).size() != total)) {
        res.error = QStringLiteral("incomplete copy of %1 (%2 of %3 bytes)").arg(from).arg(done).arg(total);
        failed = true;
    }
    if (failed) {
        QFile::remove(part);
        return res;
    }
    out.setPermissions(in.permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    // Keep the source's time stamp, as a Windows copy does; the week selection reads it.
    if (out.open(QIODevice::ReadWrite)) {
        out.setFileTime(QFileInfo(src).lastModified(), QFileDevice::FileModificationTime);
        out.close();
    }
    if (!rename(part, dst, replace)) {
        QFile::remove(part);
        res.error = QStringLiteral("cannot put %1 in place").arg(to);
        return res;
    }
    res.ok = true;
    return res;
}

CopyResult moveVerified(const QString &from, const QString &to, bool replace, const CopyProgress &progress)
{
    CopyResult res = copyVerified(from, to, replace, progress);
    if (!res.ok)
        return res;
    if (!removeFile(from)) {
        // The target is whole; the source staying behind loses nothing.
        res.error = QStringLiteral("copied, but could not remove %1").arg(from);
    }
    return res;
}

} // namespace carrivane::files
