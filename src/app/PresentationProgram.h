#pragma once

#include <QString>

namespace carrivane {

class IniFile;
class Platform;

// The presentation program installed on this PC: "Lumidra" (generation 5) when its
// generation-5 admin folder exists, else "Lumedra" (generation 4).
struct PresentationProgram {
    QString name;
    int generation = 4;
    // The process image name watched for ("Lumidra.exe").
    QString imageName() const { return name + QStringLiteral(".exe"); }
};

PresentationProgram detectPresentationProgram(const Platform &platform);

// The executable as INI `LDExefile` names it. An empty key is filled with the first
// standard place that exists; a key naming a file that is gone is emptied. Returns the
// path, empty when none.
QString settleExecutable(IniFile &ini, const Platform &platform);

// The data folder as the presentation program's registry entry names it (only when the
// folder holds its database), else the first fixed place that exists. With a trailing
// separator; its "utils" folder is created when missing. Empty when none is found.
QString discoverDataFolder(const Platform &platform);

} // namespace carrivane
