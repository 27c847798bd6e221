/*
 * Backs one volume of the world with a tmpfs mounted on its folder, or with the plain folder
 * itself when nothing is mounted. enterPrivateMounts has to succeed before the first volume that
 * mounts, because the constructor mounts at once. pull and plugIn carry the content through a
 * pocket: a renamed folder for a plain volume, an open descriptor on the detached tmpfs for a
 * mounted one. A mounted volume meets its errors in the kernel, a plain one gets them from
 * plainFault.
 */
#include "simulation/Volume.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace carrivane::sim {

namespace {
QByteArray native(const QString &path) { return QFile::encodeName(path); }

// Copies a tree with its time stamps, as a stick keeps them.
void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo fi = it.fileInfo();
        const QString target = to + u'/' + QDir(from).relativeFilePath(fi.filePath());
        if (fi.isDir()) {
            QDir().mkpath(target);
        } else if (fi.isFile()) {
            QDir().mkpath(QFileInfo(target).path());
            QFile::copy(fi.filePath(), target);
            QFile out(target);
            // The copy got the time of copying, so the original's is set afterwards; ReadWrite
            // opens it without cutting off what was just copied.
            if (out.open(QIODevice::ReadWrite))
                out.setFileTime(fi.lastModified(), QFileDevice::FileModificationTime);
        }
    }
}
} // namespace

bool enterPrivateMounts(QString &why)
{
    if (::geteuid() != 0) {
        why = QStringLiteral("not run as root, so no volumes can be mounted");
        return false;
    }
    // The new namespace starts as a copy whose shared mounts still pass changes on, so the
    // MS_PRIVATE step below is needed as well.
    if (::unshare(CLONE_NEWNS) != 0) {
        why = QStringLiteral("no mount namespace of its own: ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Nothing mounted from here on reaches the rest of the machine, and it all goes with us.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why = QStringLiteral("mounts not made private: ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

Volume::Volume(QString folder, qint64 bytes, bool mount) : m_folder(std::move(folder)), m_bytes(bytes)
{
    QDir().mkpath(m_folder);
    // Beside the folder, so that a plain rename will do: sticks/stick-Bram becomes
    // sticks/.pocket-stick-Bram, and World::classify takes the prefix off again.
    m_pocket = QFileInfo(m_folder).path() + QStringLiteral("/.pocket-") + QFileInfo(m_folder).fileName();
    if (mount)
        m_mounted = mountFresh();
}

Volume::~Volume()
{
    if (m_pocketFd >= 0)
        ::close(m_pocketFd);
    if (m_mounted && !m_pulled)
        ::umount2(native(m_folder).constData(), MNT_DETACH);
}

bool Volume::mountFresh()
{
    const QByteArray options = "size=" + QByteArray::number(m_bytes) + ",mode=0755";
    return ::mount("tmpfs", native(m_folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

void Volume::pull()
{
    if (m_pulled)
        return;
    m_pulled = true;
    if (!m_mounted) {
        QDir().rename(m_folder, m_pocket);
        return;
    }
    // Opened before the unmount: afterwards the path leads to the folder below, and without a
    // descriptor the tmpfs could be freed.
    m_pocketFd = ::open(native(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::umount2(native(m_folder).constData(), MNT_DETACH);
    // Gone as a drive letter goes: nothing written by its path lands on the disk below.
    ::rmdir(native(m_folder).constData());
}

void Volume::plugIn()
{
    if (!m_pulled)
        return;
    // Asked while m_pulled is still true; after that readableRoot would give the new, empty mount
    // itself.
    const QString pocket = readableRoot();
    m_pulled = false;
    if (!m_mounted) {
        QDir().rename(m_pocket, m_folder);
        return;
    }
    QDir().mkpath(m_folder);
    if (!mountFresh())
        qFatal("cannot mount the stick again at %s", native(m_folder).constData());
    copyTree(pocket, m_folder);
    ::close(m_pocketFd);
    m_pocketFd = -1;
    // The new mount starts writable, which the copying needed. Clearing the flag first keeps
    // setReadOnly from returning early as unchanged.
    if (m_readOnly) {
        m_readOnly = false;
        setReadOnly(true);
    }
}

QString Volume::readableRoot() const
{
    if (!m_pulled)
        return root();
    if (!m_mounted)
        return m_pocket + u'/';
    return QStringLiteral("/proc/self/fd/%1/").arg(m_pocketFd);
}

void Volume::setReadOnly(bool on)
{
    if (m_readOnly == on)
        return;
    m_readOnly = on;
    // While pulled only the flag changes, and plugIn applies it later. The kernel refuses write
    // protection while a file is open for writing, which ends the run here.
    if (m_mounted && !m_pulled) {
        const unsigned long flags = on ? static_cast<unsigned long>(MS_REMOUNT | MS_RDONLY)
                                       : static_cast<unsigned long>(MS_REMOUNT);
        const QByteArray options = "size=" + QByteArray::number(m_bytes) + ",mode=0755";
        if (::mount("tmpfs", native(m_folder).constData(), "tmpfs", flags, options.constData()) != 0)
            qFatal("cannot switch the write protection of %s", native(m_folder).constData());
    }
}

qint64 Volume::freeBytes() const
{
    if (m_full && !m_mounted)
        return m_leave;
    struct statvfs st {};
    if (::statvfs(native(m_folder).constData(), &st) != 0)
        return -1;
    return qint64(st.f_bavail) * qint64(st.f_frsize);
}

void Volume::fill(qint64 leave)
{
    m_full = true;
    m_leave = leave;
    if (!m_mounted || m_pulled)
        return;
    const QString folder = root() + ballastFolderName();
    QDir().mkpath(folder);
    // The entry count gives a further filling a file name of its own, and without buffering each
    // block shows in freeBytes at once.
    QFile ballast(folder + QStringLiteral("/IMG_%1.jpg").arg(QDir(folder).count()));
    if (!ballast.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(64 * 1024, '\x5a');
    // Whole blocks first, then the rest: with 200 KiB free and 50 KiB to leave, two blocks bring
    // it to 72 KiB and the last write takes 22 KiB.
    while (freeBytes() > leave + block.size())
        if (ballast.write(block) != block.size())
            break;
    const qint64 rest = freeBytes() - leave;
    if (rest > 0)
        ballast.write(block.left(rest));
}

void Volume::clearBallast()
{
    m_full = false;
    if (!m_pulled)
        QDir(root() + ballastFolderName()).removeRecursively();
}

int Volume::plainFault(files::Change change) const
{
    if (m_mounted)
        return 0;
    if (m_readOnly && change != files::Change::Flush)
        return EROFS;
    if (m_full && (change == files::Change::Create || change == files::Change::Write || change == files::Change::Copy))
        return ENOSPC;
    return 0;
}

} // namespace carrivane::sim
