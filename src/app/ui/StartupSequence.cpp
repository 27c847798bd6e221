/*
 * Takes a run from its first log line to a usable window. FormCreate fills the run state from the
 * clock, the platform and the INI, and FormShow builds on that, going through its steps in a fixed
 * order. Initialise settles folders, medium and shared defaults, and runs a second time when the
 * settings had to be asked for. The steps pass their results on through the run state. Dialogs and
 * event processing can let the window close halfway, so the closed and halted flags are tested
 * between steps and end the sequence early.
 */
#include "app/ui/StartupSequence.h"

#include "admin/SettingsSync.h"
#include "admin/SharedDefaults.h"
#include "app/PresentationProgram.h"
#include "app/ScreenMonkey.h"
#include "app/SelfUpdate.h"
#include "app/StartupSettings.h"
#include "app/ui/TForm4.h"
#include "app/ui/TForm8.h"
#include "app/ui/TSplashscreen.h"
#include "core/Calendar.h"
#include "core/EventLog.h"
#include "core/IniFile.h"
#include "core/IniMigration.h"
#include "core/Languages.h"
#include "core/RunState.h"
#include "dropbox/DropboxDiscovery.h"
#include "dropbox/DropboxStatusLines.h"
#include "dropbox/FolderLayouts.h"
#include "platform/Clock.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "settings/ui/TForm2.h"
#include "transfer/Import.h"
#include "transfer/TemporaryFiles.h"
#include "widgets/DialogHost.h"
#include "worship/DefaultBackgrounds.h"

#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include <utility>

namespace carrivane {

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kPcSelectionKey = QStringLiteral("DefaultCheckListboxLDData");
const QString kMediumSelectionKey = QStringLiteral("DefaultCheckListboxTransportMedium");

} // namespace

// The window, the dialog host and the run state are kept as references and must outlive this
// object; the services are kept as a copy of the struct.
StartupSequence::StartupSequence(StartupWindow &window, const Services &services, DialogHost &dialogs, RunState &state,
                                 QObject *parent)
    : QObject(parent), m_window(window), m_services(services), m_host(dialogs), m_state(state)
{
}

// The parts are joined as they stand, so programFolder() has to end in a separator: "C:\App\" and
// "Prog" give "C:\App\Prog.INI".
QString StartupSequence::iniPath() const
{
    return m_services.platform.programFolder() + m_services.platform.programBaseName() + QStringLiteral(".INI");
}

// Has to run before FormShow, whose steps read what is set here, such as dropboxRunning for the
// medium and the import, and ldName for the wait on the presentation program.
void StartupSequence::FormCreate()
{
    RunState &st = m_state;
    Platform &platform = m_services.platform;
    EventLog &log = m_services.log;
    const QDate today = m_services.clock.today();

    st.holidays = holidayTable(today.year());
    log.ensureExists();
    log.WriteLog(QLatin1String(EventLog::kBanner));
    log.WriteLog(QStringLiteral("Program Started, version: ") + platform.programVersion());
    log.WriteLog(QStringLiteral("Local language : ") + platform.localeAbbreviation());

    st.driveList.clear();
    st.handledNames.clear();

    st.startFolder = QDir::currentPath();
    log.WriteLog(QStringLiteral("Work directory: ") + QDir::toNativeSeparators(st.startFolder));
    migrateOldIni(paths::withTrailingSeparator(QDir::toNativeSeparators(st.startFolder)), platform, log);
    // The working directory is put back to the recorded start folder, whatever the migration left
    // it at.
    QDir::setCurrent(st.startFolder);

    st.dropboxRunning = dropboxRunningAtStart(platform);
    if (st.dropboxRunning) {
        log.WriteLog(QStringLiteral("Active Dropbox found."));
    } else {
        m_window.hideDropboxParts();
        log.WriteLog(QStringLiteral("No active Dropbox found."));
    }

    // Comes before the INI is opened below, so a damaged file is out of the way before settings
    // are read. A non-empty result is the name it was kept under, and only then is the user told.
    if (const QString keptAs = setAsideDamagedIni(iniPath(), log); !keptAs.isEmpty())
        m_services.messages.show(MsgKind::Warning, damagedIniMessage(iniPath(), keptAs), MsgButtons::OK);
    IniFile ini(iniPath());
    readIdentitySettings(ini, st, today, log);
    const PresentationProgram ld = detectPresentationProgram(platform);
    st.ldName = ld.name;
    st.ldGeneration = ld.generation;
    log.WriteLog(QStringLiteral("LD Version: ") + QString::number(ld.generation));
    st.ldExecutable = settleExecutable(ini, platform);
    log.WriteLog(QStringLiteral("LD Executable: ") + st.ldExecutable);
}

