#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace carrivane {

// Text edits of worship lists, infoscreens and exported songs. The documents are UTF-8;
// they are edited as bytes so that every byte outside a match stays as it was, and the
// result replaces the file by an atomic rename, so a failure leaves the file as it was.

// The background picture of an infoscreen (the FormatData value of code 61, as written in
// the file: ".\Images\Scenery\a.jpg"), or empty. Read as lines, without parsing the XML.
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
RewriteResult rewriteDataFolder(const QString &path, const QString &oldFolder, const QString &newFolder);

} // namespace carrivane
