#pragma once

#include "app/ui/Dialogs.h"
#include "core/Services.h"

#include <QObject>
#include <QStringList>

namespace carrivane {

class DialogHost;
class TSplashscreen;
struct RunState;

// What the start-up does to the main window.
class StartupWindow {
public:
    virtual ~StartupWindow() = default;

    // No Dropbox client runs: the medium choice (left on the removable drive), the LEDs,
    // the new worship list and the import are not offered.
    virtual void hideDropboxParts() = 0;
    // How many all/week/none choices the PC side and the medium side offer.
    virtual int pcChoiceCount() const = 0;
    virtual int mediumChoiceCount() const = 0;
    // The stored all/week/none choices; `click` applies them to the panels as well.
    virtual void setSelections(int pc, int medium, bool click) = 0;
    // Loads a language into every window ("NL", "UK", "DE").
    virtual void switchLanguage(const QString &code) = 0;
    // The medium chosen (0 removable drive, 1 Dropbox); set it without listing it; choose
    // it as a click does; list the chosen one anew.
    virtual int medium() const = 0;
    virtual void setMedium(int medium) = 0;
    virtual void chooseMedium(int medium) = 0;
    virtual void listMedium() = 0;
    // Lists the drives and both sides' panels.
    virtual void listDrives() = 0;
    // The medium panel reaches down to its selection group.
    virtual void fitMediumPanel() = 0;
    // The import from another member is offered or not.
    virtual void showImport(bool shown) = 0;
    virtual void appendToTitle(const QString &text) = 0;
};

// The start of a run: settings, folders, language, the self-update, and the waits and
// questions before the window is used.
class StartupSequence : public QObject {
    Q_OBJECT
public:
    StartupSequence(StartupWindow &window, const Services &services, DialogHost &dialogs, RunState &state,
                    QObject *parent = nullptr);

    void setDialogs(const Dialogs &d) { m_dialogs = d; }
    const Dialogs &dialogs() const { return m_dialogs; }
    void setSplash(TSplashscreen *s) { m_splash = s; }
    // The INI beside the program.
    QString iniPath() const;

    void FormCreate();
    void FormShow();
    void Initialise();

    // The window is closing: nothing more of the start-up runs.
    void markClosed() { m_closed = true; }
    bool closed() const { return m_closed; }
    bool halted() const { return m_halted; }

    // How often the wait for the presentation program asks whether it still runs.
    int presentationPollMs = 250;
    // How long the splash shows the result of the settings merge.
    int settingsPauseMs = 2000;

private:
    // FormShow's steps
    void loadLanguage();
    void applyStoredSelections(bool click);
    bool initialiseWithSplash();
    void removeTemporaryFilesOfAKilledRun();
    bool runUpdateProcess();
    void askForIdentityIfMissing();
    void showSettingsAtStart();
    void chooseStoredMedium();
    void reportUpdatedFiles();
    void logStationAndSystem();
    void finishStart();
    // Initialise's steps
    bool readFolders();
    bool ensureSharedDefaults(const QString &path);
    void readPreferredMedium(const QString &defaultsPath, bool haveDropboxFolder);
    void reportUnreadableSharedDefaults(const QString &path, const QString &problem);
    void settleDataStructure();
    void checkDropboxStatus();
    bool settleDataFolder();
    void createServiceDateFolders();
    void showImportWhenMembersExist(bool haveDropboxFolder);
    void checkScreenMonkey(const QString &defaultsPath);

    bool createSharedDefaultsFile(const QString &path);
    void waitForPresentationProgram();
    void runSelfUpdate();
    void synchroniseLdSettings();
    bool splashShown() const;
    void hideSplashForDialog();
    void closeSplash();
    void halt(int exitCode);

    StartupWindow &m_window;
    Services m_services;
    DialogHost &m_host;
    RunState &m_state;
    Dialogs m_dialogs;
    TSplashscreen *m_splash = nullptr;
    bool m_closed = false;
    bool m_halted = false;
    bool m_settingsShownAtStart = false;
    bool m_sharedDefaultsReported = false;
    // What the self-update of this start did.
    QStringList m_updatedFiles;
    int m_examinedFiles = 0;
};

} // namespace carrivane
