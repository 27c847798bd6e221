/*
 * Turns the text of child elements into strings and integers and back, by way of the functions in
 * XmlText; the integer methods build on the text ones.
 */
#include "documents/XmlElementAccessor.h"

#include "documents/XmlText.h"

namespace carrivane::documents {

pugi::xml_node XmlElementAccessor::child(const char *name) const { return xml::child(m_node, name); }

QString XmlElementAccessor::childText(const char *name) const { return xml::text(child(name)); }

void XmlElementAccessor::setChildText(const char *name, const QString &value) const
{
    xml::setText(child(name), value);
}

int XmlElementAccessor::childInteger(const char *name) const
{
    bool ok = false;
    // Blanks around the number are dropped first; a value beyond the int range also gives 0.
    const int v = childText(name).trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

void XmlElementAccessor::setChildInteger(const char *name, int value) const
{
    setChildText(name, QString::number(value));
}

} // namespace carrivane::documents
