#pragma once

#include <QString>

namespace carrivane {

struct RunState;

// The folders and the member an operation works with, taken once when it starts: a setting
// changed while it runs (the window keeps its events going) must not send the rest of its
// files somewhere else.
struct OperationValues {
    QString dataFolder;    // with one trailing separator
    QString dropboxFolder; // the local Dropbox folder
    QString memberName;
    bool dropbox = false; // the medium is the member's folder in the shared folder
    // The chosen drive, or the member's folder in the shared folder; empty when there is none
    // to use (no drive, no Dropbox folder, no usable member name), so that nothing is ever
    // written relative to the working folder.
    QString mediumRoot;

    // Dropbox folder + "Carrivane" + separator.
    QString sharedFolder() const;
    // The member's folder in the shared folder, without a trailing separator.
    QString memberFolder() const;

    static OperationValues of(const RunState &state);
};

} // namespace carrivane
