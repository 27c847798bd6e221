#pragma once

#include "app/ui/Dialogs.h"
#include "core/Services.h"

#include <QObject>

class QAction;
class QMainWindow;
class QWidget;

namespace carrivane {

class CheckListBox;
class DialogHost;
class LanguageRelabelling;
class MediumController;
class RadioGroup;
class TSplashscreen;
class TTILed;
struct RunState;

// The controls the start-up and the close set up or read.
struct StartupControls {
    QMainWindow *window;
    RadioGroup *pcSelection;      // RadioGroup1
    RadioGroup *mediumSelection;  // RadioGroup2
    RadioGroup *medium;           // RadioGroup3
    TTILed *memberLed, *shownLed; // TILed1, TILed2
    QWidget *newWorshipList;      // StartNewWSL
    QWidget *importButton;        // ImportFromOtherUser
    QAction *importAction;        // Importfromteammember1
    CheckListBox *mediumBox;      // CheckListBox2
    QWidget *worshipTemplate;     // Memo1
};

// The start of a run: settings, folders, language, the self-update, and the waits and
// questions before the window is used.
class StartupController : public QObject {
    Q_OBJECT
public:
    StartupController(const StartupControls &controls, const Services &services, DialogHost &dialogs, RunState &state,
                      MediumController &medium, LanguageRelabelling &languages, QObject *parent = nullptr);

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

    StartupControls m_c;
    Services m_services;
    DialogHost &m_host;
    RunState &m_state;
    MediumController &m_medium;
    LanguageRelabelling &m_languages;
    Dialogs m_dialogs;
    TSplashscreen *m_splash = nullptr;
    bool m_closed = false;
    bool m_halted = false;
    bool m_settingsShownAtStart = false;
    bool m_sharedDefaultsReported = false;
};

} // namespace carrivane
