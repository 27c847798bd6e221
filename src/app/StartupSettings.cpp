/*
 * Moves settings between the INI files and the run state: the readers fill RunState at the start,
 * and the close steps write part of it back and pick where copies of the log and INI go.
 * readConfiguredFolders has to run before settleDataStructureLocation, which builds its standard
 * path from the Dropbox folder held in the state. An empty folder string in the state stands for
 * no usable folder, and later steps test for it.
 */
#include "app/StartupSettings.h"

#include "core/EventLog.h"
#include "core/IniFile.h"
#include "core/RunState.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"

namespace carrivane {

namespace {

const QString kSettings = QStringLiteral("Settings");

// Gives the form the state holds: trimmed and ending in a separator, or empty when the value is
// unusable.
QString configuredFolder(const QString &raw)
{
    return paths::isConfiguredFolder(raw) ? paths::withTrailingSeparator(raw.trimmed()) : QString();
}

} // namespace

// The bound itself is excluded: with today the 10th it is the 7th, so the 8th passes and the 7th
// does not. A date after today passes as well.
bool isCleanupRecent(const QDate &lastCleanup, const QDate &today) { return lastCleanup > today.addDays(-3); }

void readIdentitySettings(const IniFile &ini, RunState &state, const QDate &today, EventLog &log)
{
    state.memberName = ini.readString(kSettings, QStringLiteral("ID"));
    state.projectionPC = ini.readBool(kSettings, QStringLiteral("LDPC"), true);
    state.language = ini.readString(kSettings, QStringLiteral("Taal"), QStringLiteral("UK"));

    state.internet = ini.readBool(kSettings, QStringLiteral("Internet"), true);
    log.WriteLog(state.internet ? QStringLiteral("Flag Internet connected is set")
                                : QStringLiteral("Flag Internet connected is not set"));

    state.extendedFeatures = ini.readBool(kSettings, QStringLiteral("ExtendedFeatures"), false);
    log.WriteLog(state.extendedFeatures ? QStringLiteral("Extended Features are active")
                                        : QStringLiteral("Extended Features are not active"));

    // A missing date counts as ten days ago, before the three-day bound, so a first run is not
    // taken for recently cleaned.
    const QDate done = ini.readDate(kSettings, QStringLiteral("CleanLDDirsDone"), today.addDays(-10));
    state.cleanupRecent = isCleanupRecent(done, today);
}

void readConfiguredFolders(const IniFile &ini, RunState &state, EventLog &log)
{
    const QString dataDir = ini.readString(kSettings, QStringLiteral("DataDir"));
    log.WriteLog(QStringLiteral("Reading  LDfolder location:  ") + dataDir);
    state.dataFolder = configuredFolder(dataDir);

    const QString dropbox = ini.readString(kSettings, QStringLiteral("Dropboxfolder"));
    state.dropboxFolder = configuredFolder(dropbox);
    log.WriteLog(QStringLiteral("Reading dropboxfolder location: ") + paths::withTrailingSeparator(dropbox));
    // The length includes the trailing separator: "D:\" has 3 characters and does not count as
    // defined, "D:\a\" has 5 and does.
    state.dropboxFolderDefined = state.dropboxFolder.size() >= 5;
}

// The fields are assigned whatever the file's status, so a failed read replaces earlier values
// too; the returned text is what tells the caller.
QString readSharedDefaults(const QString &sharedDefaultsPath, RunState &state)
{
    const IniFile defaults(sharedDefaultsPath);
    state.smCurrentVersion = defaults.readString(kSettings, QStringLiteral("SMCurrentversion"));
    state.defaultTemplate = defaults.readString(kSettings, QStringLiteral("DefaultTemplate"));
    state.defaultInfoscreenSongList = defaults.readString(kSettings, QStringLiteral("DefaultInfoscreenSongList"));
    state.defaultInfoscreenReading = defaults.readString(kSettings, QStringLiteral("DefaultInfoscreenReading"));
    state.defaultWorshipFile = defaults.readString(kSettings, QStringLiteral("DefaultWorshipFile"));
    state.defaultLDSettingsToBeSynchronised =
        defaults.readString(kSettings, QStringLiteral("DefaultLDSettingsToBeSynchronised"),
                            QStringLiteral("DefaultLumidraSettingsToBeSynchronised.xml"));
    const bool unread = defaults.status() == IniFile::Status::Unreadable
                        || defaults.status() == IniFile::Status::NotText;
    return unread ? defaults.problem() : QString();
}

// Tries three places in turn: the configured folder, the standard one if it exists on disk, then
// the Dropbox folder. Without a Dropbox folder that last step leaves the location empty and still
// returns true.
bool settleDataStructureLocation(const IniFile &ini, RunState &state)
{
    // Without a Dropbox folder there is no standard place (joining it to nothing would
    // point at the root of the file system).
    const QString standard = paths::isConfiguredFolder(state.dropboxFolder)
                                 ? paths::join(state.dropboxFolder, QStringLiteral("Lumidra databases etc\\"))
                                 : QString();
    // A missing key yields the standard path here, which the next test accepts without looking
    // whether it exists. The directory check further down matters when a stored value is unusable.
    const QString configured = ini.readString(kSettings, QStringLiteral("LDDataStructureLocation"), standard);
    if (paths::isConfiguredFolder(configured)) {
        state.dataStructureLocation = paths::withTrailingSeparator(configured.trimmed());
        return false;
    }
    if (files::isDir(standard)) {
        state.dataStructureLocation = standard;
        return false;
    }
    state.dataStructureLocation = state.dropboxFolder;
    return true;
}

bool writeCloseSettings(IniFile &ini, const RunState &state, int ldDataSelection, int mediumSelection,
                        const QString &version, const QDate &today)
{
    ini.beginBatch();
    ini.writeString(kSettings, QStringLiteral("Taal"), state.language);
    ini.writeInteger(kSettings, QStringLiteral("preferredMedia"), state.preferredMedium);
    ini.writeBool(kSettings, QStringLiteral("ExtendedFeatures"), state.extendedFeatures);
    // With the flag off the key is left alone, so the date already in the INI stays for the next
    // start.
    if (state.cleanupRecent)
        ini.writeDate(kSettings, QStringLiteral("CleanLDDirsDone"), today);
    ini.writeInteger(kSettings, QStringLiteral("DefaultCheckListboxLDData"), ldDataSelection);
    ini.writeInteger(kSettings, QStringLiteral("DefaultCheckListboxTransportMedium"), mediumSelection);
    // Only settled while Dropbox runs; writing an empty one would wipe the stored location
    // on every start without Dropbox.
    if (paths::isConfiguredFolder(state.dataStructureLocation))
        ini.writeString(kSettings, QStringLiteral("LDDataStructureLocation"),
                        paths::withTrailingSeparator(state.dataStructureLocation));
    ini.writeString(kSettings, QStringLiteral("Version"), version);
    ini.writeBool(kSettings, QStringLiteral("Internet"), state.internet);
    return ini.commitBatch();
}

int readChoice(const IniFile &ini, const QString &key, int count, int def)
{
    // With a count of 3 the values 0, 1 and 2 pass, while 3 and -1 give `def`. `def` itself is not
    // checked against the count.
    const int value = ini.readInteger(QStringLiteral("Settings"), key, def);
    return value >= 0 && value < count ? value : def;
}

QString closeCopyFolder(const RunState &state)
{
    // Without a Dropbox folder there is no shared folder; never invent one.
    if (!paths::isConfiguredFolder(state.dropboxFolder) || !files::isDir(state.dropboxFolder))
        return {};
    if (state.projectionPC)
        return paths::join(state.sharedFolder(), QStringLiteral("LumidraPC\\"));
    // The member name names a folder inside the shared folder and nothing else.
    if (!paths::isBareFileName(state.memberName))
        return {};
    return paths::join(state.sharedFolder(), state.memberName + u'\\');
}

bool copyLogAndIni(const RunState &state, const QString &folder, const QString &logPath, const QString &iniPath)
{
    // The steps do not depend on each other's result: a log that cannot be copied does not keep
    // the INI from being copied. The folder comes first because on the projection PC it is the
    // copy target itself.
    const bool made = files::makePath(paths::join(state.sharedFolder(), QStringLiteral("LumidraPC")));
    const bool log = files::copyVerified(logPath, paths::join(folder, QStringLiteral("Carrivane.log"))).ok;
    const bool ini = files::copyVerified(iniPath, paths::join(folder, QStringLiteral("Carrivane.ini"))).ok;
    return made && log && ini;
}

} // namespace carrivane
