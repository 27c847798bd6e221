#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace carrivane::test {

// Bytes as a plain Windows-1252 reader reads them, independent of the program's own codec.
// A Qt without ICU (the Qt for Windows of this project) has no Windows-1252 decoder; there
// the system's own code page 1252 reads them.
inline QString decodeWindows1252(const QByteArray &bytes)
{
    QStringDecoder qt("windows-1252");
    if (qt.isValid())
        return qt(bytes);
#ifdef Q_OS_WIN
    if (bytes.isEmpty())
        return {};
    const int n = MultiByteToWideChar(1252, 0, bytes.constData(), int(bytes.size()), nullptr, 0);
    QString out(n, Qt::Uninitialized);
    MultiByteToWideChar(1252, 0, bytes.constData(), int(bytes.size()), reinterpret_cast<wchar_t *>(out.data()), n);
    return out;
#else
    return {};
#endif
}

} // namespace carrivane::test
