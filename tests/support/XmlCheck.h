#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include "support/Windows1252.h"

namespace carrivane::test {

// A standard reader on the bytes. Where Qt has no Windows-1252 decoder (no ICU), a document
// declaring it gets its text decoded by the system's code page and its declaration ignored.
inline void feedXml(QXmlStreamReader &reader, const QByteArray &bytes)
{
    const QByteArray head = bytes.left(bytes.indexOf("?>") + 2).toLower();
    if (head.contains("encoding=\"windows-1252\"") && !QStringDecoder("windows-1252").isValid())
        reader.addData(decodeWindows1252(bytes));
    else
        reader.addData(bytes);
}

// What a standard reader (QXmlStreamReader, not the program's own code) makes of the bytes
// of a file the program wrote: empty when they are well-formed XML with one root, else its
// complaint.
inline QString xmlProblem(const QByteArray &bytes)
{
    QXmlStreamReader reader;
    feedXml(reader, bytes);
    bool root = false;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement)
            root = true;
    if (reader.hasError())
        return QStringLiteral("%1 (line %2, column %3)")
            .arg(reader.errorString())
            .arg(reader.lineNumber())
            .arg(reader.columnNumber());
    return root ? QString() : QStringLiteral("no root element");
}

// The texts of every element of that name, as a standard reader reads them.
inline QStringList xmlTexts(const QByteArray &bytes, const QString &element)
{
    QXmlStreamReader reader;
    feedXml(reader, bytes);
    QStringList texts;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == element)
            texts << reader.readElementText(QXmlStreamReader::IncludeChildElements);
    return texts;
}

} // namespace carrivane::test
