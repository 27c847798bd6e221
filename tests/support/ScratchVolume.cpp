#include "support/ScratchVolume.h"

#include <QByteArray>
#include <QFile>

#ifndef Q_OS_WIN
#include <sys/mount.h>
#endif

namespace carrivane::test {

#ifdef Q_OS_WIN
// No volume is mounted on a folder here: isValid() stays false.
ScratchVolume::ScratchVolume(qint64, bool) {}
ScratchVolume::~ScratchVolume() = default;
bool ScratchVolume::makeReadOnly() { return false; }
#else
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
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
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
