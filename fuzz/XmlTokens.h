#pragma once

// A document as a standard XML reader (QXmlStreamReader) sees it, for comparing what the
// program wrote with what it read.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace carrivane::fuzz {

struct XmlTokens {
    bool ok = false;
    QString error;
    QStringList tokens; // elements, attributes, text (joined), comments, instructions, DTD
    int roots = 0;
};

// Text outside the root element (the blanks between the declaration, comments and the
// root) is left out: a writer may lay it out as it likes.
inline XmlTokens xmlTokens(const QByteArray &bytes)
{
    XmlTokens out;
    QXmlStreamReader r(bytes);
    int depth = 0;
    QString text;
    const auto flush = [&] {
        if (!text.isEmpty())
            out.tokens.append(QStringLiteral("T:") + text);
        text.clear();
    };
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: {
            flush();
            if (depth++ == 0)
                ++out.roots;
            QString t = QStringLiteral("S:") + r.qualifiedName().toString();
            for (const QXmlStreamAttribute &a : r.attributes())
                t += u' ' + a.qualifiedName().toString() + QStringLiteral("=\"") + a.value().toString() + u'"';
            out.tokens.append(t);
            break;
        }
        case QXmlStreamReader::EndElement:
            flush();
            --depth;
            out.tokens.append(QStringLiteral("E"));
            break;
        case QXmlStreamReader::Characters:
            if (depth > 0)
                text += r.text();
            break;
        case QXmlStreamReader::Comment:
            flush();
            out.tokens.append(QStringLiteral("C:") + r.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            flush();
            out.tokens.append(QStringLiteral("P:") + r.processingInstructionTarget().toString() + u' '
                              + r.processingInstructionData().toString());
            break;
        case QXmlStreamReader::DTD:
            out.tokens.append(QStringLiteral("D:") + r.text().toString());
            break;
        case QXmlStreamReader::EntityReference:
            text += u'&' + r.name().toString() + u';';
            break;
        default:
            break;
        }
    }
    out.ok = !r.hasError() && out.roots == 1;
    out.error = r.hasError() ? r.errorString() : QString();
    return out;
}

// The text of the first element `name` anywhere in the document.
inline QString xmlElementText(const QByteArray &bytes, const QString &name, bool *found)
{
    QXmlStreamReader r(bytes);
    *found = false;
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == name) {
            *found = true;
            return r.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    return {};
}

} // namespace carrivane::fuzz
