#include "documents/XmlText.h"

#include <cstring>

namespace carrivane::documents::xml {

QByteArray escape(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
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
            out += "&#13;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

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
        if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
            const char32_t c = code;
            return QString::fromUcs4(&c, 1);
        }
    }
    known = false;
    return {};
}

QString unescape(const char *escaped)
{
    QString raw = QString::fromUtf8(escaped);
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
            i = amp + 1;
        }
    }
    return out;
}

static bool isText(pugi::xml_node n) { return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata; }

QString text(pugi::xml_node element)
{
    QString out;
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata)
            out += unescape(n.value());
        else if (n.type() == pugi::node_cdata)
            out += QString::fromUtf8(n.value());
    }
    return out;
}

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

pugi::xml_node child(pugi::xml_node parent, const char *name)
{
    if (!parent)
        return {};
    if (pugi::xml_node c = parent.child(name))
        return c;
    return insertElement(parent, name);
}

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
        if (isBlank(prev))
            parent.insert_copy_before(prev, before);
    } else if (prev.type() == pugi::node_element && isBlank(prev.previous_sibling())) {
        parent.insert_copy_before(prev.previous_sibling(), el);
    }
    return el;
}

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
                const QByteArray v = replaced(a.value(), '"', "&quot;");
                if (!v.isEmpty())
                    a.set_value(v.constData());
            }
            if (!n.first_child() && !source.isEmpty()) {
                const qsizetype end = tagEnd(source, qsizetype(n.offset_debug()));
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

} // namespace carrivane::documents::xml
