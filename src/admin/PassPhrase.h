#pragma once

#include <QString>

namespace carrivane {

class IniFile;

// The administrator's pass phrase from the shared defaults file; empty when it is missing.
// It stays in memory only as long as the comparison needs it: never log or show it.
QString readPassPhrase(const QString &sharedDefaultsPath);

// Exact comparison (letter case counts) whose time does not depend on where the texts
// first differ.
bool passPhraseMatches(const QString &stored, const QString &typed);

// On a developer's PC the administrator button does nothing.
bool developerPc(const IniFile &localIni);

} // namespace carrivane
