/*
 * Plays a file-syncing service on the local disk: a server folder with a table of revisions, and
 * for each PC a record of what it last had in step. A pass in sync() scans the PC's folder, sends
 * up what changed, carries deletions to the server and then brings down what others changed. Each
 * change on the server draws the next number from one counter, so a differing revision shows that
 * the server moved on, while a differing stamp shows that the PC did. A PC has to be attached
 * first, as its root folder comes from there.
 */
#include "simulation/Dropbox.h"

#include "platform/Paths.h"
#include "simulation/Walk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>
#include <sys/stat.h>

namespace carrivane::sim {

namespace {
// Half-made copies are put together in this folder at the top of the server and of each PC's root;
// ignored() keeps it out of the scan.
const QString kCache = QStringLiteral(".dropbox.cache");

// A file that cannot be opened counts as different, so sync() then keeps both versions rather than
// dropping one.
bool sameBytes(const QString &a, const QString &b)
{
    QFile fa(a);
    QFile fb(b);
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    return fa.readAll() == fb.readAll();
}

// Writes beside the target and renames, as the client does: nobody sees half a file.
void place(const QString &from, const QString &to, const QString &scratchFolder)
{
    QDir().mkpath(scratchFolder);
    QDir().mkpath(QFileInfo(to).path());
    const QString scratch = scratchFolder + QStringLiteral("/incoming");
    // QFile::copy refuses to write over an existing file, so a leftover from an earlier copy would
    // block this one.
    QFile::remove(scratch);
    if (!QFile::copy(from, scratch))
        return;
    {
        QFile f(scratch);
        if (f.open(QIODevice::ReadWrite))
            f.setFileTime(QFileInfo(from).lastModified(), QFileDevice::FileModificationTime);
    }
    // std::rename replaces an existing target in one step, where QFile::rename would refuse. When
    // it fails the target stays as it was.
    if (std::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(to).constData()) != 0)
        QFile::remove(scratch);
}

QString parentOf(const QString &relative)
{
    const qsizetype slash = relative.lastIndexOf(u'/');
    return slash < 0 ? QString() : relative.left(slash);
}
} // namespace

Dropbox::Dropbox(QString serverRoot) : m_server(paths::withTrailingSeparator(serverRoot)) { QDir().mkpath(m_server); }

void Dropbox::attach(const QString &pc, const QString &localRoot)
{
    QDir().mkpath(localRoot);
    m_clients[pc].root = paths::withTrailingSeparator(localRoot);
}

bool Dropbox::isConflictedCopy(const QString &fileName)
{
    return fileName.contains(QStringLiteral("'s conflicted copy "));
}

// "list (PC1's conflicted copy DATE (2)).ldw" gives "list.ldw"; a copy of a copy loses both tags.
QString Dropbox::conflictedOriginal(const QString &fileName)
{
    static const QRegularExpression copy(
        QStringLiteral(" \\([^()]*'s conflicted copy \\d{4}-\\d{2}-\\d{2}( \\(\\d+\\))?\\)"));
    QString name = fileName;
    name.remove(copy);
    return name;
}

// A size of -1 stands for a path lstat cannot read, which the callers take as absent. Folders all
// get the same stamp, so a folder does not count as changed when something in it changes.
Dropbox::Stamp Dropbox::stampOf(const QString &path)
{
    Stamp s;
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    if (S_ISDIR(st.st_mode)) {
        s.dir = true;
        s.size = 0;
        return s;
    }
    s.size = st.st_size;
    s.mtime = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    // place() carries over the modification time, so ctime and inode can show a replacement that
    // kept both size and time.
    s.ctime = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    s.inode = st.st_ino;
    return s;
}

QString Dropbox::localPath(const Client &c, const QString &relative) const { return paths::resolve(c.root + relative); }

// Keys are lower-cased and values keep the spelling on disk, so names that differ only in case
// share one entry. With underKey the result holds that path itself and what lies below it, or
// nothing when it is missing or ignored.
QMap<QString, Dropbox::Local> Dropbox::scan(const Client &c, const QString &underKey) const
{
    QMap<QString, Local> out;
    QString start = paths::withoutTrailingSeparator(c.root);
    if (!underKey.isEmpty()) {
        start = paths::withoutTrailingSeparator(paths::resolve(c.root + underKey));
        const QString rel = start.mid(c.root.size());
        const Stamp top = stampOf(start);
        if (top.size < 0 || ignored(rel))
            return out;
        out.insert(key(rel), {rel, top});
        if (!top.dir)
            return out;
    }
    // Counted in characters, so it is applied after decoding; a root with accents is longer in
    // bytes.
    const qsizetype skip = c.root.size();
    walk(
        QFile::encodeName(start),
        [&](const QByteArray &path) {
            const QString full = QFile::decodeName(path);
            const QString rel = full.mid(skip);
            out.insert(key(rel), {rel, stampOf(full)});
        },
        [&](const QByteArray &path) {
            const QString rel = QFile::decodeName(path).mid(skip);
            if (ignored(rel))
                return false;
            out.insert(key(rel), {rel, stampOf(QFile::decodeName(path))});
            return true;
        });
    return out;
}

