#pragma once

#include <QString>

namespace carrivane {

class IniFile;

// What the settings dialog stores when it is closed with Close, field by field.
struct DialogSettings {
    QString memberName;
    QString language;              // "NL", "UK" or "DE"
    QString dataFolder;            // as typed
    QString dropboxFolder;         // as typed
    QString dataStructureLocation; // as dataStructureToStore gives it
    int medium = 0;                // 0 removable drive, 1 Dropbox
    bool projectionPC = false;
    bool internet = true;
};

// The data-structure location to store and run with: the field up to and including the
// separator that begins its first "\Admin\Database" (either separator, without regard to
// case), else the field itself with a trailing separator. Empty when that is no folder or
// is the Dropbox folder itself: the self-update would take the whole Dropbox for the
// team's data structure.
QString dataStructureToStore(const QString &field, const QString &dropboxFolder);

// Writes the dialog's keys to section Settings in one atomic write. The data folder goes
// under "Datadir " as it always has; the INI matches keys without regard to case and
// blanks, so it replaces a "DataDir" line in place. False when the file was not written.
bool writeDialogSettings(IniFile &ini, const DialogSettings &s);

} // namespace carrivane
