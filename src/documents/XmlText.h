#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <QXmlStreamReader>

#include <pugixml.hpp>

namespace carrivane::documents::xml {

// The documents are parsed without expanding references and without line-end
// normalisation, so that text the program does not touch is written back byte for byte.
// Every text and attribute value in the tree therefore holds escaped XML text; these
// helpers convert between that form and the text a conforming XML reader would see.

// Escapes "&", "<" and ">", and writes a carriage return as "&#13;" (a raw CR would reach
// a conforming reader as a line feed). Characters XML 1.0 forbids never pass: a vertical
// tab or form feed (a word processor's soft line break) becomes a carriage return, other
// control characters, U+FFFE, U+FFFF and a lone surrogate are dropped.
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

// The encodings a document is read and written in. Other encodings are refused by name,
// so that no text is ever taken in the wrong one.
enum class Encoding { Utf8, Utf16LE, Utf16BE, Windows1252, Latin1, Ascii };

struct Decoded {
    QByteArray utf8; // without a byte order mark
    Encoding encoding = Encoding::Utf8;
    bool byteOrderMark = false;
    QString error; // set when the bytes cannot be read as text
};

// The bytes of a document as UTF-8, read in the encoding its byte order mark or else its
// declaration names (UTF-8 when neither does). UTF-8 that is not valid, or an encoding
// this program does not read, is an error.
Decoded toUtf8(const QByteArray &bytes);

// UTF-8 text in `encoding`, byte order mark not included. A character the encoding lacks
// becomes a character reference where one may stand (text, attribute values); anywhere
// else it is an error and nothing is returned.
QByteArray fromUtf8(QByteArrayView utf8, Encoding encoding, QString &error);

// Whether every character of `text` has a byte of its own in `encoding`; if so, `out`
// holds them. For text that goes into a document as raw bytes.
bool encodeExactly(const QString &text, Encoding encoding, QByteArray &out);

// The encoding a document's declaration names, from its first bytes: `named` false when it
// has no declaration or names none, `known` false when it names one this program does not
// read.
struct DeclaredEncoding {
    bool named = false;
    bool known = true;
    Encoding encoding = Encoding::Utf8;
    QByteArray name;
};
DeclaredEncoding declaredEncoding(QByteArrayView head);

// An independent reader's (QXmlStreamReader's) verdict on the bytes of a whole document,
// given in pieces as they are written: well-formed XML 1.0 in the encoding it declares,
// with one root. Memory stays that of the largest single text.
class WellFormedCheck {
public:
    void feed(QByteArrayView bytes);
    // Empty when the document is well-formed; else what is wrong and where.
    QString finish();

private:
    void start();
    void push(QByteArrayView bytes);
    bool checkUtf8(QByteArrayView bytes);
    QString readerError() const;

    QXmlStreamReader m_reader;
    QByteArray m_head; // the first bytes, until the encoding is known
    bool m_started = false;
    bool m_decode = false; // a single-byte encoding, decoded here for the reader
    Encoding m_encoding = Encoding::Utf8;
    QString m_error;
    bool m_sawRoot = false;
    QByteArray m_utf8Tail; // the start of a sequence the next piece completes
    qint64 m_offset = 0;   // of the next piece in the document
};

// The same for bytes held whole.
QString wellFormedError(QByteArrayView bytes);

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
