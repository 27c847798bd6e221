/*
 * Answers the program's questions about a Linux desktop out of /proc, the mount table, statvfs,
 * Qt's own queries and xdg-open. The home folder and the roots of the system files come from one
 * configuration object, so another configuration points the same code at another tree. Whether a
 * drive is removable is decided by an override list or by the mount table, and moveToTrash depends
 * on that answer. Queries that find nothing return a neutral value such as nullopt, -1, 0 or an
 * empty text rather than raising an error.
 */
#include "platform/linux/LinuxPlatform.h"

#include "carrivane/Version.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "platform/linux/DropboxCommandSocket.h"
#include "platform/linux/Mounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>

#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace carrivane {

LinuxPlatformConfig LinuxPlatformConfig::fromEnvironment(const QString &programFolder)
{
    LinuxPlatformConfig c;
    c.programFolder = paths::withTrailingSeparator(programFolder);
    c.homeFolder = QDir::homePath();
    // Being set is what counts, not the content: a variable that is set but empty still replaces
    // detection and yields no removable drives at all.
    if (qEnvironmentVariableIsSet("CARRIVANE_REMOVABLE_DRIVES")) {
        c.hasRemovableOverride = true;
        c.removableOverride = qEnvironmentVariable("CARRIVANE_REMOVABLE_DRIVES");
    }
    return c;
}

LinuxPlatform::LinuxPlatform(LinuxPlatformConfig config) : m_config(std::move(config)) {}

QString LinuxPlatform::programFolder() const { return m_config.programFolder; }
QString LinuxPlatform::programBaseName() const { return m_config.programBaseName; }
QString LinuxPlatform::programVersion() const
{
    QStringList parts = QStringLiteral(CARRIVANE_VERSION).split(u'.');
    while (parts.size() < 4)
        parts.append(QStringLiteral("0"));
    return parts.mid(0, 4).join(u'.');
}