// Each early return leaves the window without the later steps: no stored choices are clicked, no
// settings are merged and finishStart does not close the splash.
void StartupSequence::FormShow()
{
    // Cleared here because runUpdateProcess may skip the self-update and leave both untouched; a
    // further showing would then report the files of the earlier one.
    m_updatedFiles.clear();
    m_examinedFiles = 0;
    loadLanguage();
    // Only marks the choices for now. They are applied to the panels by the second call, once
    // Initialise has settled the folders.
    applyStoredSelections(false);
    if (!initialiseWithSplash())
        return;
    removeTemporaryFilesOfAKilledRun();
    if (!runUpdateProcess())
        return;
    waitForPresentationProgram();
    if (m_closed)
        return;
    // This second load empties the selection groups again, so chooseStoredMedium and
    // applyStoredSelections(true) have to come after it.
    m_window.switchLanguage(m_state.language);
    askForIdentityIfMissing();
    if (m_halted || m_closed)
        return;
    // Cleared before the choices below act as clicks, so whatever they set off sees a run that is
    // past its start-up.
    m_state.startingUp = false;
    chooseStoredMedium();
    applyStoredSelections(true);
    reportUpdatedFiles();
    logStationAndSystem();
    synchroniseLdSettings();
    finishStart();
}

// A code without a table gets no log line, so the log names a language only when its texts exist.
void StartupSequence::loadLanguage()
{
    m_window.switchLanguage(m_state.language);
    if (languageTable(m_state.language))
        m_services.log.WriteLog(QStringLiteral("Interface language is ") + m_state.language);
}

// The all/week/none choices kept in the INI. A language reload empties the groups; a click
// applies the choice to the panels again.
void StartupSequence::applyStoredSelections(bool click)
{
    // Opened anew at each call: a choice saved in the settings dialog between FormShow's two calls
    // counts in the second.
    const IniFile ini(iniPath());
    const int pc = readChoice(ini, kPcSelectionKey, m_window.pcChoiceCount(), 1);
    const int medium = readChoice(ini, kMediumSelectionKey, m_window.mediumChoiceCount(), 0);
    m_window.setSelections(pc, medium, click);
}

// The window may be closed (or the session end) whenever events run.
bool StartupSequence::initialiseWithSplash()
{
    if (splashShown())
        m_splash->setStatus(QStringLiteral("Initalizing Carrivane...."), 350);
    // Lets the splash paint its new status, but also lets a close request through, hence the test
    // right after it.
    m_services.messages.processEvents();
    if (m_closed)
        return false;
    m_services.log.WriteLog(QStringLiteral("Start initialisation"));
    Initialise();
    // Initialise returns nothing; whether it stopped early is read from the two flags.
    return !m_halted && !m_closed;
}

// Comes after Initialise, because the sweep is handed the run state whose folders were settled
// there.
void StartupSequence::removeTemporaryFilesOfAKilledRun()
{
    for (const QString &line : sweepTemporaryFiles(m_state, m_services.platform, m_services.clock.now()))
        m_services.log.WriteLog(line);
}

bool StartupSequence::runUpdateProcess()
{
    if (splashShown())
        m_splash->setStatus(QStringLiteral("Updating DataFiles...."));
    m_services.messages.processEvents();
    if (m_closed)
        return false;
    m_services.log.WriteLog(QStringLiteral("Start updateprocess: ") + m_state.dataFolder);
    // Skipping the update is no failure: without a defined Dropbox folder the result is still true
    // and FormShow goes on.
    if (m_state.dropboxFolderDefined)
        runSelfUpdate();
    else
        m_services.log.WriteLog(QStringLiteral("No Dropboxfolde defined: No updateprocess"));
    return !m_halted && !m_closed;
}

