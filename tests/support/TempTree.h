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
    ~TempTree();
    TempTree(const TempTree &) = delete;
    TempTree &operator=(const TempTree &) = delete;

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

    // Makes a file or folder write-protected: its read-only mark is set, and every change the
    // program's file operations make to it (or inside it) fails as on a read-only medium, for
    // root and under Wine too. False only when it does not exist. Undone when the tree goes.
    bool writeProtect(const QString &relative);
    // Undoes writeProtect before the tree goes away, for a fixture that goes on.
    void unprotect(const QString &relative);

private:
    QTemporaryDir m_dir;
    QStringList m_protected;
};

} // namespace carrivane::test