// Compares the wanted name, with and without ".exe", against two sources for each process: its
// comm entry and the file its exe link points to. The two can differ, for instance when an
// interpreter or loader runs the program, so either match is enough.
bool LinuxPlatform::isExeRunning(const QString &imageName) const
{
    QString wanted = imageName;
    QString bare = wanted;
    if (bare.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        bare.chop(4);
    const auto matches = [&](const QString &name) {
        return paths::sameName(name, wanted) || paths::sameName(name, bare);
    };
    // The kernel keeps the first 15 characters of a process name in comm.
    constexpr qsizetype kCommLength = 15;
    // A comm of exactly 15 characters may have been cut, so the wanted names are cut alike:
    // "Presentation.exe" has 16 and is found as "Presentation.ex". Shorter ones are complete and
    // must match in full.
    const auto commMatches = [&](const QString &comm) {
        if (comm.size() != kCommLength)
            return matches(comm);
        return paths::sameName(comm, wanted.left(kCommLength)) || paths::sameName(comm, bare.left(kCommLength));
    };
    const QDir proc(m_config.procRoot);
    for (const QString &pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        pid.toLongLong(&numeric);
        // Processes are the folders with a number for a name; /proc holds others, such as "sys",
        // that are none.
        if (!numeric)
            continue;
        const QString base = m_config.procRoot + u'/' + pid;
        QFile comm(base + QLatin1String("/comm"));
        if (comm.open(QIODevice::ReadOnly) && commMatches(QString::fromUtf8(comm.readAll()).trimmed()))
            return true;
        // The link cannot be read for every process, those of other users for example, and a
        // process may end during the walk. The target is then empty and the process is passed
        // over.
        const QString exe = QFileInfo(base + QLatin1String("/exe")).symLinkTarget();
        if (!exe.isEmpty() && matches(QFileInfo(exe).fileName()))
            return true;
    }
    return false;
}

std::optional<QString> LinuxPlatform::readRegistryString(RegistryRoot, const QString &, const QString &) const
{
    return std::nullopt; // no registry here: every key is missing
}

QString LinuxPlatform::fixedPlace(const QString &windowsPath) const
{
    QString rel = windowsPath;
    if (rel.size() >= 2 && rel.at(1) == u':')
        rel = rel.mid(2);
    return paths::resolve(paths::join(m_config.homeFolder, rel));
}

QString LinuxPlatform::dropboxHostDbPath() const { return m_config.homeFolder + QLatin1String("/.dropbox/host.db"); }

QStringList LinuxPlatform::dropboxInfoJsonPaths() const
{
    return {m_config.homeFolder + QLatin1String("/.dropbox/info.json")};
}

DropboxQueryResult LinuxPlatform::queryDropboxStatus(const QString &path, int timeoutMs)
{
    return linuxplatform::queryCommandSocket(m_config.homeFolder + QLatin1String("/.dropbox/command_socket"), path,
                                             timeoutMs);
}

// True means that the opener was started, not that the document was shown. Text with "://" is
// passed on unchanged, since resolving it as a file path would spoil the address.
bool LinuxPlatform::shellOpen(const QString &pathOrUrl)
{
    // Always the desktop's opener: files from a stick or a shared folder often carry the
    // execute bit (vfat), and nothing found there may run as a program.
    if (pathOrUrl.contains(QLatin1String("://")))
        return QProcess::startDetached(QStringLiteral("xdg-open"), {pathOrUrl});
    // The absolute path keeps the result independent of the working folder the opener runs in.
    return QProcess::startDetached(QStringLiteral("xdg-open"),
                                   {QFileInfo(paths::resolve(pathOrUrl)).absoluteFilePath()});
}

bool LinuxPlatform::startProgram(const QString &executable)
{
    const QFileInfo fi(paths::resolve(executable));
    if (!fi.isFile())
        return false;
    // The program starts in its own folder, so files it looks up by relative name are found beside
    // it.
    if (fi.isExecutable())
        return QProcess::startDetached(fi.absoluteFilePath(), {}, fi.absolutePath());
    // A Windows program without the execute bit: the desktop may know how to start it.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {fi.absoluteFilePath()});
}

bool LinuxPlatform::shellExplore(const QString &folder)
{
    return QProcess::startDetached(QStringLiteral("xdg-open"), {paths::resolve(folder)});
}

bool LinuxPlatform::moveToTrash(const QString &path)
{
    // Without its trailing separator a link to a folder names the link itself; with it, the system
    // would follow the link to the folder behind.
    const QString target = paths::withoutTrailingSeparator(paths::resolve(path));
    // Nothing is touched when the path is empty, missing or a file system root, or when
    // beforeChange refuses the removal.
    if (target.isEmpty() || !QFileInfo::exists(target) || QFileInfo(target).isRoot()
        || files::beforeChange(files::Change::Remove, target) != 0)
        return false;
    const QFileInfo fi(target);
    const auto removeForGood = [&] {
        // Only a real folder is emptied recursively. A link to a folder is removed as a single
        // entry, which leaves the contents of its target alone.
        if (fi.isDir() && !fi.isSymLink())
            return QDir(target).removeRecursively();
        return QFile::remove(target);
    };
    // A removable drive has no recycle bin on Windows; the trash Qt would make on the stick
    // itself fills it up store after store.
    if (isRemovableDrive(target))
        return removeForGood();
    // Without this folder Qt's trash falls back to the current folder.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    // Success is believed only once the path is really gone; otherwise the deletion below takes
    // over.
    if (QFile::moveToTrash(target) && !QFileInfo::exists(target))
        return true;
    // A volume without a usable trash: delete for good, as Windows does.
    return removeForGood();
}

QStringList LinuxPlatform::overrideRoots() const
{
    QStringList out;
    // The list is separated by colons: "/mnt/a:/mnt/b/" gives "/mnt/a/" and "/mnt/b/", and empty
    // parts are skipped.
    for (const QString &p : m_config.removableOverride.split(u':', Qt::SkipEmptyParts))
        out.append(paths::withTrailingSeparator(p));
    return out;
}

// Candidates come from the override or the mount table, but only those that can be read as a
// folder at this moment are returned.
QStringList LinuxPlatform::removableDriveRoots() const
{
    const QStringList roots = m_config.hasRemovableOverride
                                  ? overrideRoots()
                                  : linuxplatform::removableMountPoints(m_config.mountInfoPath, m_config.sysRoot);
    QStringList out;
    for (const QString &root : roots)
        if (isDriveAvailable(root))
            out.append(root);
    return out;
}

bool LinuxPlatform::isRemovableDrive(const QString &root) const
{
    if (root.isEmpty())
        return false;
    // Both sides of the prefix test end in a separator, so "/mnt/stick2/" does not count as lying
    // below "/mnt/stick/".
    const QString r = paths::withTrailingSeparator(root);
    if (m_config.hasRemovableOverride) {
        for (const QString &o : overrideRoots())
            if (r.startsWith(o))
                return true;
        return false;
    }
    QFile f(m_config.mountInfoPath);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const auto mounts = linuxplatform::parseMountInfo(QString::fromUtf8(f.readAll()));
    const auto m = linuxplatform::mountOf(r, mounts);
    // A path without a mount source, like an unreadable mount table above, counts as not
    // removable; moveToTrash then tries the trash first.
    return !m.source.isEmpty() && linuxplatform::isRemovableBlockDevice(m.source, m_config.sysRoot);
}

// Asked of the path itself: a mount table may not list the root (a chroot does not).
static bool volumeStats(const QString &path, struct statvfs *out)
{
    return !path.isEmpty() && ::statvfs(QFile::encodeName(paths::resolve(path)).constData(), out) == 0;
}

bool LinuxPlatform::isDriveAvailable(const QString &root) const
{
    if (root.isEmpty())
        return false;
    const QFileInfo fi(paths::resolve(root));
    struct statvfs st {};
    return fi.isDir() && fi.isReadable() && volumeStats(root, &st);
}

qint64 LinuxPlatform::freeBytes(const QString &path) const
{
    struct statvfs st {};
    if (!volumeStats(path, &st))
        return -1;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
    // bytes are 4096000. Both are widened before the multiplication, which could overflow where
    // the fields have 32 bits.
    return qint64(st.f_bavail) * qint64(st.f_frsize);
}

QString versionFromPeBytes(const QByteArray &bytes)
{
    static const QByteArray sig("\xBD\x04\xEF\xFE", 4);
    constexpr quint32 kStrucVersion = 0x00010000;
    // Builds a little-endian number byte by byte, so neither the alignment of the offset nor the
    // byte order of the machine matters. The caller must make sure that four bytes follow the
    // offset; the loop does so by asking for 16 from the signature on.
    const auto u32 = [&](qsizetype off) {
        const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + off);
        return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
    };
    // The signature bytes may also occur in code or data; the block follows it with its
    // structure version.
    for (qsizetype at = bytes.indexOf(sig); at >= 0 && at + 16 <= bytes.size(); at = bytes.indexOf(sig, at + 1)) {
        if (u32(at + 4) != kStrucVersion)
            continue;
        const quint32 ms = u32(at + 8);
        const quint32 ls = u32(at + 12);
        return QStringLiteral("%1.%2.%3.%4").arg(ms >> 16).arg(ms & 0xFFFF).arg(ls >> 16).arg(ls & 0xFFFF);
    }
    return {};
}