// A projection PC, or a PC without a member name, confirms its settings at every start.
// Without a Dropbox client the name cannot be entered: it does not hold the PC in the dialog.
void StartupSequence::askForIdentityIfMissing()
{
    // With projectionPC false, an empty name and a running client, the test fails and the dialog
    // opens. With projectionPC true it opens whatever the name is.
    if (!m_state.projectionPC && (!m_state.memberName.isEmpty() || !m_state.dropboxRunning))
        return;
    showSettingsAtStart();
    if (m_closed)
        return;
    // The dialog may have changed folders and medium, so everything derived from them is settled
    // again from the INI.
    Initialise();
    if (m_halted || m_closed)
        return;
    m_window.listMedium();
}

// A language reload empties the group; choosing the medium again lists the medium side
// anew, which also puts back the texts the reload replaced.
void StartupSequence::chooseStoredMedium()
{
    if (m_window.medium() != m_state.preferredMedium)
        m_window.chooseMedium(m_state.preferredMedium);
}

// The log gets one line per file, the user one message for all: files a and b give "Updated files:
// ", then a and b each on a line of its own behind a tab. No message appears when nothing was
// updated.
void StartupSequence::reportUpdatedFiles()
{
    EventLog &log = m_services.log;
    if (!m_updatedFiles.isEmpty()) {
        QString text = QStringLiteral("Updated files: ");
        for (const QString &f : std::as_const(m_updatedFiles)) {
            log.WriteLog(QStringLiteral("Updated files: ") + f);
            text += QStringLiteral("\r\t") + f;
        }
        m_services.messages.show(MsgKind::Information, text, MsgButtons::OK, MsgAnswer::OK);
    }
    // Written in either case; when the self-update was skipped the count is the 0 set at the start
    // of FormShow.
    log.WriteLog(QStringLiteral("Updateprocess: checked ") + QString::number(m_examinedFiles)
                 + QStringLiteral(" files"));
    log.WriteLog(QStringLiteral("Finish update process, "));
}

// Written this late because the member name may only have been entered in askForIdentityIfMissing.
void StartupSequence::logStationAndSystem()
{
    EventLog &log = m_services.log;
    Platform &platform = m_services.platform;
    log.WriteLog(
        (m_state.projectionPC ? QStringLiteral("ChurchPC, Logged in as ") : QStringLiteral("HomePC, Logged in as "))
        + m_state.memberName);
    log.WriteLog(QStringLiteral("Current user login: ") + platform.userName());
    log.WriteLog(QStringLiteral("Computername: ") + platform.computerName());
    log.WriteLog(QStringLiteral("OS: ") + platform.osName());
    log.WriteLog(QStringLiteral("Total memory: ") + QString::number(platform.totalMemory())
                 + QStringLiteral("; Avaialable memory: ") + QString::number(platform.availableMemory()));
}

void StartupSequence::finishStart()
{
    // The settings merge may already have appended its user, so the title can end in that user
    // followed by the member name.
    m_window.appendToTitle(QStringLiteral("  -   ") + m_state.memberName);
    // Closed before the message below, which the splash would otherwise cover.
    closeSplash();

    if (!m_state.dropboxRunning)
        m_services.messages.show(MsgKind::Confirmation,
                                 QStringLiteral("A running instance of Dropbox is not found on this PC.\r"
                                                "For optimal use of Carrivane, please install Dropbox:\r"
                                                "https://www.dropbox.com/"),
                                 MsgButtons::OK, MsgAnswer::OK);
}

