#include "platform/VerifiedCopy.h"

#include "platform/FileOps.h"
#include "platform/FileOpsInternal.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

namespace carrivane::files {

using detail::currentSize;
using detail::kChunk;
#ifdef Q_OS_LINUX
using detail::kKernelChunk;
#endif
using detail::openFresh;
using detail::openSource;
using detail::tempPathBeside;
using paths::resolve;

CopyResult copyVerified(const QString &from, const QString &to, bool replace, const CopyProgress &progress,
                        FlushBatch *batch)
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
        if (const testing::ChunkHook hook = detail::g_chunkHook.load())
            hook(done);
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
        if (const int syncErr = flushBeforePlacing(out.handle(), dst, batch, &res.held); syncErr != 0) {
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
    if (const int dirErr = placed(dst, batch, res.held); dirErr != 0) {
        // The copy is whole but may not outlive a pulled stick: a move keeps its source.
        res.error = QStringLiteral("cannot flush the folder of %1 to the medium: %2").arg(to, failureCause(dirErr));
        return res;
    }
    res.ok = true;
    return res;
}

CopyResult moveVerified(const QString &from, const QString &to, bool replace, const CopyProgress &progress,
                        FlushBatch *batch)
{
    // Within one volume a move is a rename, as on Windows: nothing is copied and the file is
    // never in neither place. Anything the rename cannot do is left to the copy below.
    const QString src = resolve(from);
    const QString dst = resolve(to);
    const QFileInfo srcInfo(src);
    if (detail::g_renameWithinVolume && srcInfo.isFile() && !srcInfo.isSymLink() && src != dst
        && sameVolume(src, QFileInfo(dst).absolutePath()) && rename(src, dst, replace)) {
        CopyResult res;
        res.ok = true;
        // Both folder entries changed; the batch forces them with the rest.
        res.held = batch && batch->holdRenamed(dst);
        if (!res.held) {
            // Should these fail, a power cut can at worst bring back the old name: the file
            // is under one name or the other either way.
            (void)detail::syncFolder(QFileInfo(dst).absolutePath());
            (void)detail::syncFolder(srcInfo.absolutePath());
        }
        if (progress)
            progress(srcInfo.size(), srcInfo.size());
        return res;
    }
    // Within one nearly full volume the space of each source is needed back at once.
    FlushBatch *copyBatch = batch && batch->holdsSources() ? batch : nullptr;
    CopyResult res = copyVerified(from, to, replace, progress, copyBatch);
    if (!res.ok)
        return res;
    // (A batch committed meanwhile has had placed() flush the copy as without one.)
    if (res.held && copyBatch && copyBatch->holdMove(resolve(to), from))
        return res;
    if (!removeFile(from)) {
        // The target is whole; the source staying behind loses nothing.
        res.error = QStringLiteral("copied, but could not remove %1").arg(from);
    }
    return res;
}

} // namespace carrivane::files
