#include "transfer/DocumentRewrite.h"

#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "transfer/TransferContext.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace carrivane {

namespace {

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Index of `needle` in `hay` from `from`, ASCII letters compared without regard to case;
// other bytes (the parts of UTF-8 sequences) must match exactly.
qsizetype indexOfAsciiCi(const QByteArray &hay, const QByteArray &needle, qsizetype from = 0)
{
    const qsizetype n = needle.size();
    if (n == 0)
        return -1;
    for (qsizetype i = from; i + n <= hay.size(); ++i) {
        qsizetype k = 0;
        while (k < n && asciiLower(hay.at(i + k)) == asciiLower(needle.at(k)))
            ++k;
        if (k == n)
            return i;
    }
    return -1;
}

bool applyTo(QByteArray &line, const QList<QPair<QByteArray, QByteArray>> &replacements)
{
    bool changed = false;
    for (const auto &r : replacements) {
        qsizetype at = indexOfAsciiCi(line, r.first);
        while (at >= 0) {
            line.replace(at, r.first.size(), r.second);
            changed = true;
            at = indexOfAsciiCi(line, r.first, at + r.second.size());
        }
    }
    return changed;
}

bool anyMatch(const QByteArray &line, const QList<QPair<QByteArray, QByteArray>> &replacements)
{
    for (const auto &r : replacements)
        if (indexOfAsciiCi(line, r.first) >= 0)
            return true;
    return false;
}

} // namespace

QString ExtractImageNaam(const QString &infoscreenPath)
{
    QFile f(paths::resolve(infoscreenPath));
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return {};
    QByteArray line;
    bool found = false;
    while (!f.atEnd() && !found) {
        line = f.readLine();
        found = line.contains("FormatData");
    }
    if (!found)
        return {};
    // The presentation program's own reader never looks at a last line here; an
    // infoscreen ending on its FormatData line carries no picture.
    while (!f.atEnd()) {
        const qsizetype at61 = line.indexOf("61=");
        if (at61 >= 0) {
            const qsizetype at62 = line.indexOf("62=");
            const qsizetype start = at61 + 3;
            const qsizetype end = at62 - 4; // before the "&gt;" that ends the value
            if (at62 < 0 || end <= start)
                return {};
            return QString::fromUtf8(line.mid(start, end - start));
        }
        line = f.readLine();
    }
    return {};
}

RewriteResult replaceInLines(const QString &path, const QList<QPair<QByteArray, QByteArray>> &replacements)
{
    RewriteResult res;
    const QString target = paths::resolve(path);
    QFile in(target);
    if (!in.open(QIODevice::ReadOnly)) {
        res.ok = false;
        res.error = QStringLiteral("cannot read %1: %2").arg(path, in.errorString());
        return res;
    }
    // First look whether anything is to be replaced, so an untouched file is never rewritten.
    bool needed = false;
    while (!in.atEnd() && !needed)
        needed = anyMatch(in.readLine(), replacements);
    if (in.error() != QFileDevice::NoError) {
        res.ok = false;
        res.error = QStringLiteral("cannot read %1: %2").arg(path, in.errorString());
        return res;
    }
    if (!needed)
        return res;
    if (!QFileInfo(target).isWritable()) {
        res.ok = false;
        res.error = QStringLiteral("%1 is write-protected").arg(path);
        return res;
    }
    in.seek(0);
    QSaveFile out(target);
    // Unbuffered, so that every short write is seen here: a buffered one can fail
    // unnoticed when the file is committed.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        res.ok = false;
        res.error = QStringLiteral("cannot write %1: %2").arg(path, out.errorString());
        return res;
    }
    // A full disk shows as a short write without an error state: check every count.
    bool shortWrite = false;
    QByteArray pending;
    const auto writePending = [&] {
        shortWrite = shortWrite || out.write(pending) != pending.size();
        pending.clear();
    };
    while (!in.atEnd() && !shortWrite) {
        QByteArray line = in.readLine();
        if (line.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        applyTo(line, replacements);
        pending += line;
        if (pending.size() >= 256 * 1024)
            writePending();
    }
    writePending();
    if (shortWrite || in.error() != QFileDevice::NoError || out.error() != QFileDevice::NoError) {
        res.ok = false;
        res.error = QStringLiteral("rewrite of %1 failed: %2")
                        .arg(path, in.error() != QFileDevice::NoError ? in.errorString()
                                   : shortWrite                       ? QStringLiteral("not all was written")
                                                                      : out.errorString());
        out.cancelWriting();
        return res;
    }
    in.close();
    if (!out.commit()) {
        res.ok = false;
        res.error = QStringLiteral("cannot replace %1: %2").arg(path, out.errorString());
        return res;
    }
    res.changed = true;
    return res;
}

RewriteResult UpdateLDNameinXML(const QString &path, int generation)
{
    if (!(hasExtension(path, QStringLiteral(".ldi")) || hasExtension(path, QStringLiteral(".ldw"))
          || hasExtension(path, QStringLiteral(".xml"))) || !files::isFile(path))
        return {};
    const QByteArray from = generation < 5 ? QByteArrayLiteral("Lumidra") : QByteArrayLiteral("Lumedra");
    const QByteArray to = generation < 5 ? QByteArrayLiteral("Lumedra") : QByteArrayLiteral("Lumidra");
    return replaceInLines(path, {{"<" + from + ">", "<" + to + ">"}, {"</" + from + ">", "</" + to + ">"}});
}

RewriteResult rewriteDataFolder(const QString &path, const QString &oldFolder, const QString &newFolder)
{
    if (oldFolder.isEmpty())
        return {};
    return replaceInLines(path, {{oldFolder.toUtf8(), newFolder.toUtf8()}});
}

} // namespace carrivane