// May run twice in one start, so its steps must bear repeating. Where it returns early, m_halted
// or m_closed has been set, and that is how the callers learn of it.
void StartupSequence::Initialise()
{
    if (!readFolders())
        return;
    // Nothing below may address the shared folder without a Dropbox folder: an empty one
    // would put it at the root of the file system.
    const bool haveDropboxFolder = paths::isConfiguredFolder(m_state.dropboxFolder);
    // Put together even when there is no Dropbox folder; each use further down is guarded by
    // haveDropboxFolder.
    const QString defaultsPath = paths::join(m_state.dropboxFolder, QStringLiteral("Carrivane\\CarrivaneDefaults.ini"));
    // Only a missing file is created. One that exists is left as it is, even if it later proves
    // unreadable.
    if (m_state.dropboxRunning && haveDropboxFolder && !files::isFile(defaultsPath)) {
        if (!ensureSharedDefaults(defaultsPath))
            return;
    }
    readPreferredMedium(defaultsPath, haveDropboxFolder);
    settleDataStructure();
    if (m_closed)
        return;
    checkDropboxStatus();
    // Has to precede createServiceDateFolders, which asks the window for the medium.
    m_window.setMedium(m_state.preferredMedium);
    if (!settleDataFolder())
        return;
    m_window.listDrives();
    createServiceDateFolders();

    // Wherever the listing put the medium panel and its selection group.
    m_window.fitMediumPanel();

    showImportWhenMembersExist(haveDropboxFolder);
    m_services.log.WriteLog(QStringLiteral("Installed ScreenMonkeyVersion: ") + m_state.screenMonkeyVersion);
    checkScreenMonkey(haveDropboxFolder ? defaultsPath : QString());
}

bool StartupSequence::readFolders()
{
    IniFile ini(iniPath());
    readConfiguredFolders(ini, m_state, m_services.log);
    m_state.dropboxFolderDefined = dropboxFolderDefined(m_state.dropboxFolder);
    // Searched for only when a client runs and the INI holds no usable folder. What is found is
    // saved for the next start; if saving fails, this run still uses it and the log tells why.
    if (m_state.dropboxRunning && !paths::isConfiguredFolder(m_state.dropboxFolder)) {
        const QString found = discoverDropboxFolder(m_services.platform);
        if (!found.isEmpty()) {
            m_state.dropboxFolder = found;
            if (!ini.writeString(kSettings, QStringLiteral("Dropboxfolder"), found))
                m_services.log.WriteLog(QStringLiteral("Settings not saved: ") + ini.lastError());
        }
    }
    return true;
}

// False when the run ends here.
bool StartupSequence::ensureSharedDefaults(const QString &path)
{
    // The result is left aside on purpose: a file that was refused or could not be written does
    // not end the run, only a halt does.
    createSharedDefaultsFile(path);
    return !m_halted;
}

void StartupSequence::readPreferredMedium(const QString &defaultsPath, bool haveDropboxFolder)
{
    const IniFile ini(iniPath());
    if (m_state.dropboxRunning) {
        // The reader returns the problem as text, and an empty text means there is nothing to
        // report.
        if (haveDropboxFolder)
            reportUnreadableSharedDefaults(defaultsPath, readSharedDefaults(defaultsPath, m_state));
        m_state.preferredMedium = readChoice(ini, QStringLiteral("preferredMedia"), 2, 0);
        // The new worship list reads them again at each showing; a broken shared document
        // is told now, before anyone builds a list on it.
        if (const DefaultBackgrounds b = readDefaultBackgrounds(m_state); !b.problem.isEmpty()) {
            m_services.log.WriteLog(b.logLine);
            m_services.messages.show(MsgKind::Warning, b.problem, MsgButtons::OK, MsgAnswer::OK);
        }
    } else {
        // Without a client the medium is the removable drive, whatever the INI says, because
        // hideDropboxParts took the choice away.
        m_state.preferredMedium = 0;
    }
    m_state.mediumName = m_state.preferredMedium == 1 ? QStringLiteral("Dropbox") : QStringLiteral("USB");
}

// Told once a run (this or the refused pass phrase): Initialise may run twice.
void StartupSequence::reportUnreadableSharedDefaults(const QString &path, const QString &problem)
{
    if (problem.isEmpty() || m_sharedDefaultsReported)
        return;
    m_sharedDefaultsReported = true;
    m_services.log.WriteLog(QStringLiteral("Shared defaults not read, the team's defaults are not used: ") + problem);
    hideSplashForDialog();
    m_services.messages.show(MsgKind::Warning, sharedDefaultsUnreadableMessage(m_state.language, path), MsgButtons::OK,
                             MsgAnswer::OK);
}

