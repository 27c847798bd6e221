#include "admin/SettingsMerge.h"

#include "documents/XmlText.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"

namespace carrivane {

namespace xml = documents::xml;

namespace {

// No reference expansion and no line-end normalisation: text the merge does not touch is
// written back as it was read (see XmlText.h).
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_pi | pugi::parse_comments | pugi::parse_declaration
                                   | pugi::parse_doctype;
constexpr unsigned kPrintOptions = pugi::format_raw | pugi::format_no_escapes | pugi::format_no_declaration;
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

bool hasChildElement(pugi::xml_node n)
{
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            return true;
    return false;
}

bool hasText(pugi::xml_node n)
{
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if ((c.type() == pugi::node_pcdata && *c.value()) || c.type() == pugi::node_cdata)
            return true;
    return false;
}

} // namespace

QString userSettingsPath(const QString &dataFolder, const QString &computerName, const QString &userName)
{
    const QString unknown = QStringLiteral("(Unknown)");
    const QString name = (computerName.isEmpty() ? unknown : computerName) + u'-'
                         + (userName.isEmpty() ? unknown : userName) + QStringLiteral(".xml");
    return paths::join(dataFolder, QStringLiteral("admin\\settings\\") + name);
}

bool SettingsDocument::load(const QString &path, bool keepLayout, QString *error)
{
    m_doc.reset();
    if (!files::isFile(path))
        return fail(error, QStringLiteral("there is no file %1").arg(path));
    if (files::size(path) > MaximumSize)
        return fail(error, QStringLiteral("%1 is too large for a settings file").arg(path));
    QByteArray bytes;
    if (!files::readAll(path, bytes))
        return fail(error, QStringLiteral("cannot read %1").arg(path));
    if (!loadText(bytes, keepLayout, error)) {
        if (error)
            *error = path + QStringLiteral(": ") + *error;
        return false;
    }
    return true;
}

bool SettingsDocument::loadText(const QByteArray &bytes, bool keepLayout, QString *error)
{
    m_doc.reset();
    m_original = bytes;
    m_bom = bytes.startsWith(kUtf8Bom) ? kUtf8Bom : QByteArray();
    const QByteArray content = bytes.mid(m_bom.size());
    const unsigned options = kParseOptions | (keepLayout ? pugi::parse_ws_pcdata : 0u);
    const pugi::xml_parse_result r = m_doc.load_buffer(content.constData(), size_t(content.size()), options,
                                                       pugi::encoding_auto);
    if (!r || !m_doc.document_element()) {
        m_doc.reset();
        return fail(error, QStringLiteral("not an XML document (%1 at byte %2)")
                               .arg(QString::fromLatin1(r.description()))
                               .arg(qint64(r.offset)));
    }
    m_encoding = r.encoding;
    m_utf8 = r.encoding == pugi::encoding_utf8;
    m_prolog.clear();
    m_epilog.clear();
    const pugi::xml_node top = root();
    if (m_utf8) {
        // Offsets into the file hold only when pugixml did not have to convert it.
        const qsizetype nameAt = qsizetype(top.offset_debug());
        m_prolog = content.left(qMax<qsizetype>(0, nameAt - 1));
        const qsizetype close = content.lastIndexOf(QByteArray("</") + top.name());
        const qsizetype end = xml::tagEnd(content, close >= 0 ? close : nameAt);
        m_epilog = end >= 0 ? content.mid(end) : QByteArray();
    }
    if (keepLayout)
        xml::prepareForWriting(top, m_utf8 ? QByteArrayView(content) : QByteArrayView(), false);
    return true;
}

QByteArray SettingsDocument::text() const
{
    QByteArray out;
    if (!root())
        return out;
    xml::ByteWriter writer(out);
    if (m_utf8) {
        out += m_bom + m_prolog;
        root().print(writer, "", kPrintOptions, pugi::encoding_utf8);
        out += m_epilog;
    } else {
        const bool bom = m_original.startsWith("\xFF\xFE") || m_original.startsWith("\xFE\xFF");
        m_doc.save(writer, "", kPrintOptions | (bom ? pugi::format_write_bom : 0u), m_encoding);
    }
    return out;
}

bool SettingsDocument::save(const QString &path, QString *error) const
{
    if (!root())
        return fail(error, QStringLiteral("nothing loaded to save as %1").arg(path));
    const QByteArray bytes = text();
    if (bytes == m_original)
        return true;
    if (!files::writeAtomically(path, bytes))
        return fail(error, QStringLiteral("cannot write %1").arg(path));
    return true;
}

MergeCounts mergeSettings(pugi::xml_node sharedRoot, pugi::xml_node userRoot)
{
    MergeCounts counts;
    for (pugi::xml_node group = sharedRoot.first_child(); group; group = group.next_sibling()) {
        if (group.type() != pugi::node_element)
            continue;
        if (!hasChildElement(group)) {
            ++counts.skipped;
            continue;
        }
        pugi::xml_node userGroup = userRoot.child(group.name());
        for (pugi::xml_node value = group.first_child(); value; value = value.next_sibling()) {
            if (value.type() != pugi::node_element)
                continue;
            if (!userGroup || hasChildElement(value) || !hasText(value)) {
                ++counts.skipped;
                continue;
            }
            const QString text = xml::text(value);
            pugi::xml_node target;
            for (pugi::xml_node t : userGroup.children(value.name()))
                target = t;
            if (!target) {
                xml::setText(xml::insertElement(userGroup, value.name()), text);
                ++counts.appended;
            } else if (xml::text(target) == text) {
                ++counts.unchanged;
            } else {
                xml::setText(target, text);
                ++counts.written;
            }
        }
    }
    return counts;
}

QString settingsUser(pugi::xml_node root) { return xml::text(root.child("Config").child("User")); }

} // namespace carrivane
