#pragma once

#include <QString>
#include <QStringList>

namespace carrivane {

class IniFile;

// The shared defaults file a team starts from: the lines, with this installation's initial
// pass phrase and ScreenMonkey link (local INI, section "Installation") filled in.
QStringList sharedDefaultsLines(const IniFile &localIni);

// Writes the lines as the file is kept (ANSI, CR LF) into an existing folder. False when it
// could not be written.
bool writeSharedDefaults(const QString &path, const QStringList &lines);

} // namespace carrivane
