#pragma once

#include "documents/DefaultTemplate.h"
#include "documents/LumedraDocument.h"
#include "documents/XmlElementAccessor.h"

namespace carrivane::documents::LiturgieXML {

// Worship list documents (.ldw): ListItem holds the ListHeader, then the entries (Item) in
// the order the service runs.

using TXMLListHeaderType = DefaultTemplate::TXMLListHeaderType;

// One entry: an infoscreen ("I1" and the screen's path) or a Bible reading.
class TXMLItemType : public XmlElementAccessor {
public:
    using XmlElementAccessor::XmlElementAccessor;

    QString ItemID() const { return childText("ItemID"); }
    QString Title1() const { return childText("Title1"); }
    QString Folder() const { return childText("Folder"); }
    QString FormatData() const { return childText("FormatData"); }

    void setItemID(const QString &v) const { setChildText("ItemID", v); }
    void setTitle1(const QString &v) const { setChildText("Title1", v); }
    void setFolder(const QString &v) const { setChildText("Folder", v); }
    void setFormatData(const QString &v) const { setChildText("FormatData", v); }
};

// The Item children of ListItem. An index out of range gives a null entry.
class TXMLItemTypeList : public XmlElementAccessor {
public:
    using XmlElementAccessor::XmlElementAccessor;

    int count() const;
    TXMLItemType item(int index) const;
    // A new empty entry after the last child of ListItem; it is then item(count() - 1).
    TXMLItemType add() const;
    // A new empty entry that becomes item(index); index == count() appends.
    TXMLItemType insert(int index) const;
};

class TXMLListItemType : public XmlElementAccessor {
public:
    using XmlElementAccessor::XmlElementAccessor;

    TXMLListHeaderType ListHeader() const { return TXMLListHeaderType(child("ListHeader")); }
    TXMLItemTypeList Item() const { return TXMLItemTypeList(node()); }
};

class TXMLLumedraType : public XmlElementAccessor {
public:
    explicit TXMLLumedraType(const LumedraDocument &doc) : XmlElementAccessor(doc.documentElement()) {}

    TXMLListItemType ListItem() const { return TXMLListItemType(child("ListItem")); }
};

} // namespace carrivane::documents::LiturgieXML
