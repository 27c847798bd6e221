/*
 * Edits pugixml trees whose text is kept escaped, and converts documents between their file
 * encoding and UTF-8. Text passes through unescape on reading and escape on setting, so the tree's
 * values can be written out as they stand. toUtf8 and fromUtf8 carry a whole document in and out.
 * WellFormedCheck takes a document in pieces: feed holds back the head until the encoding can be
 * told, start chooses the decoding, push drives the XML reader, and finish must come last, because
 * a cut-off document shows only there.
 */
#include "documents/XmlText.h"

#include "platform/AnsiCodec.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>

namespace carrivane::documents::xml {

namespace {

bool forbidden(char16_t c) { return (c < 0x20 && c != 0x9 && c != 0xA && c != 0xD) || c == 0xFFFE || c == 0xFFFF; }

// `text` without what XML 1.0 does not allow; most texts hold none and are returned as they are.
QString allowedInXml(const QString &text)
{
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return forbidden(c.unicode()) || c.isSurrogate(); }))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A high surrogate followed by a low one is kept and both are consumed; a surrogate
        // standing alone reaches no branch and is dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (c == u'\v' || c == u'\f') {
            // A vertical tab or form feed survives as a carriage return, which escape then writes
            // as &#13;, instead of vanishing like the other controls.
            out += u'\r';
        } else if (!forbidden(c.unicode()) && !c.isSurrogate()) {
            out += c;
        }
    }
    return out;
}

} // namespace

// The result suits element text, not attribute values, since quotes are left alone. Going byte by
// byte is sound because the bytes of a multi-byte UTF-8 character are 0x80 or above and never
// match a markup character.
QByteArray escape(const QString &text)
{
    const QByteArray utf8 = allowedInXml(text).toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + utf8.size() / 8);
    for (const char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\r':
            // A bare carriage return would be read back as a line feed by an XML reader; as a
            // reference it survives.
            out += "&#13;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Text of the tree as it stands: a U+FEFF in front is a character of the text, which
// QString::fromUtf8 would drop as a byte order mark.
static QString utf8Text(const char *utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(utf8, qsizetype(std::strlen(utf8))));
}

// Takes what stands between & and ; without the two. When known comes back false the caller must
// keep the source text, so that an unknown name is not lost.
static QString expandReference(QStringView name, bool &known)
{
    known = true;
    if (name == u"amp")
        return QStringLiteral("&");
    if (name == u"lt")
        return QStringLiteral("<");
    if (name == u"gt")
        return QStringLiteral(">");
    if (name == u"quot")
        return QStringLiteral("\"");
    if (name == u"apos")
        return QStringLiteral("'");
    if (name.size() > 1 && name.front() == u'#') {
        bool ok = false;
        const bool hex = name.at(1) == u'x';
        const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
        // Zero, surrogate values and anything past U+10FFFF are not characters, so such a
        // reference stays unknown and is kept as written.
        if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
            const char32_t c = code;
            return QString::fromUcs4(&c, 1);
        }
    }
    known = false;
    return {};
}

// Line breaks are normalised before references are expanded, so a carriage return written as a
// reference stays one. Expanded characters are not looked at again: &amp;lt; gives &lt; and not <.
QString unescape(const char *escaped)
{
    QString raw = utf8Text(escaped);
    raw.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    raw.replace(u'\r', u'\n');
    if (!raw.contains(u'&'))
        return raw;
    QString out;
    out.reserve(raw.size());
    qsizetype i = 0;
    while (i < raw.size()) {
        const qsizetype amp = raw.indexOf(u'&', i);
        const qsizetype semi = amp < 0 ? -1 : raw.indexOf(u';', amp + 1);
        if (amp < 0 || semi < 0) {
            out += QStringView(raw).mid(i);
            break;
        }
        out += QStringView(raw).mid(i, amp - i);
        bool known = false;
        const QString expanded = expandReference(QStringView(raw).mid(amp + 1, semi - amp - 1), known);
        if (known) {
            out += expanded;
            i = semi + 1;
        } else {
            out += u'&';
            // Only the & is stepped over, so a real reference further on is still found: in "&x
            // &amp;" the first name read is "x &amp", which is unknown, and the search then
            // resumes at x and finds &amp;.
            i = amp + 1;
        }
    }
    return out;
}

