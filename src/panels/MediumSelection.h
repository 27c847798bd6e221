#pragma once

#include "core/LanguageTexts.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace carrivane {

class Platform;

// The window has twelve drive choice buttons; drives beyond them are not offered.
constexpr int kMaxDriveButtons = 12;

// Free-space text: whole Bytes, KB, MB or GB, truncated ("5 GB", "1023 KB", "-1 Bytes").
QString FormatDiskSpace(qint64 bytes);

// The drive part of a path with a trailing separator ("E:\"), or empty. Without a drive
// letter (Linux) it is the removable drive root the path lies on, if any.
QString GetDriveName(const Platform &platform, const QString &path);
// False for a path without a drive.
bool IsRemovableDrive(const Platform &platform, const QString &path);
bool IsDriveAvailable(const Platform &platform, const QString &path);

// "E:\" -> "E: ", "/media/stick/" -> "/media/stick ".
QString driveEntryOf(const QString &root);
// The root a drive-list entry stands for: the entry without its blank, with a separator.
QString driveRootOf(const QString &entry);

// Entries of the removable drives that carry a medium, in the order the platform gives
// them; floppy letters A: and B: are never offered.
QStringList removableDriveEntries(const Platform &platform);

// What the removable-drive side of the window shows after a listing.
struct UsbDriveListing {
    enum class State { NoDrive, OneDrive, SeveralDrives };
    State state = State::NoDrive;
    QStringList driveList;   // every usable drive
    QString chosenDriveRoot; // kept from before when no drive was found
    QString label;           // Label2 (no drive, one drive)
    bool labelVisible = false;
    QStringList choiceCaptions;    // one per drive choice button shown (at most 12)
    bool mediumVisible = false;    // medium panel and its selection group
    bool transfersEnabled = false; // store and load
    bool blinking = false;         // choices blink until one is picked
};

UsbDriveListing listUsbDrives(const Platform &platform, const LanguageTexts &texts, const QString &previousDriveRoot);

// The user picked choice `index` of the listing's drives; false when it stands for none.
struct DrivePick {
    bool chosen = false;
    QString chosenDriveRoot;
    QString label;
};
DrivePick pickDrive(const QStringList &driveList, int index, const LanguageTexts &texts);

// The drive an entry stands for as a caption names it on screen: a drive letter as it
// stands ("E: "), a mount path by its volume label or else its last folder ("STICK ").
QString driveShownEntry(const QString &entry, const QString &volumeLabel);

// Label2 on the Dropbox medium.
QString dropboxMediumLabel(const QString &memberName);

} // namespace carrivane
