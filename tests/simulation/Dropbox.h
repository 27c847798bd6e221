#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

namespace carrivane::sim {

// The team's Dropbox: the copy on the server and a client per PC that keeps the PC's
// Dropbox folder in step with it, a pass at a time. A pass carries a limited number of
// files (a big set arrives over several passes), a change made on two PCs before they
// met becomes a "conflicted copy" beside the file, and a file deleted on one PC while
// changed on another comes back.
class Dropbox {
public:
    explicit Dropbox(QString serverRoot);

    void attach(const QString &pc, const QString &localRoot);
    // One pass of the client on `pc`; at most `budget` files go up or down. Returns how
    // many did.
    int sync(const QString &pc, int budget, const QDate &today);
    // Whether the client on `pc` still has something to carry under `path` (inside its
    // Dropbox folder): what the status icon shows as "Sync in Progress".
    bool busy(const QString &pc, const QString &path) const;
    // Passes until the client on `pc` has nothing left to carry (bounded).
    void settle(const QString &pc, const QDate &today);

    QString serverRoot() const { return m_server; }
    QString localRoot(const QString &pc) const { return m_clients.value(pc).root; }
    int conflicts() const { return m_conflicts; }
    int transfers() const { return m_transfers; }

    // Whether a name is one the client made beside a file it could not merge.
    static bool isConflictedCopy(const QString &fileName);
    // The file name a conflicted copy stands beside.
    static QString conflictedOriginal(const QString &fileName);

private:
    struct Stamp {
        qint64 size = -1;
        qint64 mtime = 0;
        qint64 ctime = 0;
        quint64 inode = 0;
        bool dir = false;
        friend bool operator==(const Stamp &, const Stamp &) = default;
    };
    struct Entry {
        QString path; // relative, as first written
        quint64 rev = 0;
        bool deleted = false;
        bool dir = false;
    };
    struct Seen {
        quint64 rev = 0;
        Stamp stamp;
    };
    struct Client {
        QString root;             // with trailing '/'
        QMap<QString, Seen> seen; // by key: what this PC last had in step with the server
    };
    struct Local {
        QString path;
        Stamp stamp;
    };

    static QString key(const QString &relative) { return relative.toLower(); }
    static bool ignored(const QString &relative);
    static Stamp stampOf(const QString &path);
    QMap<QString, Local> scan(const Client &c, const QString &underKey = {}) const;
    void upload(Client &c, const QString &k, const Local &l);
    void download(Client &c, const QString &k, const Entry &e);
    void conflict(Client &c, const QString &k, const Local &l, const QString &pc, const QDate &today);
    void serverFolders(const QString &relative);
    QString serverPath(const Entry &e) const { return m_server + e.path; }
    QString localPath(const Client &c, const QString &relative) const;

    QString m_server; // with trailing '/'
    QMap<QString, Entry> m_entries;
    QMap<QString, Client> m_clients;
    quint64 m_rev = 0;
    int m_conflicts = 0;
    int m_transfers = 0;
};

} // namespace carrivane::sim
