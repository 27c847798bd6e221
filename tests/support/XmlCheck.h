#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace carrivane::test {

// What a standard reader (QXmlStreamReader, not the program's own code) makes of the bytes
// of a file the program wrote: empty when they are well-formed XML with one root, else its
// complaint.
inline QString xmlProblem(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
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
    QXmlStreamReader reader(bytes);
    QStringList texts;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == element)
            texts << reader.readElementText(QXmlStreamReader::IncludeChildElements);
    return texts;
}

} // namespace carrivane::test
