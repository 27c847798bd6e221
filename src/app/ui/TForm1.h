#pragma once

#include "app/RunState.h"
#include "dropbox/DropboxStatusPoller.h"
#include "panels/ServiceDateBrowser.h"

#include <QMainWindow>

#include <array>
#include <functional>

class QDialog;

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QFrame;

namespace carrivane {

class CheckListBox;
class Clock;
class EventLog;
class MessageService;
class Platform;
class RadioGroup;
class TTILed;

class TAboutBox;
class TForm2;
class TForm3;
class TForm4;
class TForm7;
class TForm8;
class TForm9;
class TPasswordDlg;
class TAdministratorSettings;
class TSplashscreen;

// The services every window is handed: nothing reaches the system except through these.
struct Services {
    Platform &platform;
    MessageService &messages;
    Clock &clock;
    EventLog &log;
};

// The dialogs that live for the whole run, created at start in this order.
struct Dialogs {
    TAboutBox *about = nullptr;
    TForm2 *settings = nullptr;
    TForm4 *closeLdFirst = nullptr;
    TForm3 *newWorshipList = nullptr;
    TPasswordDlg *password = nullptr;
    TAdministratorSettings *administrator = nullptr;
    TForm7 *importMember = nullptr;
    TForm8 *screenMonkey = nullptr;
    TForm9 *form9 = nullptr;
};

// The main window. Its handlers keep the names the team knows them by; each area of the
// program implements its own handlers in its own file (app/ui/TForm1.cpp: start-up and
// close; panels/ui: medium and file panels, service-date browser; dropbox/ui: status
// LEDs; transfer/ui: store, load, cleanup, restore).
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    TForm1(Services services, QWidget *parent = nullptr);
    ~TForm1() override;

    void setDialogs(const Dialogs &d) { m_dialogs = d; }
    void setSplash(TSplashscreen *s) { m_splash = s; }
    RunState &state() { return m_state; }
    const Services &services() const { return m_services; }
    // The INI beside the program.
    QString iniPath() const;

    // Shows a dialog modally and returns its result; tests replace it to answer without a screen.
    std::function<int(QDialog *)> showModal;

    // --- controls (objectName = member name) ---
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10, *Label11;
    CheckListBox *WorshipChecklistbox, *InfoScreensCheckListBox, *PowerpointCheckListBox, *InfoCheckListBox,
        *MediaCheckListBox, *ExportCheckListBox, *CheckListBox2;
    std::array<QRadioButton *, 12> driveButtons{}; // RadioButton1 .. RadioButton12
    RadioGroup *RadioGroup1, *RadioGroup2, *RadioGroup3;
    QPushButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *RestoreBackup, *StartNewWSL, *OpenDoc1,
        *SpeedButton5, *SpeedButton6;
    QPushButton *SpeedButton4, *SpeedButton7, *SpeedButton8, *SpeedButton9, *SpeedButton10, *SpeedButton11,
        *SpeedButton12, *SpeedButton13; // Explorer buttons
    QPushButton *DelLDDirs, *ImportFromOtherUser, *BitBtn1;
    QListWidget *ZondagListbox;
    QProgressBar *ProgressBar1, *ProgressBar2;
    TTILed *TILed1, *TILed2;
    QFrame *Panel4, *Panel5;
    QPlainTextEdit *Memo1, *Memo2, *Liturgielijst, *MemoDefaultsINIText;
    QMenu *MainMenu1;
    QAction *Options1, *Importfromteammember1, *CleanupLDdirs1, *About2;
    QTimer *Timer1, *NewWSLTimer, *CheckropboxSatusTimer, *CloseLDTimer;

public Q_SLOTS:
    // start-up and close (app)
    void FormCreate();
    void FormShow();
    void Initialise();
    void FormClose();
    void About2Click();
    void NewWSLTimerTimer();
    void CloseLDTimerTimer();

    // languages (app)
    void TaalSelect(const QString &code);
    void LoadNLtekst();
    void LoadUKtekst();
    void LoadDetekst();

    // Dropbox status LEDs (dropbox)
    void CheckDropboxSatusTimerTimer();

    // medium selection (panels)
    void DriveList();
    void RadioGroup3Click();
    void USBDriveList();
    void DropboxDriveList();
    void RadioButton1Click();
    void Timer1Timer();
    void SpeedButton3Click();
    void Options1Click();

    // file panels (panels)
    void RefreshFileInfo();
    void RefreshLocalFileInfo();
    void RefreshUSBFileInfo();
    void RefreshDropBoxFileInfo();
    void RadioGroup1Click();
    void RadioGroup2Click();
    void PowerpointCheckListBoxMouseDown(int row);
    void MediaCheckListBoxMouseDown(int row);
    void InfoCheckListBoxMouseDown(int row);
    void ExplorerButtonClick(); // SpeedButton4, 7..13

    // service-date browser (panels)
    void ZoekZondag(int offset, const QString &date);
    void ZondagListboxClick();
    void SpeedButton5Click();
    void SpeedButton6Click();

    // transfers (transfer)
    void SpeedButton1Click();
    void SpeedButton2Click();
    void DelLDDirsClick();
    void CleanupLDdirs1Click();
    bool AskCleanupBeforeLoad();
    void RestoreBackupClick();
    void ImportFromOtherUserClick();
    void Importfromteammember1Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void connectHandlers();

    Services m_services;
    Dialogs m_dialogs;
    TSplashscreen *m_splash = nullptr;
    RunState m_state;
    bool m_closed = false;

    // --- per-area state: each area adds its own members in its own block ---
    // app
public:
    // Fixed layout of the client area (see docs/main-window-layout.md).
    static constexpr int kClientWidth = 809;
    static constexpr int kClientHeight = 694;
    static constexpr int kMediumPanelTop = 97;
    static constexpr int kMediumPanelHeightUsb = 520;     // ends above RadioGroup2 at 625
    static constexpr int kMediumPanelHeightDropbox = 310; // ends above RadioGroup2 at 415
    // Ends the process at once, without the closing steps; tests replace it.
    std::function<void(int exitCode)> haltProcess;
    bool halted() const { return m_halted; }
    // How often the wait for the presentation program asks whether it still runs.
    int presentationPollMs = 250;

private:
    void applyLanguage(const struct LanguageTable &table);
    QWidget *languageWindow(const QString &name) const;
    bool splashShown() const;
    void hideSplashForDialog();
    void closeSplash();
    void halt(int exitCode);
    void createSharedDefaultsFile(const QString &path);
    void waitForPresentationProgram();
    void runSelfUpdate();
    void synchroniseLdSettings();
    bool m_halted = false;
    // dropbox
    DropboxStatusPoller *m_dropboxLeds = nullptr; // status timer: asks off the window thread
    void showDropboxLeds(const DropboxLedsUpdate &update);
    // panels
    QString m_currentDateFolder;   // service-date browser: date folder on show
    QString m_shownFolder;         // service-date browser: folder listed
    QString m_selectedServiceFolder;
    ServiceDateBrowser m_serviceDates; // mirrored into the three members above
    void showServiceDateBrowser();
    // The six data-folder panels in the order they are filled (PcPanel order).
    std::array<CheckListBox *, 6> pcPanelBoxes() const;
    QDialog *settingsDialog() const;
    void logPanelProblems(const QStringList &lines);
    // transfer
};

} // namespace carrivane
