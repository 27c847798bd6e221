/*
 * Turns the text of a mountinfo file into mount entries and uses them to tell which mount points
 * sit on removable drives and which mount holds a path. removableMountPoints opens and parses the
 * file, then checks each entry's source against the sys tree, while mountOf works on a list it is
 * given. Nothing is kept between calls, and a file that can't be opened gives an empty result.
 */
#include "platform/linux/Mounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace carrivane::linuxplatform {

static QString unescapeOctal(const QString &s)
{
    // mountinfo writes blanks and other specials as \ooo.
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A backslash with fewer than three characters after it is copied as it stands. "\040" is
        // read in base 8 as 32, a blank.
        if (s.at(i) == u'\\' && i + 3 < s.size()) {
            bool ok = false;
            const int v = s.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += QChar(v);
                i += 3;
                continue;
            }
        }
        out += s.at(i);
    }
    return out;
}

QList<MountEntry> parseMountInfo(const QString &text)
{
    QList<MountEntry> out;
    const auto lines = text.split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const auto f = line.split(u' ', Qt::SkipEmptyParts);
        // A varying number of optional fields precedes the "-", so type and source are found from
        // it. Six fixed fields come first, hence the dash can't stand below index 6.
        const qsizetype dash = f.indexOf(QStringLiteral("-"));
        if (f.size() < 5 || dash < 6 || dash + 2 >= f.size())
            continue;
        MountEntry e;
        e.mountPoint = unescapeOctal(f.at(4));
        e.fsType = f.at(dash + 1);
        e.source = unescapeOctal(f.at(dash + 2));
        out.append(e);
    }
    return out;
}

static QString readTrimmed(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).trimmed();
}

bool isRemovableBlockDevice(const QString &source, const QString &sysRoot)
{
    if (!source.startsWith(QLatin1String("/dev/")))
        return false;
    const QString name = QFileInfo(source).fileName();
    const QString classEntry = sysRoot + QLatin1String("/class/block/") + name;
    if (!QFileInfo::exists(classEntry))
        return false;
    QString disk = name;
    // The class entry is a link; resolved, it gives the device's place in the tree, which the
    // parent step and the USB test need. For sdb1 it ends in "/sdb/sdb1", so the disk becomes sdb.
    QString devicePath = QFileInfo(classEntry).canonicalFilePath();
    if (QFileInfo::exists(classEntry + QLatin1String("/partition"))) {
        // A partition's sys folder lies inside its disk's folder.
        const QString parent = QFileInfo(devicePath).absolutePath();
        disk = QFileInfo(parent).fileName();
        devicePath = parent;
    }
    if (readTrimmed(sysRoot + QLatin1String("/class/block/") + disk + QLatin1String("/removable"))
        == QLatin1String("1"))
        return true;
    if (readTrimmed(devicePath + QLatin1String("/removable")) == QLatin1String("1"))
        return true;
    // USB hard disks often report 0 in "removable", so the bus in the path decides for them.
    return devicePath.contains(QLatin1String("/usb"));
}

QStringList removableMountPoints(const QString &mountInfoPath, const QString &sysRoot)
{
    QFile f(mountInfoPath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (const MountEntry &m : parseMountInfo(QString::fromUtf8(f.readAll()))) {
        if (!isRemovableBlockDevice(m.source, sysRoot))
            continue;
        QString mp = m.mountPoint;
        if (!mp.endsWith(u'/'))
            mp += u'/';
        if (!out.contains(mp))
            out.append(mp);
    }
    return out;
}

MountEntry mountOf(const QString &path, const QList<MountEntry> &mounts)
{
    MountEntry best;
    qsizetype bestLen = -1;
    for (const MountEntry &m : mounts) {
        QString mp = m.mountPoint;
        if (!mp.endsWith(u'/'))
            mp += u'/';
        // With a slash on both sides, "/media/a" can't claim "/media/ab/x", yet still matches
        // "/media/a" itself.
        QString p = path;
        if (!p.endsWith(u'/'))
            p += u'/';
        if (p.startsWith(mp) && mp.size() > bestLen) {
            best = m;
            bestLen = mp.size();
        }
    }
    return best;
}

} // namespace carrivane::linuxplatform