// The dialog asks for the location once per start: the second Initialise follows a show.
void StartupSequence::settleDataStructure()
{
    const IniFile ini(iniPath());
    if (!m_state.dropboxRunning || !settleDataStructureLocation(ini, m_state))
        return;
    const QString standIn = m_state.dataStructureLocation;
    if (!m_settingsShownAtStart) {
        // Found before the dialog shows it: an empty data-folder field would end the run at Cancel.
        if (!paths::isConfiguredFolder(m_state.dataFolder))
            m_state.dataFolder = discoverDataFolder(m_services.platform);
        showSettingsAtStart();
    }
    // What stands in for the location only starts the dialog's field: the run never takes
    // it for the team's data structure, nor writes it back at the close.
    if (m_state.dataStructureLocation == standIn)
        m_state.dataStructureLocation.clear();
}

void StartupSequence::showSettingsAtStart()
{
    // Set before the dialog opens, and even when there is none, so settleDataStructure does not
    // ask again in the second Initialise. askForIdentityIfMissing does not look at it and can show
    // the dialog once more.
    m_settingsShownAtStart = true;
    if (!m_dialogs.settings)
        return;
    hideSplashForDialog();
    // Events run while the dialog is open, so the window may be closed on return; the callers test
    // m_closed afterwards.
    m_host.showModal(m_dialogs.settings);
}

void StartupSequence::checkDropboxStatus()
{
    EventLog &log = m_services.log;
    if (!m_state.internet) {
        log.WriteLog(QStringLiteral("Skipped Dropbox status Check"));
        return;
    }
    // The status is worked out only for a visible splash. If an earlier dialog hid it, the labels
    // and the detailed log lines are both left out.
    if (splashShown()) {
        const DropboxStatusLines lines = splashDropboxStatusLines(m_services.platform, m_state.dropboxFolder,
                                                                  m_state.texts.serviceDatesFolder,
                                                                  m_state.dropboxRunning);
        m_splash->setDropboxLines(lines.transferLabel, lines.datesLabel);
        for (const QString &l : lines.logLines)
            log.WriteLog(l);
    }
    log.WriteLog(QStringLiteral("Finished Check Dropbox status"));
}

// False when the run ends here: without the presentation program there is nothing to do.
bool StartupSequence::settleDataFolder()
{
    RunState &st = m_state;
    EventLog &log = m_services.log;
    if (!paths::isConfiguredFolder(st.dataFolder))
        st.dataFolder = discoverDataFolder(m_services.platform);
    {
        // Written only when it changed: a write forces the disk, and the window waits for it.
        IniFile w(iniPath());
        // The key is looked for first because a missing key and an empty value may read alike:
        // with an empty dataFolder the comparison alone could find no difference and the key would
        // not be written.
        if (!w.sectionKeys(kSettings).contains(QStringLiteral("DataDir"), Qt::CaseInsensitive)
            || w.readString(kSettings, QStringLiteral("DataDir")) != st.dataFolder) {
            if (!w.writeString(kSettings, QStringLiteral("DataDir"), st.dataFolder))
                log.WriteLog(QStringLiteral("Settings not saved: ") + w.lastError());
        }
    }
    // Reached with an empty folder only if neither the INI nor the discovery gave one.
    if (st.dataFolder.isEmpty()) {
        hideSplashForDialog();
        m_services.messages.show(MsgKind::Plain, st.texts.noPresentationProgram, MsgButtons::OK, MsgAnswer::OK);
        log.WriteLog(QStringLiteral("LD working folder not found. Program halted"));
        // Exit code 1 marks this end as a failure; the halts after a self-update and after a new
        // defaults file pass 0.
        halt(1);
        return false;
    }
    log.WriteLog(QStringLiteral("LD working folder: ") + st.dataFolder);
    const QString utils = paths::join(st.dataFolder, QStringLiteral("utils"));
    // A failure is only logged, since the data folder itself was found and the run can go on.
    if (!files::makePath(utils))
        log.WriteLog(QStringLiteral("Could not create folder: ") + utils);
    return true;
}

