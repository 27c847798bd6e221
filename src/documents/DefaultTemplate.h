/*
 * Gives named access to the list header of a template, by walking from the root element through
 * ListItem to ListHeader. Each step wraps the child element in the accessor for the next, and the
 * header's fields are then read or set as child texts.
 */
#pragma once

#include "documents/LumedraDocument.h"
#include "documents/XmlElementAccessor.h"

namespace carrivane::documents::DefaultTemplate {

// Template documents (.ldt): only the list header is read from them.

class TXMLListHeaderType : public XmlElementAccessor {
public:
    using XmlElementAccessor::XmlElementAccessor;

    QString SystemID() const { return childText("SystemID"); }
    QString FormatData() const { return childText("FormatData"); }
    QString Notes() const { return childText("Notes"); }

    void setSystemID(const QString &v) const { setChildText("SystemID", v); }
    void setFormatData(const QString &v) const { setChildText("FormatData", v); }
    void setNotes(const QString &v) const { setChildText("Notes", v); }
};

class TXMLListItemType : public XmlElementAccessor {
public:
    using XmlElementAccessor::XmlElementAccessor;

    TXMLListHeaderType ListHeader() const { return TXMLListHeaderType(child("ListHeader")); }
};

class TXMLLumedraType : public XmlElementAccessor {
public:
    // Starts at the root element whatever its name, so this constructor takes a "Lumedra" and a
    // "Lumidra" document alike.
    explicit TXMLLumedraType(const LumedraDocument &doc) : XmlElementAccessor(doc.documentElement()) {}

    TXMLListItemType ListItem() const { return TXMLListItemType(child("ListItem")); }
};

} // namespace carrivane::documents::DefaultTemplate
