/*
 * Lists the files of the PC panels and of the transfer medium, decides which items a selection
 * ticks, and works out the folders behind both. A table gives each PC panel its folder and masks;
 * listFolder filters the entries, drops copies in progress and sorts. The medium listings filter
 * by extension instead and leave out links. Trouble is returned as text lines in the results, not
 * written to a log here. Empty folder paths mean "not configured" and lead to empty results. The
 * migration copies an older transfer folder into the current one before removing it.
 */
#include "panels/FilePanels.h"

#include "core/IniFile.h"
#include "core/RunState.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "transfer/FolderHelpers.h"

#include <QFileInfo>
#include <QHash>
#include <QTimeZone>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace carrivane {

namespace {

// The plain comparison comes first, so folding is needed only for characters that differ.
bool sameChar(QChar a, QChar b) { return a == b || a.toCaseFolded() == b.toCaseFolded(); }

// "*" and "?" without regard to case; iterative, so a long name cannot blow the stack.
bool globMatch(QStringView s, QStringView p)
{
    // star is the position of the latest "*" in the pattern, or -1, and mark is where in the name
    // the text after that "*" is being tried.
    qsizetype si = 0, pi = 0, star = -1, mark = 0;
    while (si < s.size()) {
        if (pi < p.size() && p[pi] != u'*' && (p[pi] == u'?' || sameChar(p[pi], s[si]))) {
            ++si;
            ++pi;
        } else if (pi < p.size() && p[pi] == u'*') {
            star = pi++;
            mark = si;
        } else if (star >= 0) {
            // On a mismatch the latest "*" takes in one more character and matching resumes after
            // it. For "ab.ldw" against "*.ldw", "a" and "b" are swallowed this way before ".ldw"
            // fits. Earlier stars need no retry.
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the pattern may consist of stars only, which match
    // nothing at all.
    while (pi < p.size() && p[pi] == u'*')
        ++pi;
    return pi == p.size();
}

// Without regard to case; each name is folded once, not at every comparison.
void sortNames(QStringList &names)
{
    std::vector<std::pair<QString, QString>> keyed; // folded, name
    keyed.reserve(size_t(names.size()));
    for (QString &n : names)
        keyed.emplace_back(n.toCaseFolded(), std::move(n));
    // Stable, so names that differ only in case keep the order in which they came.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (qsizetype i = 0; i < names.size(); ++i)
        names[i] = std::move(keyed[size_t(i)].second);
}

// Why a folder gives no entries although it is there, or empty when it simply is not.
QString unreadableProblem(const QString &folder)
{
    // Listing a folder takes read permission and reaching its entries takes execute permission, so
    // lacking either one counts as unreadable.
    const QFileInfo fi = files::info(folder);
    if (fi.exists() && fi.isDir() && !(fi.isReadable() && fi.isExecutable()))
        return QStringLiteral("Cannot read folder: ") + folder;
    return {};
}

QString skippedNameLine(const QString &folder, const QString &name)
{
    return QStringLiteral("Skipped file with a name Windows cannot store: ") + paths::withTrailingSeparator(folder)
           + name;
}

const QString kTransferFolder = QStringLiteral("Carrivane\\");
const QString kLegacyFolder = QStringLiteral("Carrivale\\");
const QString kBackupFolder = QStringLiteral("backup\\");

} // namespace

const std::array<PcPanelSource, kPcPanelCount> &pcPanelSources()
{
    // The first folder is the one listed, the last the one read for the week selection. Their
    // spelling differs in case for some panels, which is why readPcPanel compares resolved paths.
    // The Info mask accepts every name, so its filesOnly flag is what keeps subfolders out.
    static const std::array<PcPanelSource, kPcPanelCount> sources{{
        {PcPanel::Worship,
         QStringLiteral("Admin\\worshiplists\\"),
         {QStringLiteral("*.ldw")},
         false,
         QStringLiteral("Admin\\WorshipLists\\")},
        {PcPanel::InfoScreens,
         QStringLiteral("infoscreens\\"),
         {QStringLiteral("*.ldi")},
         false,
         QStringLiteral("Infoscreens\\")},
        {PcPanel::Powerpoint,
         QStringLiteral("Powerpoint\\"),
         {QStringLiteral("*.ppt")},
         false,
         QStringLiteral("Powerpoint\\")},
        {PcPanel::Media,
         QStringLiteral("Media\\"),
         {QStringLiteral("*.flv"), QStringLiteral("*.avi"), QStringLiteral("*.mp4"), QStringLiteral("*.mp3"),
          QStringLiteral("*.wmv"), QStringLiteral("*.wma"), QStringLiteral("*.jpg"), QStringLiteral("*.bmp"),
          QStringLiteral("*.png"), QStringLiteral("*.gif"), QStringLiteral("*.SMX"), QStringLiteral("*.SMZ")},
         false,
         QStringLiteral("Media\\")},
        {PcPanel::Export,
         QStringLiteral("Documents\\"),
         {QStringLiteral("*.xml")},
         false,
         QStringLiteral("Documents\\")},
        {PcPanel::Info, QStringLiteral("Info\\"), {QStringLiteral("*.*")}, true, QStringLiteral("Info\\")},
    }};
    return sources;
}

const PcPanelSource &pcPanelSource(PcPanel panel)
{
    for (const PcPanelSource &s : pcPanelSources())
        if (s.panel == panel)
            return s;
    // A panel value without a row falls back to the first row, Worship, so the reference returned
    // is valid.
    return pcPanelSources().front();
}

bool matchesMask(const QString &name, const QString &mask)
{
    // As on Windows, "*.*" also accepts names without a dot, which the pattern matcher would
    // refuse.
    if (mask == QLatin1String("*.*") || mask == QLatin1String("*"))
        return true;
    // "*.mp4" and its like, the masks of every panel: an ending, not a pattern to search.
    const bool plainEnding = mask.startsWith(u'*') && !QStringView(mask).mid(1).contains(u'*') && !mask.contains(u'?');
    // For "*.ldw" this asks whether the name ends in ".ldw", whatever the case. Masks with a "?"
    // or a second "*" go through globMatch.
    if (plainEnding ? name.endsWith(QStringView(mask).mid(1), Qt::CaseInsensitive) : globMatch(name, mask))
        return true;
    // A mask whose extension has exactly three plain characters also accepts longer extensions
    // that begin with them. "Talk.pptx" fails "*.ppt" above, but "pptx" starts with "ppt".
    // "x.jpeg" still fails "*.jpg", because "jpe" is not "jpg".
    const qsizetype md = mask.lastIndexOf(u'.');
    if (md < 0)
        return false;
    const QStringView maskExt = QStringView(mask).mid(md + 1);
    if (maskExt.size() != 3 || maskExt.contains(u'*') || maskExt.contains(u'?'))
        return false;
    const qsizetype nd = name.lastIndexOf(u'.');
    if (nd < 0)
        return false;
    const QStringView nameExt = QStringView(name).mid(nd + 1);
    if (nameExt.size() <= 3 || !nameExt.startsWith(maskExt, Qt::CaseInsensitive))
        return false;
    // The name is cut to three extension characters and matched again, so the part before the dot
    // must fit too: "Talk.pptx" has its dot at 4 and is tried as "Talk.ppt".
    return globMatch(QStringView(name).left(nd + 4), mask);
}

bool isPortableFileName(const QString &name) { return paths::isWindowsFileName(name); }

PanelListing listFolder(const QString &folder, const QStringList &masks, bool filesOnly)
{
    return listFolder(folder, files::folderEntries(folder), masks, filesOnly);
}

PanelListing listFolder(const QString &folder, const QList<files::FolderEntry> &entries, const QStringList &masks,
                        bool filesOnly)
{
    PanelListing out;
    // No entries can mean a missing, an empty or an unreadable folder; only the last is reported
    // as a problem.
    if (entries.isEmpty()) {
        const QString problem = unreadableProblem(folder);
        if (!problem.isEmpty())
            out.problems.append(problem);
        return out;
    }
    out.names.reserve(entries.size());
    for (const files::FolderEntry &entry : entries) {
        if (filesOnly && entry.isDir)
            continue;
        const QString &name = entry.name;
        if (files::isTemporaryName(name))
            continue; // a copy in progress, or one a killed run left behind
        bool matched = false;
        // Stops at the first mask that fits, so a name matching several masks is listed once.
        for (const QString &m : masks) {
            if (matchesMask(name, m)) {
                matched = true;
                break;
            }
        }
        if (!matched)
            continue;
        // Listed all the same: the store names it, with the reason, when it is ticked.
        if (!isPortableFileName(name))
            out.problems.append(QStringLiteral("File with a name Windows cannot store: ")
                                + paths::withTrailingSeparator(folder) + name);
        out.names.append(name);
    }
    sortNames(out.names);
    return out;
}

PanelListing listPcPanel(const QString &dataFolder, PcPanel panel)
{
    const PcPanelSource &s = pcPanelSource(panel);
    return listFolder(paths::join(dataFolder, s.folder), s.masks, s.filesOnly);
}

PcPanelRead readPcPanel(const QString &dataFolder, PcPanel panel)
{
    const PcPanelSource &s = pcPanelSource(panel);
    const QString folder = paths::join(dataFolder, s.folder);
    const QString weekFolder = pcPanelWeekFolder(dataFolder, panel);
    PcPanelRead read;
    const QList<files::FolderEntry> entries = files::folderEntries(folder);
    read.listing = listFolder(folder, entries, s.masks, s.filesOnly);
    // When both paths resolve to the same folder, the entries already read serve the week
    // selection too, so the disk is read once and both views agree. Without a configured data
    // folder weekFolder is empty and weekEntries stays empty.
    if (!weekFolder.isEmpty())
        read.weekEntries = paths::resolve(weekFolder) == paths::resolve(folder) ? entries
                                                                                : files::folderEntries(weekFolder);
    return read;
}

QString upperExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // The dot is kept: "Song.ldw" gives ".LDW". A name without a dot gives an empty text, which is
    // in neither list of known extensions.
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

const QStringList &knownUsbExtensions()
{
    // Entries are in capitals with their dot because they are compared with the result of
    // upperExtension.
    static const QStringList exts{QStringLiteral(".LDI"),  QStringLiteral(".LDW"), QStringLiteral(".PPT"),
                                  QStringLiteral(".PPTX"), QStringLiteral(".XML"), QStringLiteral(".AVI"),
                                  QStringLiteral(".FLV"),  QStringLiteral(".WMV"), QStringLiteral(".MP4"),
                                  QStringLiteral(".DOC"),  QStringLiteral(".TXT"), QStringLiteral(".PDF"),
                                  QStringLiteral(".DOCX")};
    return exts;
}

const QStringList &knownDropboxExtensions()
{
    // The USB list plus ".WMA" and ".MP3"; a change to the common extensions has to be made in
    // both lists.
    static const QStringList exts{QStringLiteral(".LDI"),  QStringLiteral(".LDW"), QStringLiteral(".PPT"),
                                  QStringLiteral(".PPTX"), QStringLiteral(".XML"), QStringLiteral(".AVI"),
                                  QStringLiteral(".FLV"),  QStringLiteral(".WMV"), QStringLiteral(".WMA"),
                                  QStringLiteral(".MP4"),  QStringLiteral(".MP3"), QStringLiteral(".DOC"),
                                  QStringLiteral(".TXT"),  QStringLiteral(".PDF"), QStringLiteral(".DOCX")};
    return exts;
}

QString usbTransferFolder(const QString &driveRoot)
{
    // The empty result makes listMedium and restoreButtonShown stop before they touch the disk.
    if (!paths::isConfiguredFolder(driveRoot))
        return {};
    return paths::join(driveRoot, kTransferFolder);
}

QString dropboxTransferFolder(const RunState &state)
{
    // Without a Dropbox folder the path would point into the current folder.
    if (!paths::isConfiguredFolder(state.dropboxFolder))
        return {};
    return paths::join(state.sharedFolder(), state.memberName + QStringLiteral("\\Carrivane\\"));
}

QString mediumTransferFolder(const RunState &state)
{
    // Preferred medium 1 is Dropbox; any other value means the chosen USB drive.
    return state.preferredMedium == 1 ? dropboxTransferFolder(state) : usbTransferFolder(state.chosenDriveRoot);
}

namespace {

// The medium listing: entries of the transfer folder accepted by `accept`, never links.
template <typename Accept>
PanelListing listMedium(const QString &transferFolder, Accept accept)
{
    PanelListing out;
    if (transferFolder.isEmpty())
        return out;
    const QFileInfoList entries = files::entries(transferFolder, files::EntryKind::All);
    if (entries.isEmpty()) {
        const QString problem = unreadableProblem(transferFolder);
        if (!problem.isEmpty())
            out.problems.append(problem);
        return out;
    }
    for (const QFileInfo &fi : entries) {
        const QString name = fi.fileName();
        // The kind of file is checked before links and names, so entries the panel would not show
        // anyway cause no problem lines.
        if (!accept(name) || files::isTemporaryName(name))
            continue;
        if (fi.isSymLink()) {
            out.problems.append(QStringLiteral("Skipped link on the medium: ") + fi.filePath());
            continue;
        }
        // Unlike listFolder, which reports such a name and still lists it, the medium listing
        // leaves it out.
        if (!isPortableFileName(name)) {
            out.problems.append(skippedNameLine(transferFolder, name));
            continue;
        }
        out.names.append(name);
    }
    sortNames(out.names);
    return out;
}

} // namespace

PanelListing listUsbMedium(const QString &transferFolder)
{
    const QStringList &known = knownUsbExtensions();
    return listMedium(transferFolder, [&](const QString &name) { return known.contains(upperExtension(name)); });
}

PanelListing listDropboxMedium(const QString &transferFolder, const QString &transferIniName)
{
    if (transferFolder.isEmpty())
        return {};
    const IniFile ini(paths::join(transferFolder, transferIniName));
    // A key in the Media section lets a file in whatever its extension: "photo.jpg" is not of a
    // known kind, but is listed when the INI has exactly that key, case included.
    const QStringList mediaKeys = ini.sectionKeys(QStringLiteral("Media"));
    const QStringList &known = knownDropboxExtensions();
    PanelListing out = listMedium(transferFolder, [&](const QString &name) {
        return known.contains(upperExtension(name)) || mediaKeys.contains(name, Qt::CaseSensitive);
    });
    // An INI that cannot be read adds a problem line but does not empty the listing: files with
    // known extensions are still there.
    if (ini.status() == IniFile::Status::Unreadable || ini.status() == IniFile::Status::NotText)
        out.problems.append(QStringLiteral("Transfer INI not read: ") + ini.problem());
    return out;
}

bool restoreButtonShown(const QString &transferFolder)
{
    if (transferFolder.isEmpty())
        return false;
    const auto count = [](const QString &folder) {
        qsizetype n = 0;
        // Unfinished copies are not counted, so a transfer under way does not change the outcome
        // through its temporary files.
        for (const QString &name : files::entryNames(folder, files::EntryKind::Files))
            n += files::isTemporaryName(name) ? 0 : 1;
        return n;
    };
    const qsizetype here = count(transferFolder);
    const qsizetype backup = count(paths::join(transferFolder, kBackupFolder));
    // Only the numbers are compared: 5 files here and 3 in the backup show the button, 3 and 3
    // hide it, and an empty backup hides it because there is nothing to restore.
    return here != backup && backup > 0;
}

namespace {

// Compared as wall-clock times: seven calendar days back, whatever the clock change. The
// zone is read once per selection, not once per file.
QDateTime wallClock(const QDateTime &t, const QTimeZone &zone, bool wholeSeconds)
{
    const QDateTime local = t.toTimeZone(zone);
    QTime tm = local.time();
    if (wholeSeconds)
        tm = QTime(tm.hour(), tm.minute(), tm.second());
    // Local date and time are relabelled as UTC, which has no clock changes, so addDays(-7) keeps
    // the time of day. In a week that loses an hour, 10:00 goes back to 10:00 although only 167
    // hours have passed.
    return QDateTime(local.date(), tm, Qt::UTC);
}

// The same for thousands of file times, as milliseconds of wall-clock time: the zone's
// offset is asked once per minute in which files were written, since it can only change
// inside a minute whose two ends differ.
class WallClockMs {
public:
    explicit WallClockMs(const QTimeZone &zone) : m_zone(zone) {}
    qint64 operator()(qint64 utcMs)
    {
        // Rounds down for times before 1970 as well, where plain division would round towards
        // zero: -1 ms gives second -1, not 0. The minute below is found the same way.
        const qint64 secs = utcMs >= 0 ? utcMs / 1000 : -((-utcMs + 999) / 1000);
        const qint64 minute = secs >= 0 ? secs / 60 : -((-secs + 59) / 60);
        auto it = m_offsets.constFind(minute);
        if (it == m_offsets.cend()) {
            const int first = offset(minute * 60);
            it = m_offsets.insert(minute, first == offset(minute * 60 + 59) ? first : kVaries);
        }
        const int off = it.value() == kVaries ? offset(secs) : it.value();
        // With an offset of 3600, a file time of 12:00:00.750 UTC becomes 13:00:00.000.
        return (secs + off) * 1000; // whole seconds, as the time stamps are compared
    }

private:
    // Marks a minute with a changing offset. Real offsets lie within hours of zero, so none can
    // equal it.
    static constexpr int kVaries = std::numeric_limits<int>::min();
    int offset(qint64 secs) const { return m_zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(secs, Qt::UTC)); }
    QTimeZone m_zone;
    QHash<qint64, int> m_offsets;
};

} // namespace

QList<Tick> selectionTicks(int selection, const QString &folder, const QStringList &items, const QDateTime &now)
{
    // The folder is read for the week selection only. With an empty folder path the week selection
    // gets no entries, so the items end up as Keep.
    if (selection != SelectWeek || folder.isEmpty())
        return selectionTicks(selection, QList<files::FolderEntry>{}, items, now);
    return selectionTicks(selection, files::folderEntries(folder), items, now);
}

QList<Tick> selectionTicks(int selection, const QList<files::FolderEntry> &entries, const QStringList &items,
                           const QDateTime &now)
{
    QList<Tick> out;
    // The result has one tick per item in the same order, so callers can match the two by index.
    out.reserve(items.size());
    if (selection != SelectWeek) {
        // A selection value other than all, none or week gives Keep for every item.
        const Tick t = selection == SelectAll ? Tick::On : selection == SelectNone ? Tick::Off : Tick::Keep;
        for (qsizetype i = 0; i < items.size(); ++i)
            out.append(t);
        return out;
    }
    const QTimeZone zone = QTimeZone::systemTimeZone();
    WallClockMs wall(zone);
    QHash<QString, qint64> exact;
    exact.reserve(entries.size());
    for (const files::FolderEntry &entry : entries)
        if (entry.isFile)
            exact.insert(entry.name, wall(entry.modifiedMs));
    // Names differing only in case are looked up only when an item needs it.
    std::optional<QHash<QString, qint64>> folded;
    const auto foldedStamp = [&](const QString &item) -> std::optional<qint64> {
        // Built at the first item without an exact match and reused for the later ones. When
        // several file names differ only in case, the first in entry order supplies the time.
        if (!folded) {
            folded.emplace();
            for (const files::FolderEntry &entry : entries) {
                const QString key = entry.isFile ? entry.name.toCaseFolded() : QString();
                if (entry.isFile && !folded->contains(key))
                    folded->insert(key, exact.value(entry.name));
            }
        }
        const auto it = folded->constFind(item.toCaseFolded());
        return it == folded->cend() ? std::nullopt : std::optional<qint64>(it.value());
    };
    // Now keeps its milliseconds while file times are cut to seconds. For the 15th at 10:00:00.500
    // the limit is the 8th at 10:00:00.500, so a file of 10:00:00 that day is off and one of
    // 10:00:01 is on.
    const qint64 limit = wallClock(now, zone, false).addDays(-7).toMSecsSinceEpoch();
    for (const QString &item : items) {
        const auto found = exact.constFind(item);
        const std::optional<qint64> stamp = found != exact.cend() ? std::optional<qint64>(found.value())
                                                                  : foldedStamp(item);
        // An item without a file behind it, or whose text is not a bare file name, gets Keep
        // instead of being switched off.
        if (!stamp || !paths::isBareFileName(item))
            out.append(Tick::Keep);
        else
            out.append(*stamp > limit ? Tick::On : Tick::Off);
    }
    return out;
}

QString pcPanelWeekFolder(const QString &dataFolder, PcPanel panel)
{
    if (!paths::isConfiguredFolder(dataFolder))
        return {};
    return paths::join(dataFolder, pcPanelSource(panel).weekFolder);
}

LegacyMigration migrateLegacyTransferFolder(Platform &platform, const QString &driveRoot)
{
    LegacyMigration m;
    if (!paths::isConfiguredFolder(driveRoot))
        return m;
    const QString legacy = paths::join(driveRoot, kLegacyFolder);
    // The separator is taken off for the link test, since a path ending in one refers to the
    // folder a link points to, not to the link. A linked legacy folder is not migrated and m.found
    // stays false.
    if (!files::isDir(legacy) || files::info(paths::withoutTrailingSeparator(legacy)).isSymLink())
        return m;
    m.found = true;
    const QString current = paths::join(driveRoot, kTransferFolder);
    const QString currentBackup = paths::join(current, kBackupFolder);
    // The backup folder lies inside the transfer folder, so this one path covers both targets. A
    // failure is logged and the copying is still tried.
    if (!files::isDir(currentBackup) && !files::makePath(currentBackup))
        m.logLines.append(QStringLiteral("Could not create folder: ") + currentBackup);

    // Copies the files of one folder without descending into subfolders, which is why the backup
    // folder needs its own call. Both calls add to the same lists in m.
    const auto bringOver = [&](const QString &from, const QString &to, bool skipBackupName) {
        for (const QFileInfo &fi : files::entries(from, files::EntryKind::Files)) {
            const QString name = fi.fileName();
            if (skipBackupName && paths::sameName(name, QStringLiteral("backup")))
                continue;
            if (fi.isSymLink()) {
                m.logLines.append(QStringLiteral("Skipped link on the medium: ") + fi.filePath());
                continue;
            }
            if (!isPortableFileName(name)) {
                // An entry in m.failed holds back the removal of the legacy folder further down.
                m.failed.append(from + name);
                m.logLines.append(skippedNameLine(from, name));
                continue;
            }
            const QString target = to + name;
            // A file already in the transfer folder wins: it is not overwritten, and it is noted
            // in m.kept, which does not hold back the removal.
            if (files::exists(target)) {
                m.kept.append(target);
                continue;
            }
            const files::CopyResult r = files::copyVerified(from + name, target, false);
            if (r.ok) {
                ++m.copied;
            } else {
                m.failed.append(from + name);
                m.logLines.append(QStringLiteral("Legacy file not copied: ") + r.error);
            }
        }
    };
    bringOver(legacy, current, true);
    bringOver(paths::join(legacy, kBackupFolder), currentBackup, false);

    // The old folder goes only when all its files have a copy: a stick has no recycle bin.
    if (!m.failed.isEmpty()) {
        // The path is appended after arg() has filled in the count, so a percent sign in a folder
        // name is not taken for a placeholder.
        m.logLines.append(QStringLiteral("Legacy folder kept, %1 file(s) not moved: ").arg(m.failed.size()) + legacy);
        return m;
    }
    // Must come after both bringOver calls and the check on m.failed, because the whole legacy
    // tree goes, backup folder included.
    m.removed = DelTree(platform, paths::withoutTrailingSeparator(legacy));
    m.logLines.append((m.removed ? QStringLiteral("Moved legacy folder into the transfer folder: ")
                                 : QStringLiteral("Legacy folder not deleted: "))
                      + legacy);
    return m;
}

QString panelItemPath(const QString &dataFolder, const QString &subfolder, const QString &item)
{
    // An item carrying a path of its own could lead out of the subfolder, so only bare names are
    // joined; otherwise the result is empty.
    if (!paths::isBareFileName(item) || !paths::isConfiguredFolder(dataFolder))
        return {};
    return paths::resolve(paths::join(dataFolder, subfolder) + item);
}

QString explorerFolderFor(const QString &buttonName, const RunState &state, const QString &shownFolder,
                          bool *createFirst)
{
    // Reset on entry so that a value left from an earlier call does not count. The pointer may be
    // null, and only the Info button sets it to true.
    if (createFirst)
        *createFirst = false;
    // Gives an empty path while no data folder is configured, instead of one relative to the
    // current folder.
    const auto inData = [&](const QString &sub) {
        return paths::isConfiguredFolder(state.dataFolder) ? paths::join(state.dataFolder, sub) : QString();
    };
    if (buttonName == QLatin1String("SpeedButton7"))
        return inData(QStringLiteral("Admin\\WorshipLists"));
    if (buttonName == QLatin1String("SpeedButton8"))
        return inData(QStringLiteral("InfoScreens"));
    if (buttonName == QLatin1String("SpeedButton9"))
        return inData(QStringLiteral("Powerpoint"));
    if (buttonName == QLatin1String("SpeedButton13")) {
        if (createFirst)
            *createFirst = true;
        return inData(QStringLiteral("Info"));
    }
    if (buttonName == QLatin1String("SpeedButton4"))
        return inData(QStringLiteral("Media"));
    if (buttonName == QLatin1String("SpeedButton10"))
        return inData(QStringLiteral("Documents"));
    // This button and the next do not depend on the data folder: one follows the preferred medium,
    // the other returns the caller's shownFolder unchanged.
    if (buttonName == QLatin1String("SpeedButton11"))
        return mediumTransferFolder(state);
    if (buttonName == QLatin1String("SpeedButton12"))
        return shownFolder;
    // An unknown button name gives an empty path, the same answer as for a folder that is not
    // configured.
    return {};
}

} // namespace carrivane
