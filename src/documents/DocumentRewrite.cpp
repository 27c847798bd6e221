#include "documents/DocumentRewrite.h"

#include "documents/XmlText.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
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

// One edit of a stream of line pieces; each works on what the one before it wrote.
class Stage {
public:
    virtual ~Stage() = default;
    // Appends to `out` what can be written of the input so far.
    virtual void feed(QByteArrayView piece, bool endsLine, QByteArray &out) = 0;
    // Whether the output differs from the input so far.
    virtual bool replaced() const = 0;
};

// Replaces every occurrence of one needle, left to right without overlap, in a stream of
// line pieces; a match never reaches across a line end.
class StreamReplace final : public Stage {
public:
    StreamReplace(QByteArray from, QByteArray to) : m_from(std::move(from)), m_to(std::move(to)) {}

    void feed(QByteArrayView piece, bool endsLine, QByteArray &out) override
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
            m_replaced = true;
        }
        // The last bytes may begin a match that the next piece completes.
        const qsizetype keep = endsLine ? 0 : std::min(m_from.size() - 1, m_pending.size() - pos);
        out.append(m_pending.constData() + pos, m_pending.size() - pos - keep);
        m_pending = m_pending.right(keep);
    }

    bool replaced() const override { return m_replaced; }

private:
    QByteArray m_from;
    QByteArray m_to;
    QByteArray m_pending;
    bool m_replaced = false;
};

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// The same character of a path as Windows reads it: letters in either case, "/" as "\".
bool samePathChar(char a, char b) { return asciiLower(a) == asciiLower(b) || (isSeparator(a) && isSeparator(b)); }

// Replaces a data folder, written with either separator and in any letter case, by another,
// and turns the separators of the rest of that path into "\": a list made on Linux names
// its files with "/", which the presentation program on Windows does not read as its own.
// The path ends where the element text or the FormatData value does; "&amp;" is part of it.
class FolderReplace final : public Stage {
public:
    FolderReplace(QByteArray from, QByteArray to) : m_from(std::move(from)), m_to(std::move(to)) {}

    void feed(QByteArrayView piece, bool endsLine, QByteArray &out) override
    {
        m_pending.append(piece.data(), piece.size());
        const qsizetype n = m_pending.size();
        const char *p = m_pending.constData();
        qsizetype i = 0;
        while (i < n) {
            if (!m_inPath) {
                qsizetype j = i;
                while (j < n && !samePathChar(p[j], m_from.front()))
                    ++j;
                out.append(p + i, j - i);
                i = j;
                if (i == n)
                    break;
            }
            const qsizetype matched = matchAt(p + i, n - i);
            if (matched == m_from.size()) {
                out.append(m_to);
                m_replaced = m_replaced || QByteArrayView(p + i, matched) != QByteArrayView(m_to);
                m_inPath = true;
                i += matched;
                continue;
            }
            if (matched == n - i && !endsLine)
                break; // the next piece decides
            const char c = p[i];
            if (m_inPath) {
                if (c == '/') {
                    out.append('\\');
                    m_replaced = true;
                    ++i;
                    continue;
                }
                if (c == '&') {
                    const QByteArrayView rest(p + i, n - i);
                    if (rest.size() < 5 && !endsLine && QByteArrayView("&amp;").startsWith(rest))
                        break;
                    m_inPath = rest.startsWith("&amp;");
                } else if (c == '<' || c == '>' || c == '"' || c == '|' || c == '\t' || c == '\r' || c == '\n') {
                    m_inPath = false;
                }
            }
            out.append(c);
            ++i;
        }
        m_pending.remove(0, i);
        if (endsLine)
            m_inPath = false;
    }

    bool replaced() const override { return m_replaced; }

private:
    // How many bytes at `at` match the start of the folder (all of it for a match).
    qsizetype matchAt(const char *at, qsizetype available) const
    {
        const qsizetype n = std::min(available, m_from.size());
        qsizetype k = 0;
        while (k < n && samePathChar(at[k], m_from.at(k)))
            ++k;
        return k;
    }

    QByteArray m_from;
    QByteArray m_to;
    QByteArray m_pending;
    bool m_inPath = false;
    bool m_replaced = false;
};

// The background picture of an infoscreen as the file writes it, from its lines fed in
// pieces. From the line with "FormatData" on, the first line with "61=" decides: the value
// runs from there to four bytes before the line's first "62=" (the "&gt;" ending the value).
class ImageNameScan {
public:
    bool done() const { return m_done; }

