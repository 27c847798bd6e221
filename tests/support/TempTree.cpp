#include "support/TempTree.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace carrivane::test {

TempTree::TempTree() : m_dir(QDir::tempPath() + QStringLiteral("/carrivane-test-XXXXXX")) {}

#ifdef Q_OS_WIN
// Windows keeps a read-only file from being written; there is no further flag to set.
static bool setImmutable(const QString &, bool) { return true; }
#else
static bool setImmutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}
#endif

TempTree::~TempTree()
{
    // Otherwise the temporary folder could not be removed.
    for (const QString &p : std::as_const(m_protected)) {
        setImmutable(p, false);
        QFile::setPermissions(p, QFile::permissions(p) | QFileDevice::WriteOwner);
    }
}

bool TempTree::writeProtect(const QString &relative)
{
    const QString p = path(relative);
    if (!QFileInfo::exists(p))
        return false;
#ifdef Q_OS_WIN
    // A folder's read-only mark does not stop writes into it on Windows.
    if (QFileInfo(p).isDir())
        return false;
#endif
    m_protected.append(p);
    const auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup
                           | QFileDevice::WriteOther;
    if (!QFile::setPermissions(p, QFile::permissions(p) & ~writeBits))
        return false;
#ifdef Q_OS_WIN
    return true;
#else
    return ::geteuid() != 0 || setImmutable(p, true);
#endif
}

void TempTree::unprotect(const QString &relative)
{
    const QString p = path(relative);
    if (m_protected.removeAll(p) == 0)
        return;
    setImmutable(p, false);
    QFile::setPermissions(p, QFile::permissions(p) | QFileDevice::WriteOwner);
}

QString TempTree::root() const { return paths::withTrailingSeparator(m_dir.path()); }

QString TempTree::path(const QString &relative) const { return paths::join(root(), relative); }

QString TempTree::write(const QString &relative, const QByteArray &bytes)
{
    const QString p = path(relative);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return p;
}

QString TempTree::mkdir(const QString &relative)
{
    const QString p = path(relative);
    QDir().mkpath(p);
    return paths::withTrailingSeparator(p);
}

QByteArray TempTree::read(const QString &relative) const
{
    QFile f(path(relative));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool TempTree::exists(const QString &relative) const { return QFileInfo::exists(path(relative)); }

void TempTree::touch(const QString &relative, const QDateTime &modified)
{
    QFile f(path(relative));
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(modified, QFileDevice::FileModificationTime);
}

QStringList TempTree::files(const QString &relative) const
{
    return QDir(path(relative)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace carrivane::test
