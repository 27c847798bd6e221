#pragma once

#include "platform/FileOps.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace carrivane {

class Platform;
struct RunState;

// The six panels of the data folder, in the order they are filled.
enum class PcPanel { Worship, InfoScreens, Powerpoint, Media, Export, Info };
constexpr int kPcPanelCount = 6;

struct PcPanelSource {
    PcPanel panel;
    QString folder;     // below the data folder, as the directory search is given it
    QStringList masks;  // in search order
    bool filesOnly;     // folders matching a mask are listed unless set
    QString weekFolder; // below the data folder, for the week selection
};
const std::array<PcPanelSource, kPcPanelCount> &pcPanelSources();
const PcPanelSource &pcPanelSource(PcPanel panel);

// Matches a name against a mask as the Windows directory search does: "*" and "?",
// without regard to case, "*.*" matches every name, and a three-letter extension also
// matches longer extensions that begin with it (the short 8.3 name matches), so
// "*.ppt" finds "talk.pptx".
bool matchesMask(const QString &name, const QString &mask);

// Whether Windows can store the name: none of \ / : * ? " < > | and no control characters.
bool isPortableFileName(const QString &name);

// The names of a listing, sorted without regard to case, and what went wrong while
// listing it (one log line each: an unreadable folder, a skipped or unportable name).
struct PanelListing {
    QStringList names;
    QStringList problems;
};

// Entries of `folder` matching any of `masks`; one directory read. Names Windows cannot
// store are listed too (the store refuses them by name), each with a log line.
PanelListing listFolder(const QString &folder, const QStringList &masks, bool filesOnly);
// The same over entries already read from `folder`.
PanelListing listFolder(const QString &folder, const QList<files::FolderEntry> &entries, const QStringList &masks,
                        bool filesOnly);
PanelListing listPcPanel(const QString &dataFolder, PcPanel panel);

// A PC panel's listing and the entries its week selection looks at, with each folder read
// once: the listing's folder is the week's folder but for letter case.
struct PcPanelRead {
    PanelListing listing;
    QList<files::FolderEntry> weekEntries;
};
PcPanelRead readPcPanel(const QString &dataFolder, PcPanel panel);

// The extension with its dot, upper-cased; empty when the name has none.
QString upperExtension(const QString &name);
// Extensions the medium panel lists from a stick and from the Dropbox medium.
const QStringList &knownUsbExtensions();
const QStringList &knownDropboxExtensions();

// drive root + "Carrivane" + separator; empty without a drive.
QString usbTransferFolder(const QString &driveRoot);
// Dropbox folder + "Carrivane\" + member + "\Carrivane\"; empty without a Dropbox folder.
QString dropboxTransferFolder(const RunState &state);
// The transfer folder of the medium in use; empty when no drive is chosen.
QString mediumTransferFolder(const RunState &state);

// The transfer folder on a stick: files and folders with a known extension. Symbolic
// links are left out: nothing on a medium may lead the program outside its folder.
PanelListing listUsbMedium(const QString &transferFolder);
// The transfer folder on the Dropbox medium: known extensions, and any other entry
// whose name is a key of section "Media" of the transfer INI (exactly, with case).
PanelListing listDropboxMedium(const QString &transferFolder, const QString &transferIniName);

// The restore button is shown when the transfer folder and its "backup" folder hold a
// different number of files and the backup holds at least one.
bool restoreButtonShown(const QString &transferFolder);

// All / week / none over the items of one panel, whose files lie in `folder`. For the
// week, a file changed within the last seven days (7 x 24 hours, local time, whole
// seconds) is ticked, an older one unticked; an item that is not a file there keeps its
// tick. The folder is read once, however many items there are.
enum class Tick { Keep, On, Off };
enum Selection { SelectAll = 0, SelectWeek = 1, SelectNone = 2 };
// One entry per item; a selection outside 0..2 keeps every tick.
QList<Tick> selectionTicks(int selection, const QString &folder, const QStringList &items, const QDateTime &now);
// The same over the entries of the folder, already read.
QList<Tick> selectionTicks(int selection, const QList<files::FolderEntry> &entries, const QStringList &items,
                           const QDateTime &now);
// The folder the week selection looks in for the items of a PC panel.
QString pcPanelWeekFolder(const QString &dataFolder, PcPanel panel);

// Moves what older versions left in "Carrivale" on a stick into "Carrivane": files are
// copied without replacing what is there, then the old folder is deleted -- unless a
// file could not be brought over, in which case it stays for the next listing.
struct LegacyMigration {
    bool found = false;
    int copied = 0;
    QStringList kept;   // already present in the current folder, left as they are
    QStringList failed; // could not be copied; the old folder stays
    bool removed = false;
    QStringList logLines;
};
LegacyMigration migrateLegacyTransferFolder(Platform &platform, const QString &driveRoot);

// The file a right-click in a panel opens: data folder + subfolder + item, resolved
// without regard to case. Empty when the item is no plain file name.
QString panelItemPath(const QString &dataFolder, const QString &subfolder, const QString &item);

// The folder an Explorer button shows, by the button's object name; empty when there is
// none to show. `createFirst` is set when the folder is to be created when missing.
QString explorerFolderFor(const QString &buttonName, const RunState &state, const QString &shownFolder,
                          bool *createFirst = nullptr);

} // namespace carrivane
