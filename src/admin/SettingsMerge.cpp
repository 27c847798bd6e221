/*
 * Copies the values of a shared settings file into a user's settings file and leaves the rest of
 * that file as it was. Loading decodes the bytes, has a standard reader accept them, parses them
 * with pugixml and keeps what stands before and after the root as plain text. mergeSettings then
 * works on the two trees alone, and the caller saves the user's document. Saving joins the kept
 * text and the printed root, returns to the encoding found at loading and writes only a changed,
 * well-formed result. A document meant for saving has to be loaded with keepLayout.
 */
#include "admin/SettingsMerge.h"

#include "documents/XmlText.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

namespace carrivane {

namespace xml = documents::xml;

namespace {

// No reference expansion and no line-end normalisation: text the merge does not touch is
// written back as it was read (see XmlText.h).
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_pi | pugi::parse_comments | pugi::parse_declaration
                                   | pugi::parse_doctype;
// Values hold their references unexpanded, so escaping again would turn "&amp;" into "&amp;amp;";
// text put into the tree must therefore be escaped already. Raw format adds no indentation, and
// the declaration is left out because m_prolog holds it.
constexpr unsigned kPrintOptions = pugi::format_raw | pugi::format_no_escapes | pugi::format_no_declaration;
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// Returns false so that a caller can set the reason and leave in one statement; error may be null.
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

// Looks at direct children only. An empty CDATA section counts as text, and so does a run of
// blanks if the parser kept it; without keepLayout it does not, so "<A>  </A>" is then a value
// without text.
bool hasText(pugi::xml_node n)
{
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if ((c.type() == pugi::node_pcdata && *c.value()) || c.type() == pugi::node_cdata)
            return true;
    return false;
}

} // namespace

// An empty name is replaced, so the file name keeps both parts: no computer name and the user
// "anna" give "(Unknown)-anna.xml".
QString userSettingsPath(const QString &dataFolder, const QString &computerName, const QString &userName)
{
    const QString unknown = QStringLiteral("(Unknown)");
    const QString name = (computerName.isEmpty() ? unknown : computerName) + u'-'
                         + (userName.isEmpty() ? unknown : userName) + QStringLiteral(".xml");
    return paths::join(dataFolder, QStringLiteral("admin\\settings\\") + name);
}

bool SettingsDocument::load(const QString &path, bool keepLayout, QString *error)
{
    // Drops the former tree before the checks below, so that after an early return save() refuses
    // instead of writing the previous file's content.
    m_doc.reset();
    if (!files::isFile(path))
        return fail(error, QStringLiteral("there is no file %1").arg(path));
    // Checked before reading, so an oversized file is never brought into memory.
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
    const xml::Decoded decoded = xml::toUtf8(bytes);
    if (!decoded.error.isEmpty())
        return fail(error, decoded.error);
    // The lenient parser below takes what the presentation program would not: a standard
    // reader decides first.
    if (const QString bad = xml::wellFormedError(bytes); !bad.isEmpty())
        return fail(error, QStringLiteral("not an XML document (%1)").arg(bad));
    m_encoding = decoded.encoding;
    m_byteOrderMark = decoded.byteOrderMark;
    const QByteArray &content = decoded.utf8;
    // With keepLayout the blanks between elements become text nodes. The printer adds none of its
    // own, so without them the indentation of the file would be gone after saving.
    const unsigned options = kParseOptions | (keepLayout ? pugi::parse_ws_pcdata : 0u);
    // The content is UTF-8 by now whatever its declaration says, so the encoding is stated and not
    // detected.
    const pugi::xml_parse_result r = m_doc.load_buffer(content.constData(), size_t(content.size()), options,
                                                       pugi::encoding_utf8);
    if (!r || !m_doc.document_element()) {
        m_doc.reset();
        return fail(error, QStringLiteral("not an XML document (%1 at byte %2)")
                               .arg(QString::fromLatin1(r.description()))
                               .arg(qint64(r.offset)));
    }
    const pugi::xml_node top = root();
    // The offset of an element is that of its name, one byte after the '<'. In "<!--x--><A/>" the
    // name is at 9, so the prolog is the 8 bytes before the root.
    m_prolog = content.left(qMax<qsizetype>(0, qsizetype(top.offset_debug()) - 1));
    // The root ends where what follows it begins (comments and processing instructions
    // only, the reader made sure), less the blanks between: never found by searching the
    // text, which a comment may repeat.
    qsizetype end = content.size();
    // Here offsets point past the opening mark, to a comment's text or an instruction's target,
    // hence the 4 and the 2. The first such node decides; without one, only the blanks at the end
    // of the file follow the root.
    for (pugi::xml_node n = top.next_sibling(); n; n = n.next_sibling()) {
        const ptrdiff_t at = n.offset_debug();
        if (n.type() == pugi::node_comment && at >= 4) {
            end = qsizetype(at) - 4; // "<!--"
            break;
        }
        if (n.type() == pugi::node_pi && at >= 2) {
            end = qsizetype(at) - 2; // "<?"
            break;
        }
    }
    while (end > 0 && std::strchr(" \t\r\n", content.at(end - 1)))
        --end;
    m_epilog = content.mid(end);
    if (keepLayout) {
        // Has to come before the snapshot: what this step does to the tree must not look like a
        // change to save().
        xml::prepareForWriting(top, content, false);
        m_loaded = utf8Text();
    }
    return true;
}

QByteArray SettingsDocument::utf8Text() const
{
    QByteArray out;
    if (!root())
        return out;
    xml::ByteWriter writer(out);
    out += m_prolog;
    root().print(writer, "", kPrintOptions, pugi::encoding_utf8);
    out += m_epilog;
    return out;
}

// Gives the document in the encoding it was loaded with, and with a byte order mark only if it had
// one. On failure the reason goes to error and out is not to be used.
bool SettingsDocument::encoded(QByteArray &out, QString *error) const
{
    QString why;
    out = xml::fromUtf8(utf8Text(), m_encoding, why);
    if (!why.isEmpty())
        return fail(error, why);
    if (m_byteOrderMark)
        out.prepend(m_encoding == xml::Encoding::Utf16LE   ? QByteArray("\xFF\xFE")
                    : m_encoding == xml::Encoding::Utf16BE ? QByteArray("\xFE\xFF")
                                                           : kUtf8Bom);
    return true;
}

// Empty both when nothing is loaded and when the text cannot be encoded; save() tells the two
// apart by its reason.
QByteArray SettingsDocument::text() const
{
    QByteArray out;
    if (!root() || !encoded(out, nullptr))
        return {};
    return out;
}

// True means that nothing is left to write, not that a file was written: for an unchanged
// document, path is not touched or created.
bool SettingsDocument::save(const QString &path, QString *error) const
{
    if (!root())
        return fail(error, QStringLiteral("nothing loaded to save as %1").arg(path));
    // Unchanged: not written, whatever the parser would make of the spacing in its tags.
    if (utf8Text() == m_loaded)
        return true;
    QByteArray bytes;
    QString why;
    if (!encoded(bytes, &why))
        return fail(error, QStringLiteral("%1 not written: %2").arg(path, why));
    // Values are printed without escaping, so a text that breaks the markup would show only in the
    // finished bytes. They are checked before the user's file is replaced.
    if (const QString bad = xml::wellFormedError(bytes); !bad.isEmpty())
        return fail(error, QStringLiteral("%1 would not be an XML document (%2); it was not written").arg(path, bad));
    if (bytes == m_original)
        return true;
    if (!files::writeAtomically(path, bytes))
        return fail(error, QStringLiteral("cannot write %1").arg(path));
    return true;
}

// Changes the user tree only. Groups are matched by name, and a shared value replaces the last
// user value of its name or is added to the group. Values in a group the user lacks count as
// skipped one by one, a shared group without elements counts once.
MergeCounts mergeSettings(pugi::xml_node sharedRoot, pugi::xml_node userRoot)
{
    // Every lookup through an index built once: a shared file of many values must not
    // search the user's group for each of them.
    using Index = std::unordered_map<std::string_view, pugi::xml_node>;
    // The keys are views of names stored in the user tree, so no node may be removed or renamed
    // while the indexes are in use. With two groups of one name, try_emplace keeps the first, and
    // only that one is merged into.
    Index groups; // the first of a name
    for (pugi::xml_node g = userRoot.first_child(); g; g = g.next_sibling())
        if (g.type() == pugi::node_element)
            groups.try_emplace(g.name(), g);
    std::unordered_map<const void *, Index> values; // per user group: the last of a name
    // Builds a group's index when it is first needed. The returned reference stays valid when
    // further groups are added, as an unordered_map does not move its elements.
    const auto valuesOf = [&values](pugi::xml_node group) -> Index & {
        const auto [it, added] = values.try_emplace(group.internal_object());
        if (added)
            for (pugi::xml_node v = group.first_child(); v; v = v.next_sibling())
                if (v.type() == pugi::node_element)
                    it->second.insert_or_assign(v.name(), v);
        return it->second;
    };

    MergeCounts counts;
    for (pugi::xml_node group = sharedRoot.first_child(); group; group = group.next_sibling()) {
        if (group.type() != pugi::node_element)
            continue;
        if (!hasChildElement(group)) {
            ++counts.skipped;
            continue;
        }
        const auto found = groups.find(group.name());
        const pugi::xml_node userGroup = found == groups.end() ? pugi::xml_node() : found->second;
        for (pugi::xml_node value = group.first_child(); value; value = value.next_sibling()) {
            if (value.type() != pugi::node_element)
                continue;
            if (!userGroup || hasChildElement(value) || !hasText(value)) {
                ++counts.skipped;
                continue;
            }
            const QString text = xml::text(value);
            Index &index = valuesOf(userGroup);
            const auto last = index.find(value.name());
            if (last == index.end()) {
                const pugi::xml_node added = xml::insertElement(userGroup, value.name());
                xml::setText(added, text);
                // Lets a later shared value of the same name find this one: <A>1</A><A>2</A> for a
                // user without A leaves a single A holding 2, counted once as appended and once as
                // written.
                index.insert_or_assign(added.name(), added);
                ++counts.appended;
                continue;
            }
            const pugi::xml_node target = last->second;
            // An equal text is left alone, so the value keeps the form it has in the user's file.
            if (xml::text(target) == text) {
                ++counts.unchanged;
            } else {
                xml::setText(target, text);
                ++counts.written;
            }
        }
    }
    return counts;
}

// In pugixml a child of a null node is null again, so a missing Config needs no check before User
// is looked up.
QString settingsUser(pugi::xml_node root) { return xml::text(root.child("Config").child("User")); }

} // namespace carrivane