static bool isText(pugi::xml_node n) { return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata; }

// Joins the direct text of the element; text inside child elements is not included, and a null
// element gives an empty string. CDATA holds its characters literally, so it is not unescaped.
QString text(pugi::xml_node element)
{
    QString out;
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata)
            out += unescape(n.value());
        else if (n.type() == pugi::node_cdata)
            out += utf8Text(n.value());
    }
    return out;
}

// Replaces the direct text and CDATA of the element with one text node and leaves its other
// children in place. For text, child, text the new text goes before the child; where there was no
// text it becomes the first node. An empty value still leaves an empty text node.
void setText(pugi::xml_node element, const QString &value)
{
    if (!element)
        return;
    pugi::xml_node anchor; // the first non-text node after the first text, where the new text goes
    bool seenText = false;
    for (pugi::xml_node n = element.first_child(); n;) {
        const pugi::xml_node next = n.next_sibling();
        if (isText(n)) {
            seenText = true;
            element.remove_child(n);
        } else if (seenText && !anchor) {
            anchor = n;
        }
        n = next;
    }
    if (!seenText)
        anchor = element.first_child();
    pugi::xml_node t = anchor ? element.insert_child_before(pugi::node_pcdata, anchor)
                              : element.append_child(pugi::node_pcdata);
    t.set_value(escape(value).constData());
}

static bool isBlank(pugi::xml_node n)
{
    if (n.type() != pugi::node_pcdata)
        return false;
    for (const char *p = n.value(); *p; ++p)
        if (!std::strchr(" \t\r\n", *p))
            return false;
    return true;
}

// Gives the first child of that name or creates it, so even a read can change the tree.
pugi::xml_node child(pugi::xml_node parent, const char *name)
{
    if (!parent)
        return {};
    if (pugi::xml_node c = parent.child(name))
        return c;
    return insertElement(parent, name);
}

// Inserts an element and copies blank text beside it, so that the new element is indented like its
// neighbours. Without before it goes last among the elements.
pugi::xml_node insertElement(pugi::xml_node parent, const char *name, pugi::xml_node before)
{
    if (!parent)
        return {};
    const bool atEnd = !before;
    if (atEnd && isBlank(parent.last_child()))
        before = parent.last_child(); // stay in front of the closing tag's line break
    pugi::xml_node el = before ? parent.insert_child_before(name, before) : parent.append_child(name);
    const pugi::xml_node prev = el.previous_sibling();
    if (!atEnd) {
        // The blank that led before now leads the new element, so before needs a copy: blank, a
        // becomes blank, el, blank, a.
        if (isBlank(prev))
            parent.insert_copy_before(prev, before);
    } else if (prev.type() == pugi::node_element && isBlank(prev.previous_sibling())) {
        // The previous element's leading blank is repeated for the new one: blank1, a, blank2
        // becomes blank1, a, blank1, el, blank2, and the closing tag keeps its own.
        parent.insert_copy_before(prev.previous_sibling(), el);
    }
    return el;
}

// Gives the offset just past the > that ends the tag, or -1 when there is none. A > inside a
// quoted value does not count: for <a b="x>y"> and from 1 the result is 11. A negative from means
// a node without a place in the source.
qsizetype tagEnd(QByteArrayView source, qsizetype from)
{
    if (from < 0)
        return -1;
    char quote = 0;
    for (qsizetype i = from; i < source.size(); ++i) {
        const char c = source.at(i);
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return -1;
}

namespace {
QByteArray replaced(const char *value, char c, const char *with)
{
    // Most values (an embedded picture above all) hold no such character: no copy for them.
    if (!std::strchr(value, c))
        return {};
    return QByteArray(value).replace(c, with);
}
} // namespace

// Changes the tree itself. source must be the text the tree was parsed from, since the node
// offsets index into it; an empty source leaves empty elements alone. The walk stays inside top
// and uses no recursion, so deep nesting costs no stack.
void prepareForWriting(pugi::xml_node top, QByteArrayView source, bool escapeTextGt)
{
    pugi::xml_node n = top;
    while (n) {
        if (n.type() == pugi::node_pcdata && escapeTextGt) {
            const QByteArray v = replaced(n.value(), '>', "&gt;");
            if (!v.isEmpty())
                n.set_value(v.constData());
        } else if (n.type() == pugi::node_element) {
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                // A value that stood in single quotes may hold a bare double quote, which would
                // end it early once written between double quotes.
                const QByteArray v = replaced(a.value(), '"', "&quot;");
                if (!v.isEmpty())
                    a.set_value(v.constData());
            }
            if (!n.first_child() && !source.isEmpty()) {
                const qsizetype end = tagEnd(source, qsizetype(n.offset_debug()));
                // The tree does not tell <a></a> from <a/>, the source does. Where no / stands
                // before the >, an empty text node makes the writer give separate opening and
                // closing tags.
                if (end > 1 && source.at(end - 2) != '/')
                    n.append_child(pugi::node_pcdata);
            }
        }
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != top && !n.next_sibling())
            n = n.parent();
        n = n == top ? pugi::xml_node() : n.next_sibling();
    }
}