QString LinuxPlatform::fileVersion(const QString &executable) const
{
    QFile f(paths::resolve(executable));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Reads at most the first 64 MiB, which bounds the memory used for a very large file; a
    // version block behind that is not seen.
    return versionFromPeBytes(f.read(64 * 1024 * 1024));
}

QString LinuxPlatform::computerName() const
{
    const QString h = QSysInfo::machineHostName();
    return h.isEmpty() ? QStringLiteral("(Unknown)") : h.left(15);
}

QString LinuxPlatform::userName() const
{
    // The account database is asked for the effective user first; the environment variable, which
    // any parent process can change, serves only when there is no entry.
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    const QString u = qEnvironmentVariable("USER");
    return u.isEmpty() ? QStringLiteral("(Unknown)") : u;
}

QString LinuxPlatform::osName() const { return QSysInfo::prettyProductName(); }

qint64 LinuxPlatform::meminfoValue(const char *key) const
{
    QFile f(m_config.procRoot + QLatin1String("/meminfo"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray k(key);
    // A /proc file reports size 0, so atEnd() is true before the first read: read it whole.
    for (const QByteArray &line : f.readAll().split('\n')) {
        // The colon belongs to the comparison, so a key cannot match a longer one that starts
        // alike. The file counts in kB: "MemTotal:   16384 kB" gives 16384 * 1024 = 16777216
        // bytes.
        if (line.startsWith(k + ':')) {
            const auto parts = line.mid(k.size() + 1).simplified().split(' ');
            return parts.value(0).toLongLong() * 1024;
        }
    }
    return 0;
}

qint64 LinuxPlatform::totalMemory() const { return meminfoValue("MemTotal"); }
qint64 LinuxPlatform::availableMemory() const { return meminfoValue("MemAvailable"); }

QString LinuxPlatform::localeAbbreviation() const
{
    const QLocale l = QLocale::system();
    if (l.language() == QLocale::C)
        return QStringLiteral("ENU");
    // Windows' abbreviations: two letters of the language and one of the country.
    const QString lang = QLocale::languageToCode(l.language()).left(2).toUpper();
    QString country = QLocale::territoryToCode(l.territory()).left(1).toUpper();
    // Without a territory the first letter of the language stands in, so the result keeps three
    // letters.
    if (country.isEmpty())
        country = lang.left(1);
    // The general rule turns "en" and "US" into "ENU", but would give "NLN" for the Netherlands
    // and "DED" for Germany, so these are answered before it.
    if (lang == QLatin1String("NL") && l.territory() == QLocale::Netherlands)
        return QStringLiteral("NLD");
    if (lang == QLatin1String("DE") && l.territory() == QLocale::Germany)
        return QStringLiteral("DEU");
    if (lang == QLatin1String("EN") && l.territory() == QLocale::UnitedKingdom)
        return QStringLiteral("ENG");
    return lang + country;
}

QString LinuxPlatform::tempFolder() const { return paths::withTrailingSeparator(QDir::tempPath()); }

} // namespace carrivane
