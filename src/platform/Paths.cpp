/*
 * Takes paths apart, joins and checks them as text, and finds the real spelling of a path on file
 * systems that tell upper from lower case. Both slashes count as separators on every platform, so
 * paths written in the Windows manner work elsewhere too. Apart from resolve(), which looks at the
 * disk, the functions work on the string alone and so know nothing of links or of what exists.
 */
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace carrivane::paths {

QChar separator() { return QDir::separator(); }

static bool isSep(QChar c) { return c == u'/' || c == u'\\'; }

QString withTrailingSeparator(const QString &folder)
{
    // An empty folder gets a bare separator, which is the root on Unix; join() therefore handles
    // that case before calling this.
    if (!folder.isEmpty() && isSep(folder.back()))
        return folder;
    return folder + separator();
}

QString withoutTrailingSeparator(const QString &folder)
{
    QString f = folder;
    // Stops at one character so that the root "/" is not turned into an empty path.
    while (f.size() > 1 && isSep(f.back()))
        f.chop(1);
    return f;
}

static QString toNative(QString s)
{
#ifdef Q_OS_WIN
    s.replace(u'/', u'\\');
#else
    // A backslash that is part of a Unix file name is turned as well, so such a name cannot be
    // reached through these functions.
    s.replace(u'\\', u'/');
#endif
    return s;
}

QString join(const QString &folder, const QString &relative)
{
    QString rel = toNative(relative);
    // Leading separators go so that the result stays below the folder: "/data" and "\sub\a.txt"
    // give "/data/sub/a.txt". Parts such as ".." are passed on; isSafeRelativePath() is the check
    // for those.
    while (!rel.isEmpty() && isSep(rel.front()))
        rel.remove(0, 1);
    if (folder.isEmpty())
        return rel;
    return withTrailingSeparator(folder) + rel;
}

bool isConfiguredFolder(const QString &folder)
{
    const QString t = folder.trimmed();
    return !(t.isEmpty() || t == QLatin1String("\\") || t == QLatin1String("/"));
}

static bool hasDriveLetter(const QString &s) { return s.size() >= 2 && s.at(1) == u':' && s.at(0).isLetter(); }

// Windows drops trailing dots and blanks, so a part made only of them ("...", ".. ")
// names the folder itself or its parent there.
static bool onlyDotsAndBlanks(const QString &part)
{
    for (const QChar c : part)
        if (c != u'.' && c != u' ')
            return false;
    // An empty string ends here too, which is how isBareFileName() comes to refuse an empty name.
    return true;
}

bool isBareFileName(const QString &name)
{
    if (onlyDotsAndBlanks(name))
        return false;
    // A colon would name a drive or an alternate stream on Windows, and a null character ends the
    // path in system calls.
    for (const QChar c : name)
        if (isSep(c) || c == u':' || c == QChar(0))
            return false;
    return true;
}

bool isSafeRelativePath(const QString &relative)
{
    if (relative.isEmpty() || isSep(relative.front()) || hasDriveLetter(relative))
        return false;
    if (relative.contains(u':') || relative.contains(QChar(0)))
        return false;
    QString norm = relative;
    norm.replace(u'\\', u'/');
    const auto parts = norm.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    // Refuses "sub\..\x" for its middle part and "a/./b" likewise, while ".hidden" passes.
    for (const QString &p : parts)
        if (onlyDotsAndBlanks(p))
            return false;
    return true;
}

// Judges characters alone, so ".." passes here though isBareFileName() refuses it.
bool isWindowsFileName(const QString &name)
{
    for (const QChar c : name) {
        if (c.unicode() < 0x20)
            return false;
        switch (c.unicode()) {
        case u'\\':
        case u'/':
        case u':':
        case u'*':
        case u'?':
        case u'"':
        case u'<':
        case u'>':
        case u'|':
            return false;
        default:
            break;
        }
    }
    return !name.isEmpty();
}

QString windowsForm(QString path) { return path.replace(u'/', u'\\'); }

QString fileNameOf(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isSep(path.at(i)))
            return path.mid(i + 1);
    return path;
}

// Keeps the separator, so this and fileNameOf() together give the path back: "a/b.txt" splits into
// "a/" and "b.txt".
QString folderPartOf(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isSep(path.at(i)))
            return path.left(i + 1);
    return QString();
}

bool sameName(const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

// Walks down from the start, replacing each part that does not exist as spelled by an entry
// differing only in case. With "/data/maps" on disk, "/data/Maps/New.txt" becomes
// "/data/maps/New.txt": a file still to be created lands in the existing folder.
QString resolve(const QString &path)
{
#ifdef Q_OS_WIN
    return path;
#else
    if (path.isEmpty())
        return path;
    const QString native = toNative(path);
    if (QFileInfo::exists(native))
        return native;
    const bool trailing = native.endsWith(u'/');
    const bool absolute = native.startsWith(u'/');
    const auto parts = native.split(u'/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    bool missing = false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        QString candidate = current.isEmpty() || current.endsWith(u'/') ? current + part : current + u'/' + part;
        // The exact spelling wins over other cases. Once a part is missing nothing below it can
        // exist, so the rest is added as given. The dot parts are exempt because the listing
        // leaves them out.
        if (!missing && !QFileInfo::exists(candidate) && part != QLatin1String(".") && part != QLatin1String("..")) {
            const QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
            // Sorted, so that of two names differing only in case the same one is picked each
            // time.
            const QStringList entries =
                dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            QString found;
            for (const QString &e : entries) {
                if (QString::compare(e, part, Qt::CaseInsensitive) == 0) {
                    found = e;
                    break;
                }
            }
            if (found.isEmpty())
                missing = true;
            else
                candidate = current.isEmpty() || current.endsWith(u'/') ? current + found : current + u'/' + found;
        }
        current = candidate;
    }
    // Splitting dropped the empty last part, so the trailing slash is put back.
    if (trailing && !current.endsWith(u'/'))
        current += u'/';
    return current;
#endif
}

} // namespace carrivane::paths