    void feed(QByteArrayView piece, bool endsLine)
    {
        if (m_done || piece.isEmpty())
            return;
        if (m_candidate) {
            // The deciding line is not the last one: the presentation program reads it.
            m_result = *m_candidate;
            m_done = true;
            return;
        }
        m_formatData.feed(piece);
        const bool had61 = m_at61.found() >= 0;
        m_at61.feed(piece);
        m_at62.feed(piece);
        if (m_at61.found() >= 0) {
            const qsizetype start = m_at61.found() + 3;
            const qsizetype from = had61 ? 0 : std::max<qsizetype>(0, start - m_lineOffset);
            const qsizetype room = kMaxPictureName + 4 - m_value.size();
            if (from < piece.size() && room > 0)
                m_value.append(piece.data() + from, std::min(room, piece.size() - from));
        }
        m_lineOffset += piece.size();
        if (endsLine)
            lineEnded();
    }

    // The picture once all bytes have been fed. The presentation program's own reader never
    // looks at a last line here: an infoscreen ending on the deciding line carries none.
    QByteArray finish()
    {
        m_done = true;
        return m_result;
    }

private:
    void lineEnded()
    {
        m_formatDataSeen = m_formatDataSeen || m_formatData.found() >= 0;
        if (m_formatDataSeen && m_at61.found() >= 0) {
            const qsizetype start = m_at61.found() + 3;
            const qsizetype end = m_at62.found() - 4; // before the "&gt;" that ends the value
            if (m_at62.found() < 0 || end <= start || end - start > kMaxPictureName)
                m_done = true;
            else
                m_candidate = m_value.left(end - start);
            return;
        }
        m_formatData.newLine();
        m_at61.newLine();
        m_at62.newLine();
        m_value.clear();
        m_lineOffset = 0;
    }

    LineSearch m_formatData{QByteArrayLiteral("FormatData"), false};
    LineSearch m_at61{QByteArrayLiteral("61="), false};
    LineSearch m_at62{QByteArrayLiteral("62="), false};
    bool m_formatDataSeen = false;
    QByteArray m_value; // the line's bytes from the end of its "61=" on, at most what can matter
    qsizetype m_lineOffset = 0;
    std::optional<QByteArray> m_candidate;
    QByteArray m_result;
    bool m_done = false;
};

// Unchanged text held in memory until the first change, so that a small document is read
// only once; beyond this it is read again from the file when a change comes.
constexpr qsizetype kHold = 1024 * 1024;
constexpr qsizetype kWriteBlock = 256 * 1024;

// The edits of one read: plain replacements first, then the data folder.
struct Edits {
    Replacements plain;
    QString oldFolder; // when not empty: replaced by newFolder, as FolderReplace
    QString newFolder;
};