namespace {

const QByteArrayView kUtf8Bom("\xEF\xBB\xBF");

// Goes by the byte order mark, or without one by the zero byte beside the opening <. When the
// answer is false, encoding is left as it was.
bool isUtf16(QByteArrayView b, Encoding &encoding, bool &bom)
{
    bom = b.startsWith("\xFF\xFE") || b.startsWith("\xFE\xFF");
    if (bom)
        encoding = b.at(0) == '\xFF' ? Encoding::Utf16LE : Encoding::Utf16BE;
    else if (b.size() >= 2 && b.at(0) == '<' && b.at(1) == '\0')
        encoding = Encoding::Utf16LE;
    else if (b.size() >= 2 && b.at(0) == '\0' && b.at(1) == '<')
        encoding = Encoding::Utf16BE;
    else
        return false;
    return true;
}

bool isSingleByte(Encoding e) { return e == Encoding::Windows1252 || e == Encoding::Latin1 || e == Encoding::Ascii; }

// Where UTF-8 text goes wrong: the offset of the first byte that does not belong to a
// well-formed sequence (overlong forms, surrogates and values beyond U+10FFFF included);
// -1 when it is all valid.
qsizetype firstInvalidUtf8(QByteArrayView b)
{
    const auto *p = reinterpret_cast<const unsigned char *>(b.data());
    const qsizetype n = b.size();
    for (qsizetype i = 0; i < n;) {
        // Most of a document is ASCII: eight bytes at a time while no high bit is set.
        while (i + 8 <= n) {
            quint64 word;
            std::memcpy(&word, p + i, 8);
            if (word & 0x8080808080808080ULL)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len = 0;
        unsigned min = 0;
        unsigned cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            min = 0x80;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            min = 0x800;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            min = 0x10000;
            cp = c & 0x07;
        } else {
            return i;
        }
        if (i + len > n)
            return i;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // The right bit pattern is not enough: E0 80 80 gives 0, below the three-byte minimum
        // 0x800, and ED A0 80 gives the surrogate 0xD800.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += len;
    }
    return -1;
}

QString decodeSingleByte(QByteArrayView b, Encoding e)
{
    if (e == Encoding::Windows1252)
        return ansiDecode(b.toByteArray());
    return QString::fromLatin1(b);
}

// The byte of `c` in a single-byte encoding; false when the encoding lacks it.
bool byteOf(char16_t c, Encoding e, char &out)
{
    if (c < 0x80 || (e == Encoding::Latin1 && c <= 0xFF)) {
        out = char(c);
        return true;
    }
    if (e != Encoding::Windows1252)
        return false;
    if (c >= 0xA0 && c <= 0xFF) {
        out = char(c);
        return true;
    }
    // 0x80..0x9F hold other characters; what each byte decodes to is the code page's own table.
    static const std::array<char16_t, 32> high = [] {
        // Decodes 0x80 to 0x9F once and keeps the result by index, so that encoding is the exact
        // reverse of ansiDecode, which must give one UTF-16 unit for each byte.
        std::array<char16_t, 32> t{};
        QByteArray bytes(32, '\0');
        for (int i = 0; i < 32; ++i)
            bytes[i] = char(0x80 + i);
        const QString decoded = ansiDecode(bytes);
        for (int i = 0; i < 32; ++i)
            t[size_t(i)] = decoded.at(i).unicode();
        return t;
    }();
    const auto it = std::find(high.begin(), high.end(), c);
    if (it == high.end())
        return false;
    out = char(0x80 + (it - high.begin()));
    return true;
}

// Adds no byte order mark. U+20AC becomes AC 20 in little-endian and 20 AC in big-endian.
QByteArray utf16Bytes(const QString &text, Encoding e)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const char lo = char(u & 0xFF), hi = char(u >> 8);
        out += e == Encoding::Utf16LE ? lo : hi;
        out += e == Encoding::Utf16LE ? hi : lo;
    }
    return out;
}

} // namespace