bool Dropbox::ignored(const QString &relative)
{
    // The client's own folder; and the service-date folders, which every PC makes for itself
    // and which hold nothing the world puts there.
    static const QStringList kept{kCache, QStringLiteral("Komende Zondagen"), QStringLiteral("Coming Sundays"),
                                  QStringLiteral("Sonndtage")};
    const QString top = relative.section(u'/', 0, 0);
    return kept.contains(top);
}

void Dropbox::serverFolders(const QString &relative)
{
    for (QString folder = parentOf(relative); !folder.isEmpty(); folder = parentOf(folder)) {
        Entry &e = m_entries[key(folder)];
        if (e.path.isEmpty())
            e.path = folder;
        // Revisions start at 1, so 0 marks an entry that the lookup above has just made. The new
        // revision makes the other PCs fetch the folder.
        if (e.rev == 0 || e.deleted || !e.dir) {
            e.dir = true;
            e.deleted = false;
            e.rev = ++m_rev;
            QDir().mkpath(paths::resolve(m_server + e.path));
        }
    }
}

void Dropbox::upload(Client &c, const QString &k, const Local &l)
{
    // A live entry keeps the spelling it has on the server; a new or deleted one takes this PC's.
    Entry e = m_entries.value(k);
    if (e.path.isEmpty() || e.deleted)
        e.path = l.path;
    serverFolders(e.path);
    const QString here = c.root + l.path;
    if (l.stamp.dir) {
        QDir().mkpath(paths::resolve(m_server + e.path));
    } else {
        place(here, paths::resolve(m_server + e.path), m_server + kCache);
        ++m_transfers;
    }
    e.dir = l.stamp.dir;
    e.deleted = false;
    e.rev = ++m_rev;
    m_entries[k] = e;
    // With the new revision recorded on both sides, the downward part of the same pass leaves this
    // file alone.
    c.seen[k] = {e.rev, stampOf(here)};
}

void Dropbox::download(Client &c, const QString &k, const Entry &e)
{
    const QString here = localPath(c, e.path);
    if (e.dir) {
        QDir().mkpath(here);
    } else {
        place(paths::resolve(serverPath(e)), here, c.root + kCache);
        ++m_transfers;
    }
    // Stamped after the copying, or the next pass would take the client's own write for a change
    // by the user.
    c.seen[k] = {e.rev, stampOf(here)};
    // The folders it came in were made here by the client, not by the user.
    for (QString folder = parentOf(e.path); !folder.isEmpty(); folder = parentOf(folder)) {
        const QString fk = key(folder);
        if (m_entries.contains(fk) && !c.seen.contains(fk))
            c.seen[fk] = {m_entries.value(fk).rev, stampOf(localPath(c, folder))};
    }
}

void Dropbox::conflict(Client &c, const QString &k, const Local &l, const QString &pc, const QDate &today)
{
    const QFileInfo fi(c.root + l.path);
    const QString name = fi.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    // The bracket stays open so that a number fits inside: the first copy has none, the next ends
    // in " (1))".
    const QString tag =
        QStringLiteral(" (%1's conflicted copy %2").arg(pc, today.toString(QStringLiteral("yyyy-MM-dd")));
    QString copy = fi.path() + u'/' + stem + tag + u')' + ext;
    for (int n = 1; QFileInfo::exists(copy); ++n)
        copy = fi.path() + u'/' + stem + tag + QStringLiteral(" (%1))").arg(n) + ext;
    // Moved aside before the download, which would replace it. The copy goes up in a later pass,
    // as this one's scan is already made.
    QDir().rename(fi.filePath(), copy);
    c.seen.remove(k);
    const Entry e = m_entries.value(k);
    if (!e.deleted && !e.dir)
        download(c, k, e);
    ++m_conflicts;
}

