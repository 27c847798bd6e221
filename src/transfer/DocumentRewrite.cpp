#include "transfer/DocumentRewrite.h"

#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "transfer/TransferContext.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <vector>

namespace carrivane {

namespace {

using Replacements = QList<QPair<QByteArray, QByteArray>>;

// Documents are read in blocks of this size, whatever the length of their lines: a song
// export can be one line of hundreds of megabytes.
constexpr qsizetype kBlock = 64 * 1024;
// A picture name longer than this is no name a file system can hold.
constexpr qsizetype kMaxPictureName = 64 * 1024;

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Index of `needle` in `hay` from `from`; with `anyCase` ASCII letters are compared
// without regard to case, other bytes (the parts of UTF-8 sequences) must match exactly.
qsizetype indexOfIn(QByteArrayView hay, QByteArrayView needle, qsizetype from, bool anyCase)
{
    const qsizetype n = needle.size();
    if (n == 0)
        return -1;
    if (!anyCase)
        return hay.indexOf(needle, from);
    const char first = asciiLower(needle.at(0));
    for (qsizetype i = from; i + n <= hay.size(); ++i) {
        if (asciiLower(hay.at(i)) != first)
            continue;
        qsizetype k = 1;
        while (k < n && asciiLower(hay.at(i + k)) == asciiLower(needle.at(k)))
            ++k;
        if (k == n)
            return i;
    }
    return -1;
}

// The bytes of a file as pieces of its lines, a block at a time: a piece ends at a line
// end ('\n', kept) or at the end of the block.
class LinePieces {
public:
    explicit LinePieces(QFile &file) : m_file(file) { m_block.resize(kBlock); }

    // The next piece; false at the end of the file or on a read error. `endsLine` is set
    // when the piece ends with '\n'. The piece stays valid until the next call.
    bool next(QByteArrayView &piece, bool &endsLine)
    {
        if (m_pos == m_len && !refill())
            return false;
        const char *begin = m_block.constData() + m_pos;
        const void *nl = std::memchr(begin, '\n', size_t(m_len - m_pos));
        const qsizetype size = nl ? static_cast<const char *>(nl) - begin + 1 : m_len - m_pos;
        piece = QByteArrayView(begin, size);
        endsLine = nl != nullptr;
        m_pos += size;
        return true;
    }

    // Whether any byte follows what has been handed out.
    bool moreFollows() { return m_pos < m_len || refill(); }
    bool failed() const { return m_failed; }

private:
    bool refill()
    {
        const qint64 n = m_file.read(m_block.data(), m_block.size());
        m_failed = m_failed || n < 0;
        m_pos = 0;
        m_len = n > 0 ? qsizetype(n) : 0;
        return m_len > 0;
    }

    QFile &m_file;
    QByteArray m_block;
    qsizetype m_pos = 0;
    qsizetype m_len = 0;
    bool m_failed = false;
};

// The first place of a needle within one line fed in pieces: the last bytes of the pieces
// before are kept, so a needle split between two pieces is found.
class LineSearch {
public:
    LineSearch(QByteArray needle, bool anyCase) : m_needle(std::move(needle)), m_anyCase(anyCase) {}

    // Offset in the line of the first match, -1 while there is none.
    qsizetype found() const { return m_found; }

    void feed(QByteArrayView piece)
    {
        if (m_found >= 0 || m_needle.isEmpty())
            return;
        const qsizetype windowStart = m_offset - m_tail.size();
        m_tail.append(piece.data(), piece.size());
        const qsizetype at = indexOfIn(m_tail, m_needle, 0, m_anyCase);
        if (at >= 0)
            m_found = windowStart + at;
        else
            m_tail = m_tail.right(std::min<qsizetype>(m_needle.size() - 1, m_tail.size()));
        m_offset += piece.size();
        if (m_found >= 0)
            m_tail.clear();
    }

    void newLine()
    {
        m_tail.clear();
        m_offset = 0;
        m_found = -1;
    }

private:
    QByteArray m_needle;
    bool m_anyCase;
    QByteArray m_tail;
    qsizetype m_offset = 0;
    qsizetype m_found = -1;
};

// Replaces every occurrence of one needle, left to right without overlap, in a stream of
// line pieces; a match never reaches across a line end.
class StreamReplace {
public:
    StreamReplace(QByteArray from, QByteArray to) : m_from(std::move(from)), m_to(std::move(to)) {}