// Without a declaration or a complete encoding part the result keeps its defaults. named tells
// that a name was found; known turns false when it is not in the list below, and name keeps its
// spelling for error texts.
DeclaredEncoding declaredEncoding(QByteArrayView head)
{
    DeclaredEncoding d;
    if (head.startsWith(kUtf8Bom))
        head = head.sliced(3);
    // The blank after <?xml matters: <?xml-stylesheet starts the same way and is no declaration.
    if (!head.startsWith("<?xml") || head.size() < 6 || !std::strchr(" \t\r\n", head.at(5)))
        return d;
    const qsizetype end = head.indexOf("?>");
    const QByteArrayView decl = end < 0 ? head : head.first(end);
    qsizetype at = decl.indexOf("encoding");
    // Only a match with a blank in front is the attribute; one at the end of a longer word is
    // skipped.
    while (at > 0 && !std::strchr(" \t\r\n", decl.at(at - 1)))
        at = decl.indexOf("encoding", at + 1);
    if (at < 0)
        return d;
    qsizetype i = at + 8;
    const auto skipBlanks = [&] {
        while (i < decl.size() && std::strchr(" \t\r\n", decl.at(i)))
            ++i;
    };
    skipBlanks();
    if (i >= decl.size() || decl.at(i) != '=')
        return d;
    ++i;
    skipBlanks();
    if (i >= decl.size() || (decl.at(i) != '"' && decl.at(i) != '\''))
        return d;
    const qsizetype close = decl.indexOf(decl.at(i), i + 1);
    if (close < 0)
        return d;
    d.named = true;
    d.name = decl.sliced(i + 1, close - i - 1).toByteArray();
    const QByteArray name = d.name.toLower();
    if (name == "utf-8" || name == "utf8")
        d.encoding = Encoding::Utf8;
    else if (name == "utf-16" || name == "utf-16le" || name == "unicode")
        d.encoding = Encoding::Utf16LE;
    else if (name == "utf-16be")
        d.encoding = Encoding::Utf16BE;
    else if (name == "windows-1252" || name == "cp1252" || name == "x-cp1252")
        d.encoding = Encoding::Windows1252;
    else if (name == "iso-8859-1" || name == "iso8859-1" || name == "iso_8859-1" || name == "latin1"
             || name == "latin-1")
        d.encoding = Encoding::Latin1;
    else if (name == "us-ascii" || name == "ascii")
        d.encoding = Encoding::Ascii;
    else
        d.known = false;
    return d;
}

// The bytes outrank the declaration: recognised UTF-16 is taken as such whatever is declared, and
// a UTF-8 byte order mark overrules a known encoding name. A name that is not known is refused
// even behind that mark.
Decoded toUtf8(const QByteArray &file)
{
    Decoded d;
    QByteArrayView bytes(file);
    if (isUtf16(bytes, d.encoding, d.byteOrderMark)) {
        QStringDecoder decoder(d.encoding == Encoding::Utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        const QString text = decoder(bytes.sliced(d.byteOrderMark ? 2 : 0));
        // A lone surrogate would be written back as "?", where a standard reader sees U+FFFD.
        if (decoder.hasError() || !text.isValidUtf16())
            d.error = QStringLiteral("is not UTF-16 text as it begins");
        else
            d.utf8 = text.toUtf8();
        return d;
    }
    d.byteOrderMark = bytes.startsWith(kUtf8Bom);
    if (d.byteOrderMark)
        bytes = bytes.sliced(3);
    const DeclaredEncoding declared = declaredEncoding(bytes.first(std::min<qsizetype>(bytes.size(), 1024)));
    if (!declared.known) {
        d.error = QStringLiteral("declares the encoding \"%1\", which this program does not read")
                      .arg(QString::fromLatin1(declared.name));
        return d;
    }
    if (declared.named && !d.byteOrderMark)
        d.encoding = declared.encoding;
    if (d.encoding == Encoding::Utf16LE || d.encoding == Encoding::Utf16BE) {
        d.error = QStringLiteral("declares UTF-16 but is not written in it");
        return d;
    }
    if (d.encoding == Encoding::Utf8) {
        if (const qsizetype bad = firstInvalidUtf8(bytes); bad >= 0) {
            // The offset counts from the start of the file, so the three bytes of a mark cut off
            // above are added back.
            d.error = QStringLiteral("is not valid UTF-8 text (byte %1); it may have been saved in another encoding")
                          .arg(bad + (d.byteOrderMark ? 3 : 0));
            return d;
        }
        // Shared, not copied: a set check reads hundreds of documents.
        d.utf8 = d.byteOrderMark ? file.sliced(3) : file;
        return d;
    }
    if (d.encoding == Encoding::Ascii) {
        const auto high = std::find_if(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; });
        if (high != bytes.end()) {
            d.error = QStringLiteral("is not ASCII text as it declares (byte %1)").arg(high - bytes.begin());
            return d;
        }
    }
    d.utf8 = decodeSingleByte(bytes, d.encoding).toUtf8();
    return d;
}

