#include "documents/LumedraDocument.h"

#include "documents/XmlText.h"
#include "platform/FileOps.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace carrivane::documents {

namespace {

const char declaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// No reference expansion, no line-end normalisation: see XmlText.h.
constexpr unsigned parseOptions = pugi::parse_pi | pugi::parse_comments | pugi::parse_cdata | pugi::parse_ws_pcdata
                                  | pugi::parse_declaration | pugi::parse_doctype;
constexpr unsigned printOptions = pugi::format_raw | pugi::format_no_escapes | pugi::format_no_declaration;

QString describe(const pugi::xml_parse_result &r)
{
    return QStringLiteral("%1 at byte %2").arg(QString::fromLatin1(r.description())).arg(qint64(r.offset));
}

// The bytes for the well-formedness check on load: the text of an `Image` element that is
// only base64 and line breaks is left out. Such text is most of an infoscreen and cannot
// make a document ill-formed wherever it stands, and the standard reader is slow on it.
QByteArray withoutPictureText(const QByteArray &bytes)
{
    static const QByteArray open = "<Image>", close = "</Image>";
    static const std::array<bool, 256> base64 = [] {
        std::array<bool, 256> t{};
        for (const char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=\r\n"))
            t[static_cast<unsigned char>(c)] = true;
        return t;
    }();
    const auto isBase64 = [](char c) { return base64[static_cast<unsigned char>(c)]; };
    QByteArray out;
    qsizetype copied = 0; // what comes before is in `out`, or left out
    for (qsizetype at, from = 0; (at = bytes.indexOf(open, from)) >= 0;) {
        const qsizetype text = at + open.size();
        qsizetype end = text;
        while (end < bytes.size() && isBase64(bytes.at(end)))
            ++end;
        from = end;
        if (end - text < 1024 || !QByteArrayView(bytes).sliced(end).startsWith(close))
            continue;
        out += QByteArrayView(bytes).sliced(copied, text - copied);
        copied = end;
    }
    if (copied == 0)
        return bytes;
    out += QByteArrayView(bytes).sliced(copied);
    return out;
}

} // namespace

DocumentResult LumedraDocument::load(const QString &path)
{
    m_doc.reset();
    if (!files::isFile(path))
        return {false, QStringLiteral("there is no file %1").arg(path)};
    const qint64 size = files::size(path);
    if (size > MaximumSize)
        return {false, QStringLiteral("%1 is too large for a document (%2 bytes, at most %3)")
                           .arg(path)
                           .arg(size)
                           .arg(MaximumSize)};
    QByteArray bytes;
    if (!files::readAll(path, bytes))
        return {false, QStringLiteral("cannot read %1").arg(path)};
    return loadText(bytes, path);
}

DocumentResult LumedraDocument::loadText(const QByteArray &bytes, const QString &name)
{
    m_doc.reset();
    if (bytes.size() > MaximumSize)
        return {false, QStringLiteral("%1 is too large for a document (%2 bytes, at most %3)")
                           .arg(name)
                           .arg(bytes.size())
                           .arg(MaximumSize)};
    const xml::Decoded decoded = xml::toUtf8(bytes);
    if (!decoded.error.isEmpty())
        return {false, QStringLiteral("%1 %2").arg(name, decoded.error)};
    const QByteArray &content = decoded.utf8;
    if (std::all_of(content.begin(), content.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }))
        return {false, QStringLiteral("%1 is empty").arg(name)};
    // The lenient parser below would take a raw "&" or a second root: a standard reader
    // decides first, so that what is loaded can be written as a document again.
    if (const QString bad = xml::wellFormedError(withoutPictureText(bytes)); !bad.isEmpty())
        return {false, QStringLiteral("%1 is not an XML document (%2)").arg(name, bad)};
    const pugi::xml_parse_result r = m_doc.load_buffer(content.constData(), size_t(content.size()), parseOptions,
                                                       pugi::encoding_utf8);
    if (!r || !m_doc.document_element()) {
        m_doc.reset();
        return {false, QStringLiteral("%1 is not an XML document (%2)").arg(name, describe(r))};
    }
    const qsizetype lf = content.indexOf('\n');
    m_lineBreak = lf < 0 ? QByteArray() : lf > 0 && content.at(lf - 1) == '\r' ? QByteArray("\r\n") : QByteArray("\n");
    m_finalLineBreak = content.endsWith('\n');
    // Text may hold a raw ">": it is kept as "&gt;".
    xml::prepareForWriting(m_doc, content, true);
    return {};
}

QByteArray LumedraDocument::text() const
{
    if (isEmpty())
        return {};
    QByteArray out(declaration);
    xml::ByteWriter writer(out);
    for (pugi::xml_node n = m_doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_declaration)
            continue;
        out += m_lineBreak;
        n.print(writer, "", printOptions, pugi::encoding_utf8);
    }
    if (m_finalLineBreak)
        out += m_lineBreak;
    return out;
}

DocumentResult LumedraDocument::checkedText(QByteArray &bytes, const QString &name) const
{
    bytes.clear();
    if (isEmpty())
        return {false, QStringLiteral("nothing loaded to save as %1").arg(name)};
    QByteArray out = text();
    if (const QString bad = xml::wellFormedError(out); !bad.isEmpty())
        return {false, QStringLiteral("%1 would not be an XML document (%2); it was not written").arg(name, bad)};
    bytes = std::move(out);
    return {};
}

DocumentResult LumedraDocument::save(const QString &path) const
{
    QByteArray bytes;
    if (DocumentResult r = checkedText(bytes, path); !r.ok)
        return r;
    if (!files::writeAtomically(path, bytes))
        return {false, QStringLiteral("cannot write %1").arg(path)};
    return {};
}

} // namespace carrivane::documents
