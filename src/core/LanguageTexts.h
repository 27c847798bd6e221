#pragma once

#include <QString>

namespace carrivane {

// The run-wide texts that depend on the interface language ("text slots"); replaced as a
// whole when a language is loaded. Empty until a language is loaded.
struct LanguageTexts {
    QString code;               // "NL", "UK", "DE"
    QString firstServiceFolder; // "1e dienst" / "First Service" / "Erste Messe"
    QString secondServiceFolder;
    QString thirdServiceFolder;
    QString serviceDatesFolder; // "Komende Zondagen" / "Coming Sundays" / "Sonndtage"
    QString noDocumentsToView;
    QString noRemovableDrive;
    QString noPresentationProgram;
    QString copiedTo;
    QString removableDriveLabel; // "USB drive: "
    QString drivePrefix;         // "Drive "
    QString hourWord;            // "uur" / "hour" / "Uhr"
    QString storeWarningUsb;
    QString storeWarningDropbox;
    QString existingDataSet;
    QString dateHeading; // "Bestanden voor: " / "Files for: " / "Datei für: "
    QString addName;
    QString accept;
    QString typeYourName;
    QString selectName;
    // The three "prepared" messages are composed with the service time when shown.
    QString worshipListPrepared(const QString &time) const;
    QString songListPrepared(const QString &time) const;
    QString readingsPrepared(const QString &time) const;
    QString chooseTime;
    QString cleanUpFirst;   // "Werkdirectories eerst opschonen?" / "Cleun up work directories?" / ...
    QString oldMediaFolder; // "Oud" / "Old" / "Alt"
    QString closePresentationFirst;
    // Messages of the transfers; "%1".. are filled in when shown.
    QString notStored; // "These files could not be stored:"
    QString notLoaded;
    QString notRestored;
    QString notCopied;       // material of a service folder not copied into the data folder
    QString copyAnyway;      // asked after the warning that the Dropbox is not up to date
    QString placedEarlier;   // after a name: a loose file skipped, that name was placed before
    QString loadIncomplete;  // asked after a load with failures: start the program anyway?
    QString importTimedOut;  // %1 minutes
    QString replaceExisting; // %1 file name
    QString notEnoughSpace;  // %1 needed, %2 free, %3 folder
    QString noMedium;
    QString reasonWindowsName; // why a file is in a failure summary
    QString reasonIniKey;
    QString reasonGone;
    QString reasonLink;
    // The window's line after a store; "%1" is the number of files.
    QString filesStoredUsb; // "%1 files stored on the USB stick"
    QString filesStoredDropbox;
    QString oneFileStoredUsb; // "1 file stored on the USB stick"
    QString oneFileStoredDropbox;
    QString filesStored(int count, bool dropbox) const;
};

} // namespace carrivane
