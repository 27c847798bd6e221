#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace carrivane::sim {

// Every version of every file the members and the administrator made, so that any copy
// found anywhere can be told whole or not, and each one's current work found somewhere.
class Ledger {
public:
    // A document carries the data folder of the PC it was made or loaded on, and the root
    // name its presentation program wants: copies are compared with both made neutral.
    void setDataFolders(const QStringList &folders);
    QByteArray digest(const QString &name, const QByteArray &bytes) const;

    void made(const QString &owner, const QString &name, const QByteArray &bytes);
    // A copy the world broke on purpose (a damaged document on a stick).
    void damaged(const QString &name, const QByteArray &bytes);

    bool knows(const QString &name) const { return m_byName.contains(key(name)); }
    bool isVersion(const QString &name, const QByteArray &digest) const;
    bool isDamaged(const QString &name, const QByteArray &digest) const;

    struct Current {
        QString owner;
        QString name;
        QByteArray digest;
    };
    // The latest version of each name.
    QList<Current> current() const { return m_current.values(); }
    int versions() const { return m_versions; }

    static bool isDocument(const QString &name);

private:
    static QString key(const QString &name) { return name.toLower(); }

    QList<QByteArray> m_folders; // longest first
    QHash<QString, QSet<QByteArray>> m_byName;
    QHash<QString, QSet<QByteArray>> m_damaged;
    QHash<QString, Current> m_current;
    int m_versions = 0;
};

} // namespace carrivane::sim
