#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <pugixml.hpp>

namespace carrivane::documents::xml {

// The documents are parsed without expanding references and without line-end
// normalisation, so that text the program does not touch is written back byte for byte.
// Every text and attribute value in the tree therefore holds escaped XML text; these
// helpers convert between that form and the text a conforming XML reader would see.

// Escapes "&", "<" and ">", and writes a carriage return as "&#13;" (a raw CR would reach
// a conforming reader as a line feed).
QByteArray escape(const QString &text);
// What a conforming reader makes of escaped text: raw CR LF and CR become LF, then the
// five named and the numeric character references are expanded. Unknown references stay.
QString unescape(const char *escaped);

// The element's text: its text and CDATA children joined.
QString text(pugi::xml_node element);
// Replaces the element's text and CDATA children with one text child; other children stay.
void setText(pugi::xml_node element, const QString &value);

// The first child element of that name; created as the last child element when missing.
pugi::xml_node child(pugi::xml_node parent, const char *name);
// A new element after the last child of `parent`, or before `before` when given. Keeps
// the indentation of the document when its elements are laid out on lines of their own.
pugi::xml_node insertElement(pugi::xml_node parent, const char *name, pugi::xml_node before = {});

// Index just past the ">" that ends the tag beginning at `from` in `source`, quoted values
// skipped; -1 when there is none.
qsizetype tagEnd(QByteArrayView source, qsizetype from);

// Readies a tree parsed as above from `source` for a save that prints values as they are:
// attribute values get '"' as "&quot;" (they are printed in double quotes), text gets ">"
// as "&gt;" when `escapeTextGt`, and an element read as "<a></a>" gets an empty text so that
// it is printed so again (with an empty `source`, when the offsets into it do not hold,
// every empty element is printed "<a/>"). `top` and everything below it; without
// recursion, as a file from a shared folder may nest deeper than the stack.
void prepareForWriting(pugi::xml_node top, QByteArrayView source, bool escapeTextGt);

// Collects what pugixml prints into a byte array.
class ByteWriter : public pugi::xml_writer {
public:
    explicit ByteWriter(QByteArray &out) : m_out(out) {}
    void write(const void *data, size_t size) override
    {
        m_out.append(static_cast<const char *>(data), qsizetype(size));
    }

private:
    QByteArray &m_out;
};

} // namespace carrivane::documents::xml
