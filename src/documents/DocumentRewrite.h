#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace carrivane {

// Text edits of worship lists, infoscreens and exported songs. The documents are UTF-8, or
// in the single-byte code page their declaration names (the replacements then go in as
// that code page's bytes); they are edited as bytes so that every byte outside a match
// stays as it was. The result replaces the file by an atomic rename, and only once a
// standard XML reader has taken it, so a failure leaves the file as it was.

// The background picture of an infoscreen (the FormatData value of code 61:
// ".\Images\Scenery\a.jpg"), or empty. Read as lines, without parsing the XML.
struct ImageReference {
    QString path;       // as an XML reader reads it ("Kerst & Nieuwjaar.jpg")
    QByteArray written; // as the file holds it ("Kerst &amp; Nieuwjaar.jpg")

    static ImageReference fromWritten(const QByteArray &written);
};
ImageReference readImageReference(const QString &infoscreenPath);
// The picture's path as an XML reader reads it.
QString ExtractImageNaam(const QString &infoscreenPath);

struct RewriteResult {
    bool ok = true;       // false: the file could not be read or replaced (it is unchanged)
    bool changed = false; // something was replaced
    QString error;
};

// Replaces, line by line, every occurrence of each `from` (without regard to ASCII case)
// with its `to`. A file with no occurrence is not written at all.
RewriteResult replaceInLines(const QString &path, const QList<QPair<QByteArray, QByteArray>> &replacements);

// The root element name that the installed presentation program expects: generation 5
// reads "Lumidra", older generations "Lumedra". Only ".ldi", ".ldw" and ".xml" files
// are touched; anything else, or a missing file, is left alone and reported as ok.
RewriteResult UpdateLDNameinXML(const QString &path, int generation);

// Replaces the data folder of the storing PC by this PC's in every line of a document.
// The old folder is found written with either separator; the new one is written in the
// Windows form, and so is the rest of each path it begins.
RewriteResult rewriteDataFolder(const QString &path, const QString &oldFolder, const QString &newFolder);

// What a load does to a document it has put in place, all in one read of its bytes.
struct LoadedDocumentEdit {
    bool findImage = false; // look for the background picture, as ExtractImageNaam
    bool rootName = false;  // the root element name for `generation`, as UpdateLDNameinXML
    int generation = 5;
    QString oldFolder; // when not empty: replaced by newFolder, as rewriteDataFolder
    QString newFolder;
};

struct LoadedDocumentResult : RewriteResult {
    QString image; // the background picture, read from the bytes as they were, as ExtractImageNaam
};

// The edits of `edit` with the same result, byte for byte, as the single calls one after
// the other (root name, then data folder); the file is written once, and only when
// something changed.
LoadedDocumentResult editLoadedDocument(const QString &path, const LoadedDocumentEdit &edit);

} // namespace carrivane