// Reads a document once: `image` (when given) sees its bytes as they are, the replacements
// work in turn on each line, and the new text goes to a temporary file renamed over the
// document, begun only when a replacement has been made.
RewriteResult rewriteOnce(const QString &path, const Edits &edits, ImageNameScan *image)
{
    RewriteResult res;
    const QString target = paths::resolve(path);
    QFile in(target);
    if (!in.open(QIODevice::ReadOnly)) {
        res.ok = false;
        res.error = QStringLiteral("cannot read %1: %2").arg(path, in.errorString());
        return res;
    }
    std::vector<std::unique_ptr<Stage>> stages;
    // A document in a single-byte encoding gets the replacements in that encoding.
    const documents::xml::DeclaredEncoding declared = documents::xml::declaredEncoding(in.peek(1024));
    const bool singleByte = declared.named && declared.encoding != documents::xml::Encoding::Utf8;
    const auto inFileEncoding = [&](const QByteArray &utf8, QByteArray &bytes) {
        if (!singleByte) {
            bytes = utf8;
            return true;
        }
        return documents::xml::encodeExactly(QString::fromUtf8(utf8), declared.encoding, bytes);
    };
    // A replacement that the file cannot hold leaves the document as it was.
    const auto cannotHold = [&](const QByteArray &to) {
        res.ok = false;
        res.error = QStringLiteral("%1 is written in %2, which cannot hold %3; it was left as it was")
                        .arg(path, QString::fromLatin1(declared.name), QString::fromUtf8(to));
        return res;
    };
    for (const auto &[from, to] : edits.plain) {
        QByteArray fromBytes;
        QByteArray toBytes;
        if (!inFileEncoding(from, fromBytes))
            continue; // the file cannot hold it
        if (!inFileEncoding(to, toBytes))
            return cannotHold(to);
        stages.push_back(std::make_unique<StreamReplace>(fromBytes, toBytes));
    }
    // Folders are written in the documents as XML text ("Tom &amp; Jerry").
    if (const QByteArray from = documents::xml::escape(edits.oldFolder); !from.isEmpty()) {
        const QByteArray to = documents::xml::escape(edits.newFolder);
        QByteArray fromBytes;
        QByteArray toBytes;
        if (inFileEncoding(from, fromBytes)) {
            if (!inFileEncoding(to, toBytes))
                return cannotHold(to);
            stages.push_back(std::make_unique<FolderReplace>(fromBytes, toBytes));
        }
    }
    const QString part = files::temporaryNameFor(target);
    QFile out(part);
    bool writing = false;
    bool shortWrite = false; // a full disk shows as a short write without an error state
    QByteArray held;         // the unchanged text so far, while it is small
    qint64 unchanged = 0;    // its length
    bool heldWhole = true;
    QByteArray pending;
    // What is written must still be a document a standard reader takes.
    documents::xml::WellFormedCheck check;
    const auto write = [&](QByteArrayView bytes) {
        check.feed(bytes);
        shortWrite = shortWrite || files::beforeChange(files::Change::Write, part) != 0
                     || out.write(bytes.data(), bytes.size()) != bytes.size();
    };
    const auto fail = [&](const QString &error) {
        res.ok = false;
        res.error = error;
        if (writing) {
            out.close();
            files::discard(part);
        }
        return res;
    };
    // The first change: the new file begins with the text before it.
    const auto startWriting = [&]() -> bool {
        if (!QFileInfo(target).isWritable()) {
            fail(QStringLiteral("%1 is write-protected").arg(path));
            return false;
        }
        files::discard(part);
        if (const int refused = files::beforeChange(files::Change::Create, part); refused != 0) {
            fail(QStringLiteral("cannot write %1: %2").arg(path, files::failureCause(refused)));
            return false;
        }
        // Unbuffered, so that every short write is seen here.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            fail(QStringLiteral("cannot write %1: %2").arg(path, out.errorString()));
            return false;
        }
        writing = true;
        if (heldWhole) {
            write(held);
        } else {
            QFile again(target);
            QByteArray block(kBlock, Qt::Uninitialized);
            bool readOk = again.open(QIODevice::ReadOnly);
            for (qint64 left = unchanged; readOk && left > 0 && !shortWrite;) {
                const qint64 n = again.read(block.data(), std::min<qint64>(left, block.size()));
                readOk = n > 0;
                if (readOk)
                    write(QByteArrayView(block.constData(), n));
                left -= n;
            }
            if (!readOk) {
                fail(QStringLiteral("rewrite of %1 failed: %2").arg(path, again.errorString()));
                return false;
            }
        }
        held.clear();
        return true;
    };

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
        } else if (image) {
            image->feed(piece, endsLine);
        }
        if (stages.empty()) {
            if (image && image->done())
                break;
            continue;
        }
        // Each replacement works on what the one before it wrote, as in a line edited in turn.
        stageIn.clear();
        stageIn.append(piece.data(), piece.size());
        for (const auto &stage : stages) {
            stageOut.clear();
            stage->feed(stageIn, endsLine, stageOut);
            std::swap(stageIn, stageOut);
        }
        if (!writing) {
            const bool changed = std::any_of(stages.begin(), stages.end(),
                                             [](const auto &st) { return st->replaced(); });
            if (!changed) {
                unchanged += stageIn.size();
                heldWhole = heldWhole && held.size() + stageIn.size() <= kHold;
                if (heldWhole)
                    held += stageIn;
                else
                    held.clear();
                continue;
            }
            if (!startWriting())
                return res;
        }
        pending += stageIn;
        if (pending.size() >= kWriteBlock) {
            write(pending);
            pending.clear();
        }
    }
    if (pieces.failed())
        return fail(QStringLiteral("cannot read %1: %2").arg(path, in.errorString()));
    if (!writing)
        return res; // nothing to replace: the file is not touched
    write(pending);
    if (const QString bad = shortWrite ? QString() : check.finish(); !bad.isEmpty())
        return fail(QStringLiteral("%1 would not be an XML document after the change (%2); it was left as it was")
                        .arg(path, bad));
    // The document is replaced: the new text must be on the device before the old goes.
    bool batched = false;
    const int syncErr = shortWrite ? 0 : files::flushBeforePlacing(out.handle(), target, &batched);
    out.close();
    if (shortWrite || out.error() != QFileDevice::NoError)
        return fail(QStringLiteral("rewrite of %1 failed: %2")
                        .arg(path, shortWrite ? QStringLiteral("not all was written") : out.errorString()));
    if (syncErr != 0)
        return fail(QStringLiteral("rewrite of %1 failed: %2").arg(path, files::failureCause(syncErr)));
    in.close();
    out.setPermissions(QFileInfo(target).permissions());
    if (!files::rename(part, target, true)) {
        files::discard(part);
        res.ok = false;
        res.error = QStringLiteral("cannot replace %1").arg(path);
        return res;
    }
    (void)files::placed(target, batched); // the new text is whole in place either way
    res.changed = true;
    return res;
}

