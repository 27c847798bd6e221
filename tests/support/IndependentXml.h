#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace carrivane::test {

// What a standard XML reader that is not ours says of a file: empty when it reads it whole
// as one well-formed document, else its complaint.
inline QString xmlComplaint(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    bool element = false;
    while (!reader.atEnd())
        element = reader.readNext() == QXmlStreamReader::StartElement || element;
    if (reader.hasError())
        return reader.errorString() + QStringLiteral(" at line %1").arg(reader.lineNumber());
    return element ? QString() : QStringLiteral("no element");
}

// The text of every element named `name`, as that reader reads it ("&amp;" is "&").
inline QStringList xmlTexts(const QByteArray &bytes, const QString &name)
{
    QXmlStreamReader reader(bytes);
    QStringList out;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == name)
            out << reader.readElementText(QXmlStreamReader::IncludeChildElements);
    return out;
}

} // namespace carrivane::test
