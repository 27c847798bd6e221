/*
 * Mounts a tmpfs on a temporary folder and can detach it in the middle of a copy. pullAfter() arms
 * two hooks: countAndPull() adds up the copied bytes and unmounts at the limit, while
 * recordingSync() takes a snapshot of the files at a folder flush. survivors() returns that
 * snapshot once the pull has happened. The hooks share the globals below with the armed volume.
 */
#include "support/ScratchVolume.h"

#include <QByteArray>
#include <QFile>

#include "platform/FileOps.h"

#include <QDir>
#include <QDirIterator>

#include <atomic>
#include <mutex>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace carrivane::test {

#ifdef Q_OS_WIN
// No volume is mounted on a folder here: isValid() stays false.
ScratchVolume::ScratchVolume(qint64, bool) {}
ScratchVolume::~ScratchVolume() = default;
bool ScratchVolume::makeReadOnly() { return false; }
void ScratchVolume::pullAfter(qint64) {}
bool ScratchVolume::pulled() const { return false; }
QMap<QString, QByteArray> ScratchVolume::survivors() const { return {}; }
#else
namespace {
// The chunk hook is a plain function: the pull it waits for lives here.
std::atomic<qint64> g_pullAt{-1};
std::atomic<qint64> g_written{0};
std::atomic<qint64> g_lastDone{0};
std::atomic<bool> g_pulled{false};
QByteArray g_mountPoint;
int g_heldRoot = -1;
dev_t g_device = 0;
std::mutex g_durableMutex;
QMap<QString, QByteArray> g_durable;

QMap<QString, QByteArray> filesBelow(const QString &root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        if (f.open(QIODevice::ReadOnly))
            out.insert(QDir(root).relativeFilePath(p), f.readAll());
    }
    return out;
}

// A flush of a folder of the stick before the pull makes what is on it then survive.
int recordingSync(int fd)
{
    struct stat st {};
    if (!g_pulled && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == g_device) {
        const std::lock_guard lock(g_durableMutex);
        // Read through the held descriptor, so the listing does not depend on what the mount point
        // path leads to.
        g_durable = filesBelow(QStringLiteral("/proc/self/fd/%1").arg(g_heldRoot));
    }
    return ::fsync(fd);
}

// `done` is a running count within one file. With a limit of 300, calls with 100, 250 and 80 add
// 100, 150 and 80; the total of 330 pulls the volume at the third call.
void countAndPull(qint64 done)
{
    const qint64 last = g_lastDone.exchange(done);
    g_written += done > last ? done - last : done; // no more than before: the next file
    // A failed unmount leaves g_pulled false, so the next chunk tries again.
    if (!g_pulled && g_pullAt >= 0 && g_written >= g_pullAt && ::umount2(g_mountPoint.constData(), MNT_DETACH) == 0)
        g_pulled = true;
}
} // namespace

ScratchVolume::ScratchVolume(qint64 bytes, bool readOnly)
{
    if (!m_dir.isValid())
        return;
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                        readOnly ? static_cast<unsigned long>(MS_RDONLY) : 0UL, options.constData())
                == 0;
}

ScratchVolume::~ScratchVolume()
{
    if (m_held >= 0) {
        files::testing::setChunkHook(nullptr);
        files::testing::setSyncCall(nullptr);
        g_heldRoot = -1;
        g_pullAt = -1;
        ::close(m_held);
    }
    // m_held keeps its number after the close, so pulled() still answers here. The unmount must
    // come before m_dir, destroyed after this body, removes the folder.
    if (m_mounted && !pulled())
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

void ScratchVolume::pullAfter(qint64 bytes)
{
    if (!m_mounted)
        return;
    // The open descriptor keeps the detached file system alive and reachable after the pull.
    if (m_held < 0)
        m_held = ::open(QFile::encodeName(m_dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    g_mountPoint = QFile::encodeName(m_dir.path());
    g_heldRoot = m_held;
    struct stat st {};
    g_device = ::fstat(m_held, &st) == 0 ? st.st_dev : 0;
    // Files already present count as durable, even if no folder flush follows.
    g_durable = filesBelow(root());
    files::testing::setSyncCall(recordingSync);
    g_written = 0;
    g_lastDone = 0;
    g_pulled = false;
    g_pullAt = bytes;
    files::testing::setChunkHook(countAndPull);
}

// g_pulled outlives a volume; the m_held test keeps an unarmed one from reporting an earlier pull.
bool ScratchVolume::pulled() const { return m_held >= 0 && g_pulled; }

QMap<QString, QByteArray> ScratchVolume::survivors() const
{
    if (!pulled())
        return filesBelow(root());
    const std::lock_guard lock(g_durableMutex);
    return g_durable;
}

bool ScratchVolume::makeReadOnly()
{
    return m_mounted
           && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr)
                  == 0;
}
#endif

QString ScratchVolume::root() const { return m_dir.path() + u'/'; }

} // namespace carrivane::test
