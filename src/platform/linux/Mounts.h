#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace carrivane::linuxplatform {

struct MountEntry {
    QString mountPoint; // unescaped
    QString source;     // e.g. /dev/sdb1
    QString fsType;
};

// Parses the text of a mountinfo file (/proc/self/mountinfo).
QList<MountEntry> parseMountInfo(const QString &text);

// Whether the block device behind `source` is removable, looked up in a sys tree rooted at
// `sysRoot` (normally "/sys"): its disk's "removable" file is 1, or the disk hangs below a
// USB bus. A partition is judged by its disk.
bool isRemovableBlockDevice(const QString &source, const QString &sysRoot);

// Mount points (with a trailing "/") of removable devices, in mount order.
QStringList removableMountPoints(const QString &mountInfoPath, const QString &sysRoot);

// The mount entry whose mount point is the longest prefix of `path`; empty when none.
MountEntry mountOf(const QString &path, const QList<MountEntry> &mounts);

} // namespace carrivane::linuxplatform