// A character that a single-byte encoding lacks becomes a decimal reference where one is allowed;
// elsewhere error is set and nothing is returned. With Latin-1, U+0142 in text becomes &#322;,
// while in a comment it fails. UTF-16 comes without a byte order mark.
QByteArray fromUtf8(QByteArrayView utf8, Encoding encoding, QString &error)
{
    if (encoding == Encoding::Utf8)
        return utf8.toByteArray();
    const QString text = QString::fromUtf8(utf8);
    if (!isSingleByte(encoding))
        return utf16Bytes(text, encoding);
    // Where a character reference may stand: text and attribute values, not markup,
    // comments, processing instructions or CDATA.
    enum class In { Text, Tag, Value, Comment, Pi, Cdata };
    In in = In::Text;
    QChar quote;
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QStringView rest = QStringView(text).sliced(i);
        if (in == In::Text) {
            if (c == u'<')
                in = rest.startsWith(u"<!--")        ? In::Comment
                     : rest.startsWith(u"<![CDATA[") ? In::Cdata
                     : rest.startsWith(u"<?")        ? In::Pi
                                                     : In::Tag;
        } else if (in == In::Tag) {
            if (c == u'"' || c == u'\'') {
                in = In::Value;
                quote = c;
            } else if (c == u'>') {
                in = In::Text;
            }
        } else if (in == In::Value) {
            if (c == quote)
                in = In::Tag;
        } else if (rest.startsWith(in == In::Comment ? u"-->" : in == In::Pi ? u"?>" : u"]]>")) {
            in = In::Text;
        }
        char b = 0;
        if (byteOf(c.unicode(), encoding, b)) {
            out += b;
            continue;
        }
        if (in != In::Text && in != In::Value) {
            error = QStringLiteral("the character U+%1 cannot be written in this file's encoding")
                        .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
            return {};
        }
        char32_t code = c.unicode();
        // A surrogate pair needs one reference for the whole character: D83D DE00 is U+1F600 and
        // gives &#128512;. The low half is consumed here.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text.at(++i));
        out += "&#" + QByteArray::number(uint(code)) + ';';
    }
    return out;
}

// Unlike fromUtf8 this uses no references: one character outside a single-byte encoding makes it
// fail, and out then holds only what came before it.
bool encodeExactly(const QString &text, Encoding encoding, QByteArray &out)
{
    out.clear();
    if (!isSingleByte(encoding)) {
        out = encoding == Encoding::Utf8 ? text.toUtf8() : utf16Bytes(text, encoding);
        return true;
    }
    for (const QChar c : text) {
        char b = 0;
        if (!byteOf(c.unicode(), encoding, b))
            return false;
        out += b;
    }
    return true;
}

// Pieces may be cut anywhere. They gather in m_head until the encoding can be told, and after the
// first error further input is ignored.
void WellFormedCheck::feed(QByteArrayView bytes)
{
    if (!m_error.isEmpty() || bytes.isEmpty())
        return;
    if (m_started) {
        push(bytes);
        return;
    }
    // The encoding is known from the byte order mark or the declaration, which is short.
    m_head.append(bytes.data(), bytes.size());
    if (m_head.size() >= 1024 || m_head.contains("?>"))
        start();
}