// Uploads, matched files and conflicts share the budget with downloads; folders and deletions cost
// nothing.
int Dropbox::sync(const QString &pc, int budget, const QDate &today)
{
    Client &c = m_clients[pc];
    const QMap<QString, Local> local = scan(c);
    int work = 0;

    // What changed here goes up.
    for (auto it = local.cbegin(); it != local.cend(); ++it) {
        const QString &k = it.key();
        const Local &l = it.value();
        const auto seen = c.seen.constFind(k);
        const bool known = seen != c.seen.cend();
        const bool live = m_entries.contains(k) && !m_entries.value(k).deleted;
        const Entry e = m_entries.value(k);
        if (l.stamp.dir) {
            if (!known) {
                if (!live || !e.dir)
                    upload(c, k, l);
                else
                    c.seen[k] = {e.rev, l.stamp};
            }
            continue;
        }
        if (known && seen->stamp == l.stamp)
            continue;
        if (work >= budget || (live && e.dir))
            continue;
        // Seen at 4 with the server at 7 means another PC was first; 7 and 7 means only this PC
        // changed it, and it goes up. A deleted entry is not live, so the changed file is uploaded
        // again.
        const bool movedThere = live && (!known || seen->rev != e.rev);
        if (movedThere) {
            if (sameBytes(c.root + l.path, paths::resolve(serverPath(e))))
                c.seen[k] = {e.rev, l.stamp};
            else
                conflict(c, k, l, pc, today);
        } else {
            upload(c, k, l);
        }
        ++work;
    }

    // What was deleted here goes away there, unless it changed there meanwhile.
    const QStringList seenKeys = c.seen.keys();
    for (auto it = seenKeys.crbegin(); it != seenKeys.crend(); ++it) { // children before their folders
        const QString &k = *it;
        if (local.contains(k))
            continue;
        const Seen s = c.seen.value(k);
        if (!m_entries.contains(k) || m_entries.value(k).deleted) {
            c.seen.remove(k);
            continue;
        }
        Entry &e = m_entries[k];
        // Changed there since this PC had it: the entry stays and the downward part fetches it
        // again.
        if (e.rev != s.rev)
            continue;
        if (e.dir) {
            // The slash in the prefix keeps "ab/x" from counting as inside "a".
            bool holdsFiles = false;
            for (auto f = m_entries.cbegin(); f != m_entries.cend() && !holdsFiles; ++f)
                holdsFiles = f.key().startsWith(k + u'/') && !f->deleted;
            if (holdsFiles)
                continue;
            QDir(paths::resolve(serverPath(e))).removeRecursively();
        } else {
            QFile::remove(paths::resolve(serverPath(e)));
        }
        // The entry stays as a mark with a new revision, which tells the other PCs of the
        // deletion.
        e.deleted = true;
        e.rev = ++m_rev;
        c.seen.remove(k);
    }

    // What changed elsewhere comes down; parents sort before what is in them.
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        const QString &k = it.key();
        const Entry &e = it.value();
        const auto seen = c.seen.constFind(k);
        const bool known = seen != c.seen.cend();
        if (known && seen->rev == e.rev)
            continue;
        const QString here = localPath(c, e.path);
        const Stamp now = stampOf(here);
        const bool present = now.size >= 0;
        if (e.deleted) {
            if (!known)
                continue;
            if (present && !(now == seen->stamp) && !now.dir)
                continue; // changed here: it goes up again
            if (now.dir) {
                if (QDir().rmdir(here) || !present)
                    c.seen.remove(k);
                else
                    c.seen.remove(k); // still holds new files here: made again there
            } else {
                QFile::remove(here);
                c.seen.remove(k);
            }
            continue;
        }
        if (present && (!known || !(now == seen->stamp))) {
            if (e.dir && now.dir)
                c.seen[k] = {e.rev, now};
            continue; // new or changed here as well: the upward pass sorts it out
        }
        // A file left out keeps its old record or stays without one, so a later pass comes back to
        // it.
        if (!e.dir && work >= budget)
            continue;
        download(c, k, e);
        if (!e.dir)
            ++work;
    }
    return work;
}

bool Dropbox::busy(const QString &pc, const QString &path) const
{
    const Client c = m_clients.value(pc);
    if (c.root.isEmpty())
        return false;
    const QString full = paths::withoutTrailingSeparator(path);
    const QString root = paths::withoutTrailingSeparator(c.root);
    QString rel;
    if (full.compare(root, Qt::CaseInsensitive) != 0) {
        if (!full.startsWith(c.root, Qt::CaseInsensitive))
            return false;
        rel = full.mid(c.root.size());
    }
    const QString pk = key(rel);
    const auto under = [&](const QString &k) { return pk.isEmpty() || k == pk || k.startsWith(pk + u'/'); };
    const QMap<QString, Local> local = scan(c, pk);
    for (auto it = local.cbegin(); it != local.cend(); ++it) {
        const auto seen = c.seen.constFind(it.key());
        if (seen == c.seen.cend() || (!it->stamp.dir && !(seen->stamp == it->stamp)))
            return true;
    }
    for (auto it = c.seen.cbegin(); it != c.seen.cend(); ++it)
        if (under(it.key()) && !local.contains(it.key()))
            return true;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (!under(it.key()))
            continue;
        const auto seen = c.seen.constFind(it.key());
        // A deleted entry this PC never had does not count; sync() leaves it unrecorded, so it
        // would show as busy for ever.
        if ((seen == c.seen.cend() && !it->deleted) || (seen != c.seen.cend() && seen->rev != it->rev))
            return true;
    }
    return false;
}

void Dropbox::settle(const QString &pc, const QDate &today)
{
    const QString root = m_clients.value(pc).root;
    // One pass may not do: a conflicted copy made in it goes up only in the next.
    for (int pass = 0; pass < 50 && busy(pc, root); ++pass)
        sync(pc, 1000, today);
}

} // namespace carrivane::sim
