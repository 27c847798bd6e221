/*
 * Lays out fixture files in a temporary folder and can write-protect parts of it. Protection has
 * two layers: the permission bits on disk, and one fault injector shared by the trees, which
 * refuses changes the file operations announce to it. Each tree remembers the full paths it
 * protected, so that unprotect() or the destructor can lift both layers again.
 */
#include "support/TempTree.h"

#include "platform/FileOps.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <optional>

namespace carrivane::test {

TempTree::TempTree() : m_dir(QDir::tempPath() + QStringLiteral("/carrivane-test-XXXXXX")) {}

namespace {
// Write protection as the file operations meet it: every change to a protected file, or to
// anything inside a protected folder, fails as a read-only file or medium fails it. Root is
// not stopped by permissions, and Wine lets root write read-only files, so the mode bits
// alone would prove nothing there; every write of the program asks this seam first.
class Protection final : public files::testing::FaultInjector {
public:
    static Protection &instance()
    {
        static Protection p;
        return p;
    }

    // The first path installs the injector and remove() takes it off with the last, so it is in
    // place just while something is protected.
    void add(const QString &path)
    {
        QMutexLocker lock(&m_mutex);
        m_paths.append(normal(path));
        if (!m_installed)
            m_installed.emplace(this);
    }

    void remove(const QString &path)
    {
        QMutexLocker lock(&m_mutex);
        m_paths.removeOne(normal(path));
        if (m_paths.isEmpty())
            m_installed.reset();
    }

    files::testing::Fault before(files::Change, const QString &path) override
    {
        const QString p = normal(path);
        QMutexLocker lock(&m_mutex);
        for (const QString &protectedPath : std::as_const(m_paths)) {
            // The added slash keeps neighbours out: with "/t/a" protected, "/t/a" and "/t/a/b.txt"
            // fail, but "/t/ab.txt" passes.
            if (p.compare(protectedPath, caseSensitivity()) == 0
                || p.startsWith(protectedPath + QLatin1Char('/'), caseSensitivity()))
                return files::testing::Fault::fail(EACCES);
        }
        return files::testing::Fault::pass();
    }

private:
    static Qt::CaseSensitivity caseSensitivity()
    {
#ifdef Q_OS_WIN
        return Qt::CaseInsensitive;
#else
        return Qt::CaseSensitive;
#endif
    }
    // Both sides of the comparison go through here. cleanPath drops a trailing slash, so "/t/a/"
    // becomes "/t/a"; otherwise the prefix test would look for "/t/a//".
    static QString normal(const QString &path) { return QDir::cleanPath(QDir::fromNativeSeparators(path)); }

    QMutex m_mutex;
    QStringList m_paths;
    std::optional<files::testing::InjectFaults> m_installed;
};

// Switching it off gives back the owner's write bit alone; those of group and others stay cleared.
void setReadOnly(const QString &path, bool on)
{
    const auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup
                           | QFileDevice::WriteOther;
    QFile::setPermissions(path, on ? QFile::permissions(path) & ~writeBits
                                   : QFile::permissions(path) | QFileDevice::WriteOwner);
}
} // namespace

TempTree::~TempTree()
{
    for (const QString &p : std::as_const(m_protected)) {
        Protection::instance().remove(p);
        setReadOnly(p, false); // else the temporary folder could not be removed
    }
}

bool TempTree::writeProtect(const QString &relative)
{
    const QString p = path(relative);
    if (!QFileInfo::exists(p))
        return false;
    m_protected.append(p);
    setReadOnly(p, true);
    Protection::instance().add(p);
    return true;
}

void TempTree::unprotect(const QString &relative)
{
    const QString p = path(relative);
    // A path this tree did not protect keeps its permissions and its entry in the shared injector.
    if (m_protected.removeAll(p) == 0)
        return;
    Protection::instance().remove(p);
    setReadOnly(p, false);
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

// Gives empty bytes for a file that cannot be opened as well as for an empty one; exists() tells a
// missing file apart.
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
    // Setting the time needs an open file. ReadWrite keeps the contents, where WriteOnly alone
    // would truncate them, and creates the file when it is missing.
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(modified, QFileDevice::FileModificationTime);
}

QStringList TempTree::files(const QString &relative) const
{
    return QDir(path(relative)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace carrivane::test
