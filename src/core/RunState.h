#pragma once

#include "core/Calendar.h"
#include "core/LanguageTexts.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace carrivane {

// The run-wide state of the main window: set during start-up, read by the logic of every
// other area, passed by reference. Folders carry one trailing separator.
struct RunState {
    QString dataFolder;                      // presentation program's data folder
    QString dropboxFolder;                   // local Dropbox folder
    QString memberName;                      // INI ID
    QString language = QStringLiteral("UK"); // "NL", "UK", "DE" as read from the INI
    LanguageTexts texts;                     // the loaded language's text slots
    bool projectionPC = true;                // INI LDPC
    bool internet = true;                    // INI Internet
    bool extendedFeatures = false;
    int preferredMedium = 0;                    // 0 removable drive, 1 Dropbox
    QString mediumName = QStringLiteral("USB"); // "USB" or "Dropbox"
    QString dataStructureLocation;
    bool cleanupRecent = false;
    bool dropboxRunning = false;
    bool dropboxFolderDefined = false;
    QString ldName = QStringLiteral("Lumedra"); // "Lumidra" (generation 5) or "Lumedra" (4)
    int ldGeneration = 4;
    QString ldExecutable;
    QString screenMonkeyVersion; // "Version: a.b.c.d" or "Not installed."
    QString startFolder;
    bool startingUp = true; // until the end of FormShow

    // Shared defaults (read from the shared defaults file)
    QString defaultTemplate;
    QString defaultInfoscreenSongList;
    QString defaultInfoscreenReading;
    QString defaultWorshipFile;
    QString defaultLDSettingsToBeSynchronised = QStringLiteral("DefaultLumidraSettingsToBeSynchronised.xml");
    QString smCurrentVersion;

    std::array<Holiday, 13> holidays{};

    // Run-wide lists
    QStringList driveList;    // "X: " entries (on Linux: mount root and one blank)
    QString chosenDriveRoot;  // root of the chosen removable drive, with separator
    QStringList handledNames; // files placed in the data folder by the load

    // Medium root as the transfers use it: the chosen drive, or the member's folder in
    // the shared folder. Empty when no drive is chosen.
    QString mediumRoot() const;
    // The shared folder: Dropbox folder + "Carrivane" + separator.
    QString sharedFolder() const;
};

} // namespace carrivane
