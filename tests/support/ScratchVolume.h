#pragma once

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

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace carrivane::test
