#pragma once

#include "platform/FileOps.h"

#include <QString>

namespace carrivane::sim {

// A volume of the simulated world. Where this process may mount, a tmpfs of its own on its
// folder: a device of its own whose space runs out, that can be write-protected, and that
// can be pulled out (lazily unmounted) while files are open on it. Elsewhere a plain
// folder, whose faults come through the file operations' injector instead.
class Volume {
public:
    Volume(QString folder, qint64 bytes, bool mount);
    ~Volume();
    Volume(const Volume &) = delete;
    Volume &operator=(const Volume &) = delete;

    // The folder it is reached by, with a trailing separator.
    QString root() const { return m_folder + u'/'; }
    bool isMounted() const { return m_mounted; }

    // Out of reach from its folder at once; files open on it stay writable, and what was
    // written stays on it for when it is plugged in again.
    void pull();
    void plugIn();
    bool isPulled() const { return m_pulled; }
    // Where its files are read while it is pulled (the stick in a pocket).
    QString readableRoot() const;

    void setReadOnly(bool on);
    bool isReadOnly() const { return m_readOnly; }

    // Fills it with a file of someone else's until `leave` bytes are free.
    void fill(qint64 leave);
    void clearBallast();
    bool isFull() const { return m_full; }
    // The space the program can use, as the system tells it; -1 where unknown.
    qint64 freeBytes() const;

    // The error a change under this volume meets when the system cannot make it happen for
    // real (a plain folder): write-protected, full or pulled; 0 to let it pass.
    int plainFault(files::Change change) const;

    // The folder the world keeps a volume's other files in (ballast).
    static QString ballastFolderName() { return QStringLiteral("Holiday photos"); }

private:
    bool mountFresh();

    QString m_folder;
    QString m_pocket; // a plain folder's place while pulled
    qint64 m_bytes;
    bool m_mounted = false;
    bool m_pulled = false;
    bool m_readOnly = false;
    bool m_full = false;
    qint64 m_leave = 0;
    int m_pocketFd = -1; // keeps a pulled tmpfs alive
};

// Whether this process may mount volumes of its own (root, in a mount namespace of its
// own so that nothing it mounts outlives it or is seen by others); when not, `why`.
bool enterPrivateMounts(QString &why);

} // namespace carrivane::sim