    // Appends to `out` what can be written of the input so far.
    void feed(QByteArrayView piece, bool endsLine, QByteArray &out)
    {
        if (m_from.isEmpty()) {
            out.append(piece.data(), piece.size());
            return;
        }
        m_pending.append(piece.data(), piece.size());
        qsizetype pos = 0;
        for (qsizetype at; (at = indexOfIn(m_pending, m_from, pos, true)) >= 0; pos = at + m_from.size()) {
            out.append(m_pending.constData() + pos, at - pos);
            out.append(m_to);
        }
        // The last bytes may begin a match that the next piece completes.
        const qsizetype keep = endsLine ? 0 : std::min(m_from.size() - 1, m_pending.size() - pos);
        out.append(m_pending.constData() + pos, m_pending.size() - pos - keep);
        m_pending = m_pending.right(keep);
    }

private:
    QByteArray m_from;
    QByteArray m_to;
    QByteArray m_pending;
};

// Whether any of the needles occurs within a line of the file.
bool anyMatchInLines(LinePieces &in, const Replacements &replacements)
{
    std::vector<LineSearch> searches;
    for (const auto &r : replacements)
        searches.emplace_back(r.first, true);
    QByteArrayView piece;
    bool endsLine = false;
    while (in.next(piece, endsLine)) {
        for (LineSearch &s : searches) {
            s.feed(piece);
            if (s.found() >= 0)
                return true;
            if (endsLine)
                s.newLine();
        }
    }
    return false;
}

} // namespace

QString ExtractImageNaam(const QString &infoscreenPath)
{
    QFile f(paths::resolve(infoscreenPath));
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return {};
    LinePieces in(f);
    // From the line with "FormatData" on, the first line with "61=" decides: the value runs
    // from there to four bytes before the line's first "62=" (the "&gt;" ending the value).
    LineSearch formatData(QByteArrayLiteral("FormatData"), false);
    LineSearch at61(QByteArrayLiteral("61="), false);
    LineSearch at62(QByteArrayLiteral("62="), false);
    bool formatDataSeen = false;
    QByteArray value; // the line's bytes from the end of its "61=" on, at most what can matter
    qsizetype lineOffset = 0;
    QByteArrayView piece;
    bool endsLine = false;
    bool more = true;
    while (more) {
        more = in.next(piece, endsLine);
        if (more) {
            formatData.feed(piece);
            const bool had61 = at61.found() >= 0;
            at61.feed(piece);
            at62.feed(piece);
            if (at61.found() >= 0) {
                const qsizetype start = at61.found() + 3;
                const qsizetype from = had61 ? 0 : std::max<qsizetype>(0, start - lineOffset);
                const qsizetype room = kMaxPictureName + 4 - value.size();
                if (from < piece.size() && room > 0)
                    value.append(piece.data() + from, std::min(room, piece.size() - from));
            }
            lineOffset += piece.size();
            if (!endsLine)
                continue;
        }
        // A whole line has been read (or the last one, ending without a line end).
        formatDataSeen = formatDataSeen || formatData.found() >= 0;
        if (formatDataSeen && at61.found() >= 0) {
            // The presentation program's own reader never looks at a last line here; an
            // infoscreen ending on this line carries no picture.
            if (!more || !in.moreFollows())
                return {};
            const qsizetype start = at61.found() + 3;
            const qsizetype end = at62.found() - 4; // before the "&gt;" that ends the value
            if (at62.found() < 0 || end <= start || end - start > kMaxPictureName)
                return {};
            return QString::fromUtf8(value.left(end - start));
        }
        if (formatDataSeen && (!more || !in.moreFollows()))
            return {};
        formatData.newLine();
        at61.newLine();
        at62.newLine();
        value.clear();
        lineOffset = 0;
    }
    return {};
}

RewriteResult replaceInLines(const QString &path, const Replacements &replacements)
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
    {
        LinePieces scan(in);
        needed = anyMatchInLines(scan, replacements);
        if (scan.failed()) {
            res.ok = false;
            res.error = QStringLiteral("cannot read %1: %2").arg(path, in.errorString());
            return res;
        }
    }
    if (!needed)
        return res;
    if (!QFileInfo(target).isWritable()) {
        res.ok = false;
        res.error = QStringLiteral("%1 is write-protected").arg(path);
        return res;
    }
    in.seek(0);
    const QString part = files::temporaryNameFor(target);
    QFile out(part);
    // Unbuffered, so that every short write is seen here.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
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
    std::vector<StreamReplace> stages;
    for (const auto &r : replacements)
        stages.emplace_back(r.first, r.second);
    LinePieces pieces(in);
    QByteArrayView piece;
    bool endsLine = false;
    QByteArray stageIn;
    QByteArray stageOut;
    bool more = true;
    while (more && !shortWrite) {
        more = pieces.next(piece, endsLine);
        if (!more) {
            piece = {};
            endsLine = true; // the last line, ending without a line end
        }
        // Each replacement works on what the one before it wrote, as in a line edited in turn.
        stageIn.clear();
        stageIn.append(piece.data(), piece.size());
        for (StreamReplace &stage : stages) {
            stageOut.clear();
            stage.feed(stageIn, endsLine, stageOut);
            std::swap(stageIn, stageOut);
        }
        pending += stageIn;
        if (pending.size() >= 256 * 1024)
            writePending();
    }
    writePending();
    out.close();
    if (shortWrite || pieces.failed() || out.error() != QFileDevice::NoError) {
        res.ok = false;
        res.error = QStringLiteral("rewrite of %1 failed: %2")
                        .arg(path, pieces.failed() ? in.errorString()
                                   : shortWrite    ? QStringLiteral("not all was written")
                                                   : out.errorString());
        QFile::remove(part);
        return res;
    }
    in.close();
    out.setPermissions(QFileInfo(target).permissions());
    if (!files::rename(part, target, true)) {
        QFile::remove(part);
        res.ok = false;
        res.error = QStringLiteral("cannot replace %1").arg(path);
        return res;
    }
    res.changed = true;
    return res;
}

RewriteResult UpdateLDNameinXML(const QString &path, int generation)
{
    if (!(hasExtension(path, QStringLiteral(".ldi")) || hasExtension(path, QStringLiteral(".ldw"))
          || hasExtension(path, QStringLiteral(".xml")))
        || !files::isFile(path))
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
