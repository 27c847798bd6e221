#pragma once

#include "app/ui/Dialogs.h"
#include "core/RunState.h"
#include "core/Services.h"

#include <QMainWindow>

#include <array>
#include <memory>

class QAction;
class QDialog;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

namespace carrivane {

class BibleDatabase;
class CheckListBox;
class DialogHost;
class DropboxLedController;
class LanguageRelabelling;
class ListBox;
class MediumController;
class NewWorshipListController;
class OpenDocumentsController;
class OperationMode;
class PanelsController;
class RadioGroup;
class ServiceDateController;
class StartupSequence;
class StartupWindow;
class TransferController;
class TSplashscreen;
class TTILed;

// The main window: the controls, with the object names and handler names the team knows
// them by. Each handler forwards to the controller of its area (app/ui: start-up and close;
// panels/ui: medium side, file panels, service-date browser; dropbox/ui: status LEDs;
// transfer/ui: store, load, cleanup, restore, import, open documents).
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // `dialogs` shows the modal dialogs, chooses files and folders and ends the run for every
    // controller of the window. `bibles` is what the new worship list reads its passages
    // from: the installed reader when empty.
    TForm1(Services services, DialogHost &dialogs, std::shared_ptr<BibleDatabase> bibles = {},
           QWidget *parent = nullptr);
    ~TForm1() override;

    void setDialogs(const Dialogs &d);
    void setSplash(TSplashscreen *s);
    RunState &state() { return m_state; }
    const Services &services() const { return m_services; }
    // The INI beside the program.
    QString iniPath() const;

    DialogHost &dialogHost() { return m_host; }
    bool halted() const;

    StartupSequence &startup() { return *m_startup; }
    MediumController &medium() { return *m_medium; }
    PanelsController &panels() { return *m_panels; }
    ServiceDateController &serviceDates() { return *m_serviceDates; }
    DropboxLedController &dropboxLeds() { return *m_dropboxLeds; }
    TransferController &transfers() { return *m_transfers; }
    OpenDocumentsController &openDocuments() { return *m_openDocs; }
    // The one operation that runs (store, load, ..., worship-list generation), if any.
    OperationMode &operations() { return *m_operations; }
    // Null until the dialogs are set.
    NewWorshipListController *newWorshipList() { return m_newWorshipList; }

    // Fixed layout of the client area (see docs/main-window-layout.md).
    static constexpr int kClientWidth = 809;
    static constexpr int kClientHeight = 694;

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
    void OpenDoc1Click();

    // new worship list (worship)
    void StartNewWSLClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The controls, each with its member name as objectName (tests find them by it).
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10, *Label11;
    QLabel *Label12; // what the last store did
    CheckListBox *WorshipChecklistbox, *InfoScreensCheckListBox, *PowerpointCheckListBox, *InfoCheckListBox,
        *MediaCheckListBox, *ExportCheckListBox, *CheckListBox2;
    std::array<QRadioButton *, 12> driveButtons{}; // RadioButton1 .. RadioButton12
    RadioGroup *RadioGroup1, *RadioGroup2, *RadioGroup3;
    QPushButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *RestoreBackup, *StartNewWSL, *OpenDoc1, *SpeedButton5,
        *SpeedButton6;
    QPushButton *SpeedButton4, *SpeedButton7, *SpeedButton8, *SpeedButton9, *SpeedButton10, *SpeedButton11,
        *SpeedButton12, *SpeedButton13; // Explorer buttons
    QPushButton *DelLDDirs, *ImportFromOtherUser, *BitBtn1;
    ListBox *ZondagListbox;
    QProgressBar *ProgressBar1, *ProgressBar2;
    TTILed *TILed1, *TILed2;
    QFrame *Panel4, *Panel5;
    QPlainTextEdit *Memo1, *Memo2, *Liturgielijst;
    QMenu *MainMenu1;
    QAction *Options1, *Importfromteammember1, *CleanupLDdirs1, *About2;
    QTimer *Timer1, *NewWSLTimer, *CheckropboxSatusTimer, *CloseLDTimer;

    void buildControls();
    void createControllers();
    void connectHandlers();
    void connectDialogs();
    void switchLanguageKeepingChoices(const QString &code);
    int modal(QDialog *dialog);

    Services m_services;
    DialogHost &m_host;
    std::shared_ptr<BibleDatabase> m_bibles;
    RunState m_state;
    Dialogs m_dialogs;
    bool m_closeWhenIdle = false; // a close waits for the running operation
    QWidget *m_guarded = nullptr; // the controls an operation switches off
    OperationMode *m_operations = nullptr;

    ServiceDateController *m_serviceDates = nullptr;
    PanelsController *m_panels = nullptr;
    MediumController *m_medium = nullptr;
    DropboxLedController *m_dropboxLeds = nullptr;
    TransferController *m_transfers = nullptr;
    OpenDocumentsController *m_openDocs = nullptr;
    LanguageRelabelling *m_languages = nullptr;
    std::unique_ptr<StartupWindow> m_startWindow;
    StartupSequence *m_startup = nullptr;
    NewWorshipListController *m_newWorshipList = nullptr;
};

} // namespace carrivane
