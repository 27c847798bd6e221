#include "support/TempTree.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace carrivane::test {

TempTree::TempTree() : m_dir(QDir::tempPath() + QStringLiteral("/carrivane-test-XXXXXX")) {}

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