void StartupSequence::createServiceDateFolders()
{
    // Dated folders are made for Dropbox (1) only; with the removable drive (0) nothing is
    // created.
    if (m_window.medium() != 1)
        return;
    EventLog &log = m_services.log;
    log.WriteLog(QStringLiteral("Create dropboxfolders"));
    if (m_state.dropboxFolderDefined) {
        CreateDropboxfolders(m_state.dropboxFolder, m_state.texts, m_state.holidays, m_services.clock.today(),
                             m_services.platform, log);
        log.WriteLog(QStringLiteral("Return from create dropboxfolders"));
    } else {
        log.WriteLog(QStringLiteral("No Dropboxroot is defined: no foldercreation"));
    }
}

// Importing needs at least two other members to choose from.
void StartupSequence::showImportWhenMembersExist(bool haveDropboxFolder)
{
    // Leaves the import as hideDropboxParts set it in FormCreate.
    if (!m_state.dropboxRunning)
        return;
    // Without a folder the members are not looked up and the count is 0. One other member gives 1
    // >= 2, so the import stays hidden; two show it.
    const int others = haveDropboxFolder ? int(MemberImport::otherMemberNames(m_state).size()) : 0;
    m_window.showImport(others >= 2);
}

// Without a registry ScreenMonkey cannot be installed here: asking for it would be noise.
void StartupSequence::checkScreenMonkey(const QString &defaultsPath)
{
    if (!m_services.platform.hasRegistry()
        || !screenMonkeyNeedsUpdate(m_state.screenMonkeyVersion, m_state.smCurrentVersion))
        return;
    if (m_dialogs.screenMonkey) {
        hideSplashForDialog();
        // Initialise passes an empty path when there is no Dropbox folder. The dialog is then
        // still shown, but accepting it opens no download.
        if (m_host.showModal(m_dialogs.screenMonkey) == QDialog::Accepted && !defaultsPath.isEmpty())
            openScreenMonkeyDownload(m_services.platform, defaultsPath, m_services.log);
    }
    // Logged whether the dialog was accepted, declined or not there at all.
    m_services.log.WriteLog(QStringLiteral("Needs ScreenMonkey to install or upgrade to version: ")
                            + m_state.smCurrentVersion);
}

// True only when the file was written. The caller looks at m_halted instead, so false means the
// run goes on without shared defaults.
bool StartupSequence::createSharedDefaultsFile(const QString &path)
{
    const QString folder = paths::folderPartOf(path);
    const IniFile local(iniPath());
    // The file would keep the pass phrase in a form nobody can type: the dialog stays shut.
    if (!passPhraseFitsTheFile(initialPassPhrase(local))) {
        // exchange sets the flag and hands back its old value: the first time that is false and
        // the user is told, the second time it is true and the method leaves quietly.
        if (std::exchange(m_sharedDefaultsReported, true))
            return false;
        m_services.log.WriteLog(
            QStringLiteral("Shared defaults file not written, the initial pass phrase would not read back from it: ")
            + path);
        hideSplashForDialog();
        m_services.messages.show(MsgKind::Warning, passPhraseRefusedMessage(m_state.language), MsgButtons::OK,
                                 MsgAnswer::OK);
        return false;
    }
    // If the folder cannot be made, the write below is still tried and its own failure decides the
    // result.
    if (!files::isDir(folder) && !files::makePath(folder))
        m_services.log.WriteLog(QStringLiteral("Could not create folder: ") + folder);
    if (!writeSharedDefaults(path, sharedDefaultsLines(local))) {
        m_services.log.WriteLog(QStringLiteral("Could not write ") + path);
        return false;
    }
    // Opened before the message, so the user has the file at hand when asked to fill it in.
    m_services.platform.shellOpen(path);
    hideSplashForDialog();
    const MsgAnswer answer = m_services.messages.show(
        MsgKind::Warning,
        QStringLiteral("Please read the INI file and create the entries now or do it later \r Restart this program"),
        MsgButtons::OK, MsgAnswer::OK);
    // The run ends here because the entries are read at the start: only a restarted program picks
    // up what the user fills in.
    if (answer == MsgAnswer::OK)
        halt(0);
    return true;
}

