#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

namespace carrivane::documents {

struct [[nodiscard]] DocumentResult {
    bool ok = true;
    QString error; // names the file and the cause
};

// A worship list, infoscreen or template document. Everything the program does not name
// (other elements, attributes, comments, their order and layout) is kept as loaded and
// written back unchanged.
class LumedraDocument {
public:
    // Documents are a few hundred kilobytes; anything this large is not one of ours.
    static constexpr qint64 MaximumSize = 50 * 1024 * 1024;

    // Loading replaces the previous content; after a failed load the document is empty.
    // Refused: what a standard XML reader refuses, and text that is not in the encoding the
    // document declares (UTF-8, UTF-16, Windows-1252, ISO-8859-1 and ASCII are read).
    DocumentResult load(const QString &path);
    // `name` stands for the file in error texts.
    DocumentResult loadText(const QByteArray &bytes, const QString &name);

    // UTF-8 without byte order mark, starting with the declaration the presentation
    // program expects. The file is replaced atomically: on failure it stays as it was.
    DocumentResult save(const QString &path) const;
    // The bytes `save` writes, once an independent XML reader has accepted them; for a
    // writer of its own. `name` stands for the file in the error.
    DocumentResult checkedText(QByteArray &bytes, const QString &name) const;
    // The bytes unchecked; empty when nothing is loaded.
    QByteArray text() const;

    bool isEmpty() const { return !documentElement(); }
    // The root, whatever its name ("Lumedra" or "Lumidra").
    pugi::xml_node documentElement() const { return m_doc.document_element(); }

private:
    pugi::xml_document m_doc;
    QByteArray m_lineBreak = "\r\n"; // between the nodes outside the root, as loaded
    bool m_finalLineBreak = true;
};

} // namespace carrivane::documents
