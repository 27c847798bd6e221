#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace carrivane::test {

// A temporary folder with helpers to lay out fixture files. Paths given with "/" or "\".
class TempTree {
public:
    TempTree();
    bool isValid() const { return m_dir.isValid(); }
    // Root with a trailing separator.
    QString root() const;
    QString path(const QString &relative) const;
    // Creates parent folders; returns the full path.
    QString write(const QString &relative, const QByteArray &bytes = {});
    QString mkdir(const QString &relative);
    QByteArray read(const QString &relative) const;
    bool exists(const QString &relative) const;
    void touch(const QString &relative, const QDateTime &modified);
    // Names of the files directly in a folder, sorted.
    QStringList files(const QString &relative) const;

private:
    QTemporaryDir m_dir;
};

} // namespace carrivane::test