void StartupSequence::runSelfUpdate()
{
    SelfUpdate update(m_services, m_state, iniPath());
    // Tests the splash at every call, because a question asked during the update hides it through
    // beforeQuestion.
    update.showProgress = [this](const QString &text) {
        if (splashShown())
            m_splash->setStatus(text);
    };
    update.beforeQuestion = [this] { hideSplashForDialog(); };
    const bool goOn = update.Update(m_state.dataFolder, m_state.dataStructureLocation);
    // Copied before the halt test, since the update object ends with this method and
    // reportUpdatedFiles runs later.
    m_updatedFiles = update.updatedFiles();
    m_examinedFiles = update.examinedFiles();
    if (!goOn)
        halt(0);
}

// The merge itself knows nothing of the windows; it reports through these hooks, which work on the
// splash and the title. They capture this object, so it must exist for as long as the merge can
// call them.
void StartupSequence::synchroniseLdSettings()
{
    SettingsSyncHooks hooks;
    hooks.status = [this](const QString &text) {
        if (splashShown())
            m_splash->setStatus(text, 350);
    };
    hooks.beforeMessage = [this] { hideSplashForDialog(); };
    hooks.done = [this](const QString &user) {
        m_window.appendToTitle(QStringLiteral("  -  ") + user);
        if (splashShown()) {
            m_splash->Label1->setText(user);
            // Both labels get a width of 125 for their new text and keep their height.
            m_splash->Label1->resize(125, m_splash->Label1->height());
            m_splash->Label2->setText(m_state.memberName);
            m_splash->Label2->resize(125, m_splash->Label2->height());
        }
    };
    // The splash shows the settings' user a moment before it closes.
    hooks.pause = [this] {
        // A nested event loop instead of a sleep keeps the splash painted. The timer is tied to
        // the loop object, so it cannot fire into a loop that is gone.
        QEventLoop pause;
        QTimer::singleShot(settingsPauseMs, &pause, &QEventLoop::quit);
        pause.exec();
    };
    UpdateDefaultLDSetttings(m_state, m_services, hooks);
}

void StartupSequence::waitForPresentationProgram()
{
    Platform &platform = m_services.platform;
    const QString image = m_state.ldName + QStringLiteral(".exe");
    // The usual case: nothing runs, so no dialog flashes up and the splash stays.
    if (!platform.isExeRunning(image))
        return;
    TForm4 *dialog = m_dialogs.closeLdFirst;
    if (dialog) {
        hideSplashForDialog();
        // Shown without blocking, so the loop below can keep asking. Without a dialog the wait is
        // the same, only silent.
        dialog->show();
    }
    // Ask a few times per second; the event loop sleeps in between, the windows stay usable.
    while (!m_closed && platform.isExeRunning(image)) {
        m_services.messages.processEvents();
        QEventLoop pause;
        QTimer::singleShot(presentationPollMs, &pause, &QEventLoop::quit);
        pause.exec();
    }
    // The user may have closed the dialog by hand; that does not end the wait, only the program's
    // end or the closing of the window does.
    if (dialog && dialog->isVisible())
        dialog->close();
}

// False both after hideSplashForDialog and after closeSplash, so status texts sent later simply go
// nowhere.
bool StartupSequence::splashShown() const { return m_splash && m_splash->isVisible(); }

// The splash stays on top of every window; a question asked behind it would look like a hang.
void StartupSequence::hideSplashForDialog()
{
    if (splashShown())
        m_splash->hide();
}

// deleteLater leaves the deletion to the event loop, so calls still under way in the splash can
// finish. The pointer is cleared at once, which makes a second call harmless.
void StartupSequence::closeSplash()
{
    if (!m_splash)
        return;
    m_splash->close();
    m_splash->deleteLater();
    m_splash = nullptr;
}

// The flag is set first, so code run from within the host's halt already sees it. The steps still
// have to return by themselves, which is why they test m_halted on the way back.
void StartupSequence::halt(int exitCode)
{
    m_halted = true;
    m_host.halt(exitCode);
}

} // namespace carrivane
