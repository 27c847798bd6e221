/*
 * Turns the platform's removable drives into the texts, flags and chosen root that the window
 * shows for its medium. A drive has two forms: a root with a trailing separator, which the
 * platform is asked about, and a list entry ending in a blank, which goes into captions;
 * driveEntryOf and driveRootOf convert between them. listUsbDrives builds the listing from
 * removableDriveEntries, and pickDrive later resolves a button index against that same list.
 * Nothing is remembered between calls, so the caller keeps the list and the chosen root.
 */
#include "panels/MediumSelection.h"

#include "platform/Paths.h"
#include "platform/Platform.h"

#include <QDir>

namespace carrivane {

namespace {

// The size test comes first because it guards both at() calls. A volume mounted below a letter,
// such as E:\mnt\stick\, passes too, so callers that mean a bare drive also check the length.
bool hasDriveLetter(const QString &path) { return path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter(); }

// A: and B: are floppy drives, never a transport medium.
bool isOfferedLetter(QChar letter)
{
    // isLetter() accepts letters beyond ASCII, so this range also drops something like é.
    const char16_t c = letter.toLower().unicode();
    return c >= u'c' && c <= u'z';
}

// Whether `path` lies in `folder` (both with a trailing separator); on Windows either
// separator and any letter case name the same folder.
bool liesIn(const QString &path, const QString &folder)
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(path).startsWith(QDir::toNativeSeparators(folder), Qt::CaseInsensitive);
#else
    return path.startsWith(folder);
#endif
}

} // namespace

QString FormatDiskSpace(qint64 bytes)
{
    // Whole division drops the remainder: 1048575 bytes are still below one MB and give 1023 KB,
    // one byte more gives 1 MB.
    constexpr qint64 kb = 1024;
    constexpr qint64 mb = kb * 1024;
    constexpr qint64 gb = mb * 1024;
    if (bytes < kb)
        return QString::number(bytes) + QStringLiteral(" Bytes");
    if (bytes < mb)
        return QString::number(bytes / kb) + QStringLiteral(" KB");
    if (bytes < gb)
        return QString::number(bytes / mb) + QStringLiteral(" MB");
    return QString::number(bytes / gb) + QStringLiteral(" GB");
}

QString GetDriveName(const Platform &platform, const QString &path)
{
    // A removable volume mounted into a folder (a mount point, also on Windows) is its own
    // drive, not the drive that holds the folder.
    const QString withSep = paths::withTrailingSeparator(path);
    // The longest matching root wins: with /media/ and /media/stick/ both removable,
    // /media/stick/talks belongs to /media/stick/. Both sides carry a trailing separator, so
    // /media/stick2/ does not lie in /media/stick/.
    QString best;
    for (const QString &root : platform.removableDriveRoots()) {
        const QString r = paths::withTrailingSeparator(root);
        if (liesIn(withSep, r) && r.size() > best.size())
            best = r;
    }
    if (!best.isEmpty())
        return best;
    if (hasDriveLetter(path))
        return path.left(2) + u'\\';
    return {};
}

bool IsRemovableDrive(const Platform &platform, const QString &path)
{
    const QString drive = GetDriveName(platform, path);
    return !drive.isEmpty() && platform.isRemovableDrive(drive);
}

bool IsDriveAvailable(const Platform &platform, const QString &path)
{
    const QString drive = GetDriveName(platform, path);
    return !drive.isEmpty() && platform.isDriveAvailable(drive);
}

QString driveEntryOf(const QString &root) { return paths::withoutTrailingSeparator(root) + u' '; }

QString driveRootOf(const QString &entry)
{
    // Only the blank the entry was given is taken off: a mount point may end in one.
    QString root = entry;
    if (root.endsWith(u' '))
        root.chop(1);
    if (root.isEmpty())
        return {};
    if (hasDriveLetter(root) && root.size() == 2)
        return root + u'\\';
    return paths::withTrailingSeparator(root);
}

QStringList removableDriveEntries(const Platform &platform)
{
    QStringList out;
    for (const QString &root : platform.removableDriveRoots()) {
        if (hasDriveLetter(root) && !isOfferedLetter(root.at(0)))
            continue;
        if (IsRemovableDrive(platform, root) && IsDriveAvailable(platform, root))
            out.append(driveEntryOf(root));
    }
    return out;
}

UsbDriveListing listUsbDrives(const Platform &platform, const LanguageTexts &texts, const QString &previousDriveRoot)
{
    UsbDriveListing l;
    l.driveList = removableDriveEntries(platform);
    l.chosenDriveRoot = previousDriveRoot;
    const auto spaceOf = [&](const QString &entry) {
        return QStringLiteral(" Beschikbaar: ") + FormatDiskSpace(platform.freeBytes(driveRootOf(entry)));
    };

    if (l.driveList.isEmpty()) {
        l.state = UsbDriveListing::State::NoDrive;
        l.label = texts.noRemovableDrive;
        l.labelVisible = true;
        return l;
    }
    if (l.driveList.size() == 1) {
        const QString &entry = l.driveList.first();
        l.state = UsbDriveListing::State::OneDrive;
        l.chosenDriveRoot = driveRootOf(entry);
        l.label = texts.removableDriveLabel + entry + spaceOf(entry);
        l.labelVisible = true;
        l.mediumVisible = true;
        l.transfersEnabled = true;
        return l;
    }
    l.state = UsbDriveListing::State::SeveralDrives;
    // An old choice must not survive here: the controller starts the blinking only while the root
    // is empty.
    l.chosenDriveRoot.clear();
    // Captions stop at the button limit while driveList keeps the rest; caption i still belongs to
    // drive i, which pickDrive relies on.
    const int shown = std::min<int>(l.driveList.size(), kMaxDriveButtons);
    for (int i = 0; i < shown; ++i)
        l.choiceCaptions.append(texts.drivePrefix + l.driveList.at(i) + spaceOf(l.driveList.at(i)));
    l.blinking = true;
    return l;
}

DrivePick pickDrive(const QStringList &driveList, int index, const LanguageTexts &texts)
{
    DrivePick p;
    // The same limit as for the captions; an index outside it returns the default pick, with
    // chosen false.
    if (index < 0 || index >= std::min<int>(driveList.size(), kMaxDriveButtons))
        return p;
    const QString &entry = driveList.at(index);
    p.chosenDriveRoot = driveRootOf(entry);
    p.chosen = !p.chosenDriveRoot.isEmpty();
    p.label = texts.removableDriveLabel + entry;
    return p;
}

QString driveShownEntry(const QString &entry, const QString &volumeLabel)
{
    // Each result ends in a blank like the entry itself, so it can replace the entry inside a
    // caption without disturbing the spacing.
    const QString root = driveRootOf(entry);
    // A drive letter names itself; a volume mounted into a folder is named like a mount point.
    if (root.isEmpty() || (hasDriveLetter(root) && root.size() <= 3))
        return entry;
    if (!volumeLabel.trimmed().isEmpty())
        return volumeLabel + u' ';
    const QString last = paths::fileNameOf(paths::withoutTrailingSeparator(root));
    return last.isEmpty() ? entry : last + u' ';
}

QString dropboxMediumLabel(const QString &memberName) { return QStringLiteral("Dropboxfolder: ") + memberName; }

} // namespace carrivane