// Runs once, on the gathered head. Single-byte encodings are decoded here, unless a UTF-8 byte
// order mark overrules the name; other bytes go to the reader undecoded.
void WellFormedCheck::start()
{
    m_started = true;
    bool bom = false;
    if (!isUtf16(m_head, m_encoding, bom)) {
        const DeclaredEncoding d = declaredEncoding(m_head);
        if (!d.known) {
            m_error = QStringLiteral("the encoding \"%1\" is not read here").arg(QString::fromLatin1(d.name));
            return;
        }
        if (d.named && isSingleByte(d.encoding) && !m_head.startsWith(kUtf8Bom)) {
            m_decode = true;
            m_encoding = d.encoding;
        }
    }
    const QByteArray head = std::exchange(m_head, {});
    push(head);
}

void WellFormedCheck::push(QByteArrayView bytes)
{
    if (m_decode) {
        if (m_encoding == Encoding::Ascii) {
            if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; })) {
                m_error = QStringLiteral("a byte beyond ASCII in a document declared as ASCII");
                return;
            }
        }
        m_reader.addData(decodeSingleByte(bytes, m_encoding));
    } else {
        if (m_encoding == Encoding::Utf8 && !checkUtf8(bytes))
            return;
        m_reader.addData(bytes.toByteArray());
    }
    while (!m_reader.atEnd())
        if (m_reader.readNext() == QXmlStreamReader::StartElement)
            m_sawRoot = true;
    // Running out of data is normal between pieces, and the reader goes on after the next addData.
    // Whether the end is final is decided in finish.
    if (m_reader.hasError() && m_reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        m_error = readerError();
}

QString WellFormedCheck::readerError() const
{
    return QStringLiteral("%1 at line %2, column %3")
        .arg(m_reader.errorString())
        .arg(m_reader.lineNumber())
        .arg(m_reader.columnNumber());
}

// The reader tells text in the wrong encoding only as an early end: checked here, with
// the place of the first wrong byte. A sequence cut between two pieces waits for the next.
bool WellFormedCheck::checkUtf8(QByteArrayView bytes)
{
    // Bytes held back last time go in front, so a split character is judged whole: E2 82 is kept,
    // and AC in the next piece completes it.
    QByteArray piece = m_utf8Tail + bytes.toByteArray();
    qsizetype complete = piece.size();
    // Looks back for the last lead byte, three bytes at most since a sequence has no more than
    // four. If it needs more bytes than are there, it is held back with what follows it.
    for (qsizetype k = 1; k <= 3 && k <= piece.size(); ++k) {
        const auto c = static_cast<unsigned char>(piece.at(piece.size() - k));
        if ((c & 0xC0) == 0x80)
            continue;
        const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (length > k)
            complete = piece.size() - k;
        break;
    }
    if (const qsizetype bad = firstInvalidUtf8(QByteArrayView(piece).first(complete)); bad >= 0) {
        // m_offset already counts the held-back bytes: with 10 counted and 2 held, the joined
        // piece starts at byte 8.
        m_error = QStringLiteral("not valid UTF-8 text (byte %1)").arg(m_offset - m_utf8Tail.size() + bad);
        return false;
    }
    m_offset += bytes.size();
    m_utf8Tail = piece.sliced(complete);
    return true;
}

// Call it once after the last piece; an empty string means well-formed. A document too short for
// feed to have started is parsed here.
QString WellFormedCheck::finish()
{
    if (!m_started && m_error.isEmpty())
        start();
    // Bytes still held belong to a character that the end of the document cut off; the place named
    // is its first byte.
    if (m_error.isEmpty() && !m_utf8Tail.isEmpty())
        m_error = QStringLiteral("not valid UTF-8 text (byte %1)").arg(m_offset - m_utf8Tail.size());
    if (!m_error.isEmpty())
        return m_error;
    // The reader reports text in the wrong encoding as an early end, too.
    if (m_reader.hasError())
        return readerError();
    if (!m_sawRoot)
        return QStringLiteral("no root element");
    return {};
}

QString wellFormedError(QByteArrayView bytes)
{
    WellFormedCheck check;
    check.feed(bytes);
    return check.finish();
}

} // namespace carrivane::documents::xml
