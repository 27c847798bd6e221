/*
 * Converts between QString and Windows-1252 bytes through the cp1252 functions, and splits and
 * joins lines of text. Lengths are passed explicitly, so a null character inside the text does not
 * end it.
 */
#include "platform/AnsiCodec.h"

#include "platform/Windows1252.h"

namespace carrivane {

QString ansiDecode(const QByteArray &bytes)
{
    return QString::fromStdU16String(cp1252::decode(std::string_view(bytes.constData(), size_t(bytes.size()))));
}

QByteArray ansiEncode(const QString &text)
{
    const std::string bytes = cp1252::encode(std::u16string_view(QStringView(text).utf16(), size_t(text.size())));
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' || c == u'\r') {
            lines.append(text.mid(start, i - start));
            // Skips the LF of a CR LF pair, so "a\r\nb" gives two lines; "a\n\nb" still gives
            // three, the middle one empty.
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString joinLinesCrLf(const QStringList &lines)
{
    QString out;
    for (const QString &l : lines) {
        out += l;
        out += QLatin1String("\r\n");
    }
    return out;
}

} // namespace carrivane