bool isDocumentKind(const QString &path)
{
    for (const char *ext : {".ldi", ".ldw", ".xml"})
        if (path.endsWith(QLatin1String(ext), Qt::CaseInsensitive))
            return true;
    return false;
}

Replacements rootNameReplacements(int generation)
{
    const QByteArray from = generation < 5 ? QByteArrayLiteral("Lumidra") : QByteArrayLiteral("Lumedra");
    const QByteArray to = generation < 5 ? QByteArrayLiteral("Lumedra") : QByteArrayLiteral("Lumidra");
    return {{"<" + from + ">", "<" + to + ">"}, {"</" + from + ">", "</" + to + ">"}};
}

} // namespace

ImageReference readImageReference(const QString &infoscreenPath)
{
    QFile f(paths::resolve(infoscreenPath));
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return {};
    LinePieces in(f);
    ImageNameScan scan;
    QByteArrayView piece;
    bool endsLine = false;
    while (!scan.done() && in.next(piece, endsLine))
        scan.feed(piece, endsLine);
    return ImageReference::fromWritten(scan.finish());
}

ImageReference ImageReference::fromWritten(const QByteArray &written)
{
    // What the presentation program and every XML reader see: "&amp;" is "&".
    return {documents::xml::unescape(written.constData()), written};
}

QString ExtractImageNaam(const QString &infoscreenPath) { return readImageReference(infoscreenPath).path; }

RewriteResult replaceInLines(const QString &path, const Replacements &replacements)
{
    return rewriteOnce(path, {replacements, {}, {}}, nullptr);
}

RewriteResult UpdateLDNameinXML(const QString &path, int generation)
{
    if (!isDocumentKind(path) || !files::isFile(path))
        return {};
    return rewriteOnce(path, {rootNameReplacements(generation), {}, {}}, nullptr);
}

RewriteResult rewriteDataFolder(const QString &path, const QString &oldFolder, const QString &newFolder)
{
    if (oldFolder.isEmpty())
        return {};
    return rewriteOnce(path, {{}, oldFolder, paths::windowsForm(newFolder)}, nullptr);
}

LoadedDocumentResult editLoadedDocument(const QString &path, const LoadedDocumentEdit &edit)
{
    LoadedDocumentResult res;
    Edits edits;
    if (edit.rootName && isDocumentKind(path))
        edits.plain = rootNameReplacements(edit.generation);
    if (!edit.oldFolder.isEmpty()) {
        edits.oldFolder = edit.oldFolder;
        edits.newFolder = paths::windowsForm(edit.newFolder);
    }
    if (edits.plain.isEmpty() && edits.oldFolder.isEmpty() && !edit.findImage)
        return res;
    if (edit.oldFolder.isEmpty() && !files::isFile(path))
        return res; // a missing document has no root name to adjust, nor a picture
    ImageNameScan scan;
    static_cast<RewriteResult &>(res) = rewriteOnce(path, edits, edit.findImage ? &scan : nullptr);
    // A failed rewrite may have stopped reading before the picture: the file is as it was.
    if (edit.findImage)
        res.image = res.ok || scan.done() ? ImageReference::fromWritten(scan.finish()).path : ExtractImageNaam(path);
    return res;
}

} // namespace carrivane
