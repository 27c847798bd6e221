#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

namespace carrivane::test {

// A small volume of its own (tmpfs) mounted on a temporary folder, for the faults that only
// a real second volume shows: a full medium, a write-protected medium, another device.
// Needs root (or the right to mount); isValid() is false otherwise and the test skips.
class ScratchVolume {
public:
    explicit ScratchVolume(qint64 bytes, bool readOnly = false);
    ~ScratchVolume();
    ScratchVolume(const ScratchVolume &) = delete;
    ScratchVolume &operator=(const ScratchVolume &) = delete;

    bool isValid() const { return m_mounted; }
    // The mount point, with a trailing separator.
    QString root() const;
    // Mounts it again read-only (a write-protect switch); false when that fails.
    bool makeReadOnly();

    // Pulls the stick once the file copies have written `bytes` in all: a lazy unmount, so
    // that what is open keeps working and a path through the mount point leads elsewhere.
    // One volume at a time; the copies' chunk hook and the sync call are taken over while
    // this one lives.
    void pullAfter(qint64 bytes);
    bool pulled() const;
    // What a real stick would still hold after the pull: the files (path below the root,
    // and their bytes) that were there at the last flush of a folder of it before the pull.
    // Anything written later was only in the PC's memory.
    QMap<QString, QByteArray> survivors() const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    int m_held = -1;
};

} // namespace carrivane::test
