/*
 * Keeps digests of the files made and of the copies broken on purpose, by lower-cased name, so a
 * copy found later can be told whole, damaged or unknown. Documents are made neutral before
 * hashing: slashes, data folders and the root element's name are brought to one form. Digests
 * taken before and after setDataFolders() may therefore differ for the same document, so the
 * folders have to be set first.
 */
#include "simulation/Ledger.h"

#include <QCryptographicHash>

#include <algorithm>

namespace carrivane::sim {

namespace {
// Replaces every occurrence of `from`, ignoring ASCII case, as the load's rewrites match.
void replaceFolded(QByteArray &text, const QByteArray &from, const QByteArray &to)
{
    if (from.isEmpty())
        return;
    // toLower() on bytes changes only ASCII letters, so offsets found here fit the original text
    // too.
    const QByteArray lower = text.toLower();
    const QByteArray needle = from.toLower();
    QByteArray out;
    qsizetype pos = 0;
    for (qsizetype hit = lower.indexOf(needle); hit >= 0; hit = lower.indexOf(needle, hit + needle.size())) {
        out += text.mid(pos, hit - pos);
        out += to;
        pos = hit + needle.size();
    }
    if (pos == 0)
        return;
    out += text.mid(pos);
    text = out;
}
} // namespace

bool Ledger::isDocument(const QString &name)
{
    return name.endsWith(QLatin1String(".ldw"), Qt::CaseInsensitive)
           || name.endsWith(QLatin1String(".ldi"), Qt::CaseInsensitive)
           || name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
}

void Ledger::setDataFolders(const QStringList &folders)
{
    m_folders.clear();
    for (const QString &f : folders)
        m_folders.append(f.toUtf8());
    // With "/d" replaced before "/d/pc1", the longer folder would leave "/pc1" behind and no
    // longer match.
    std::sort(m_folders.begin(), m_folders.end(),
              [](const QByteArray &a, const QByteArray &b) { return a.size() > b.size(); });
}

QByteArray Ledger::digest(const QString &name, const QByteArray &bytes) const
{
    if (!isDocument(name))
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    // A load writes the paths it rewrites the Windows way, the maker the system's way.
    QByteArray text = bytes;
    text.replace('\\', '/');
    // Slashes are already forward here, so the folders have to be given that way. The literal is
    // in two parts because the hex escape would otherwise take in the D and A after it.
    for (const QByteArray &folder : m_folders)
        replaceFolded(text, folder,
                      "\x01"
                      "DATA\x01");
    replaceFolded(text, "<Lumidra>", "<Lumedra>");
    replaceFolded(text, "</Lumidra>", "</Lumedra>");
    return QCryptographicHash::hash(text, QCryptographicHash::Sha1);
}

void Ledger::made(const QString &owner, const QString &name, const QByteArray &bytes)
{
    const QByteArray d = digest(name, bytes);
    m_byName[key(name)].insert(d);
    m_current.insert(key(name), {owner, name, d});
    ++m_versions;
}

void Ledger::damaged(const QString &name, const QByteArray &bytes) { m_damaged[key(name)].insert(digest(name, bytes)); }

bool Ledger::isVersion(const QString &name, const QByteArray &digest) const
{
    return m_byName.value(key(name)).contains(digest);
}

bool Ledger::isDamaged(const QString &name, const QByteArray &digest) const
{
    return m_damaged.value(key(name)).contains(digest);
}

} // namespace carrivane::sim
