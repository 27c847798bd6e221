/*
 * Reaches the Item elements under one node by position, walking the siblings anew on each call, so
 * an index holds only until an earlier entry is inserted.
 */
#include "documents/LiturgieXML.h"

#include "documents/XmlText.h"

namespace carrivane::documents::LiturgieXML {

int TXMLItemTypeList::count() const
{
    int n = 0;
    for (pugi::xml_node e = node().child("Item"); e; e = e.next_sibling("Item"))
        ++n;
    return n;
}

TXMLItemType TXMLItemTypeList::item(int index) const
{
    if (index < 0)
        return {};
    pugi::xml_node e = node().child("Item");
    for (int i = 0; e && i < index; ++i)
        e = e.next_sibling("Item");
    return TXMLItemType(e);
}

TXMLItemType TXMLItemTypeList::add() const { return TXMLItemType(xml::insertElement(node(), "Item")); }

TXMLItemType TXMLItemTypeList::insert(int index) const
{
    if (index < 0 || index > count())
        return {};
    // There is no item(count()) to insert before, so the end is handled apart.
    if (index == count())
        return add();
    // With three entries, insert(1) makes the old item(1) item(2).
    return TXMLItemType(xml::insertElement(node(), "Item", item(index).node()));
}

} // namespace carrivane::documents::LiturgieXML
