#pragma once

#include <QString>

#include <pugixml.hpp>

namespace carrivane::documents {

// Base of the typed accessors: a handle on one element of a loaded document. Reading or
// setting a child that is missing creates it as the last child; nothing is ever removed.
// A null handle (nothing loaded) reads empty text and ignores writes.
class XmlElementAccessor {
public:
    XmlElementAccessor() = default;
    explicit XmlElementAccessor(pugi::xml_node element) : m_node(element) {}

    pugi::xml_node node() const { return m_node; }
    bool isNull() const { return !m_node; }

protected:
    pugi::xml_node child(const char *name) const;
    QString childText(const char *name) const;
    void setChildText(const char *name, const QString &value) const;
    // Decimal text; text that is not a whole number reads as 0.
    int childInteger(const char *name) const;
    void setChildInteger(const char *name, int value) const;

private:
    pugi::xml_node m_node;
};

} // namespace carrivane::documents
