#pragma once

#include <QString>

namespace carrivane {

struct RunState;

// The backgrounds new material will get, from the team's shared default documents.
struct DefaultBackgrounds {
    QString worshipList, infoscreen, songList, readings; // full paths, or empty
    // For the user, in the interface language: a shared document that cannot be read. The
    // names after it stay empty.
    QString problem;
    QString logLine; // the same in English
};

// Reads the names at start-up and at each showing of the new worship list dialog.
DefaultBackgrounds readDefaultBackgrounds(const RunState &state);

} // namespace carrivane
