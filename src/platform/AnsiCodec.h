#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace carrivane {

// The "ANSI" code page of the team's PCs: Windows-1252. Every settings file and the log
// are read and written through here, so a file written on one PC reads the same on all.
QString ansiDecode(const QByteArray &bytes);
// Characters the code page lacks become their closest form ("ř" -> "r"), as the Windows
// conversion does; "?" only where there is none.
QByteArray ansiEncode(const QString &text);

// Splits text into lines at CR LF, LF or a lone CR; a final line break adds no line.
QStringList splitLines(const QString &text);
// Joins lines with CR LF after each one, as the Windows text files of the program are.
QString joinLinesCrLf(const QStringList &lines);

} // namespace carrivane
