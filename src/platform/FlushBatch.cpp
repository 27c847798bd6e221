/*
 * Postpones the flushes of freshly placed files so that one commit() can force them out volume by
 * volume. A write first calls flushBeforePlacing(), which asks mayHold() whether the flush can
 * wait, then renames its temporary file, then calls placed() with the same `held` value, which
 * queues the target through hold() or flushes it there. The queues and the open flag share one
 * mutex, since copies on other threads add to them. commit() closes the batch, flushes, and
 * deletes the sources of moves last, so a source outlives its copy's time in memory.
 */
#include "platform/FlushBatch.h"

#include "platform/FileOps.h"
#include "platform/FileOpsInternal.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace carrivane::files {

using detail::allowed;
using paths::resolve;

FlushBatch::FlushBatch(bool holdSources) : m_holdSources(holdSources)
{
#ifdef Q_OS_LINUX
    // Elsewhere the flag stays false, so the hold functions return false and callers flush at
    // once.
    m_open = true;
#endif
}

// The Outcome is dropped here; a caller that has to report failures calls commit() itself, after
// which this second call finds the batch closed and does nothing.
FlushBatch::~FlushBatch() { commit(); }

bool FlushBatch::mayHold(const QString &target) const
{
    const std::lock_guard lock(m_mutex);
    // A new file written twice shows why both tests are needed: the second write finds the target
    // existing, but as it is in m_held its flush may still wait.
    return m_open && (m_held.contains(target) || !QFileInfo(target).exists());
}

bool FlushBatch::hold(const QString &target)
{
    const std::lock_guard lock(m_mutex);
    if (!m_open)
        return false;
    // The set keeps a target that is rewritten while held from being listed, and reported, twice.
    if (!m_held.contains(target)) {
        m_held.insert(target);
        m_inOrder.append(target);
    }
    return true;
}

bool FlushBatch::holdRenamed(const QString &target)
{
    const std::lock_guard lock(m_mutex);
    if (m_open)
        m_renamed.append(target);
    return m_open;
}

// commit() learns of failed flushes from the targets given to hold() or holdRenamed(), so the
// target must be queued there too, spelled the same; otherwise its source would be deleted without
// that check.
bool FlushBatch::holdMove(const QString &target, const QString &source)
{
    const std::lock_guard lock(m_mutex);
    if (m_open)
        m_moves.append({target, source});
    return m_open;
}

FlushBatch::Outcome FlushBatch::commit()
{
    Outcome out;
    QStringList inOrder;
    QStringList renamed;
    QList<QPair<QString, QString>> moves;
    {
        // Closed first: a copy that ends meanwhile flushes on its own instead.
        const std::lock_guard lock(m_mutex);
        if (!m_open)
            return out;
        m_open = false;
        inOrder = std::move(m_inOrder);
        renamed = std::move(m_renamed);
        moves = std::move(m_moves);
        m_held.clear();
    }
    QHash<QString, QString> failedTargets; // target -> error
    const QStringList placedFiles = inOrder + renamed;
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
        // Any open folder of the volume will do for syncVolume(), so the first file's parent
        // stands for the group: 300 files on a stick and 2 on the disk take two flushes.
        const QString folder = QFileInfo(it.value().first()).absolutePath();
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int err = fd < 0 ? errno : beforeChange(Change::Flush, folder);
        if (fd >= 0) {
            if (err == 0 && detail::syncVolume(fd) != 0)
                err = errno != 0 ? errno : EIO;
            ::close(fd);
        }
        // The error is for the volume as a whole and does not tell which file it hit, so all
        // targets grouped under it count as failed.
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
    for (const auto &[target, source] : std::as_const(moves)) {
        // Two moves may name one source; once it is gone, a second removal would be reported as a
        // source left behind.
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

int flushBeforePlacing(int fd, const QString &target, FlushBatch *batch, bool *held)
{
    *held = batch && batch->mayHold(target);
    if (*held)
        return 0;
    if (const int refused = beforeChange(Change::Flush, target); refused != 0)
        return refused;
    // EIO stands in when errno is 0, because returning 0 would read as success.
    return detail::syncFd(fd) == 0 ? 0 : (errno != 0 ? errno : EIO);
}

int placed(const QString &target, FlushBatch *batch, bool held)
{
    if (!held)
        return detail::syncFolder(QFileInfo(target).absolutePath());
    if (batch && batch->hold(target))
        return 0;
    // The batch was committed meanwhile: flush as without one.
    QFile again(target);
    if (!again.open(QIODevice::ReadOnly))
        return errno != 0 ? errno : EIO;
    if (const int refused = beforeChange(Change::Flush, target); refused != 0)
        return refused;
    if (detail::syncFd(again.handle()) != 0)
        return errno != 0 ? errno : EIO;
    return detail::syncFolder(QFileInfo(target).absolutePath());
}

} // namespace carrivane::files
