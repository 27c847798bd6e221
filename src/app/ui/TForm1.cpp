#include "app/ui/TForm1.h"

#include "app/EventLog.h"
#include "app/IniFile.h"
#include "app/IniMigration.h"
#include "app/Languages.h"
#include "app/PresentationProgram.h"
#include "app/StartupSettings.h"
#include "app/ui/TAboutBox.h"
#include "app/ui/TForm4.h"
#include "app/ui/TSplashscreen.h"
#include "app/ui/widgets/CheckListBox.h"
#include "app/ui/widgets/RadioGroup.h"
#include "dropbox/DropboxDiscovery.h"
#include "dropbox/DropboxStatusLines.h"
#include "dropbox/FolderLayouts.h"
#include "dropbox/ui/TTILed.h"
#include "panels/Calendar.h"
#include "panels/ui/TForm2.h"
#include "platform/AnsiCodec.h"
#include "platform/Clock.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "transfer/TemporaryFiles.h"
#include "transfer/ui/TForm7.h"
#include "worship/ui/TForm3.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace carrivane {

namespace {

// Captions are written with "\r" for line breaks, as the language tables hold them.
QString lines(const char *text) { return QString::fromUtf8(text).replace(u'\r', u'\n'); }

template <typename W>
W *place(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, int x, int y, int w, int h = 16)
{
    auto *l = place<QLabel>(parent, name, x, y, w, h);
    l->setText(text);
    return l;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, int x, int y, int w, int h)
{
    auto *b = place<QPushButton>(parent, name, x, y, w, h);
    b->setText(text);
    return b;
}

QPushButton *iconButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon, const char *hint, int x,
                        int y, int w = 22, int h = 20)
{
    auto *b = place<QPushButton>(parent, name, x, y, w, h);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(QString::fromUtf8(hint));
    return b;
}

QPlainTextEdit *hiddenMemo(QWidget *parent, const char *name)
{
    auto *m = place<QPlainTextEdit>(parent, name, 0, 0, 10, 10);
    m->hide();
    return m;
}

QTimer *timer(QObject *parent, const char *name, int interval, bool enabled)
{
    auto *t = new QTimer(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(interval);
    if (enabled)
        t->start();
    return t;
}

} // namespace

TForm1::TForm1(Services services, QWidget *parent) : QMainWindow(parent), m_services(services)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Carrivane"));
    showModal = [](QDialog *d) { return d->exec(); };
    buildControls();
    connectHandlers();
}

TForm1::~TForm1() = default;

// Fixed positions on a 809 x 694 client area: the medium side (x 593 on) is moved by the
// medium selection with the same numbers; see docs/main-window-layout.md.
void TForm1::buildControls()
{
    auto *c = new QWidget(this);
    c->setObjectName(QStringLiteral("ClientArea"));
    c->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(c);

    Label1 = label(c, "Label1",
                   QString::fromUtf8("Dit programma kopieert Lumidra bestanden (Mededelingenschermen, Liturgielijsten "
                                     "en geëxporteerde liederen) van (en naar) verwisselbare media of een Dropbox en "
                                     "plaatst deze automatisch in de juiste directories."),
                   8, 2, 452, 57);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // PC side: six panels in two columns, each with its heading and Explorer button.
    Label3 = label(c, "Label3", QStringLiteral("PC met Lumidra: "), 8, 60, 448);
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);

    constexpr int col1 = 8, col2 = 236, colW = 220, listH = 140;
    constexpr int row1 = 78, row2 = 244, row3 = 410;
    auto heading = [&](const char *name, const char *text, int x, int y) {
        return label(c, name, QString::fromUtf8(text), x, y + 2, colW - 26);
    };
    auto panel = [&](const char *name, int x, int y) { return place<CheckListBox>(c, name, x, y + 18, colW, listH); };
    auto explorer = [&](const char *name, int x, int y) {
        return iconButton(c, name, QStyle::SP_DirOpenIcon, "Windows Explorer", x + colW - 22, y);
    };

    Label4 = heading("Label4", "Liturgielijsten", col1, row1);
    WorshipChecklistbox = panel("WorshipChecklistbox", col1, row1);
    SpeedButton7 = explorer("SpeedButton7", col1, row1);
    Label6 = heading("Label6", "Mededelingenschermen", col2, row1);
    InfoScreensCheckListBox = panel("InfoScreensCheckListBox", col2, row1);
    SpeedButton8 = explorer("SpeedButton8", col2, row1);
    Label8 = heading("Label8", "PowerPoint bestanden", col1, row2);
    PowerpointCheckListBox = panel("PowerpointCheckListBox", col1, row2);
    SpeedButton9 = explorer("SpeedButton9", col1, row2);
    Label11 = heading("Label11", "Info bestanden", col2, row2);
    InfoCheckListBox = panel("InfoCheckListBox", col2, row2);
    SpeedButton13 = explorer("SpeedButton13", col2, row2);
    Label10 = heading("Label10", "MultiMedia bestanden", col1, row3);
    MediaCheckListBox = panel("MediaCheckListBox", col1, row3);
    SpeedButton4 = explorer("SpeedButton4", col1, row3);
    Label7 = heading("Label7", "Export bestanden", col2, row3);
    ExportCheckListBox = panel("ExportCheckListBox", col2, row3);
    SpeedButton10 = explorer("SpeedButton10", col2, row3);
    const QString rightClickHint = QString::fromUtf8("Rechtklikken opent het bestand.");
    for (CheckListBox *b : {InfoCheckListBox, MediaCheckListBox, PowerpointCheckListBox, ExportCheckListBox})
        b->setToolTip(rightClickHint);

    RadioGroup1 = new RadioGroup(c, 3);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(8, 576, 260, 44);
    RadioGroup1->setTitle(QStringLiteral("Selecteer:"));
    RadioGroup1->setItems({QStringLiteral("all"), QStringLiteral("week"), QStringLiteral("none")});
    DelLDDirs = iconButton(c, "DelLDDirs", QStyle::SP_TrashIcon, "Empty all 6 Lumidra folders above", 276, 582, 40, 36);
    ImportFromOtherUser = iconButton(c, "ImportFromOtherUser", QStyle::SP_FileDialogNewFolder,
                                     "Import LD ready data from other user", 324, 582, 40, 36);
    ProgressBar1 = place<QProgressBar>(c, "ProgressBar1", 8, 630, 448, 18);
    ProgressBar1->hide();
    ProgressBar2 = place<QProgressBar>(c, "ProgressBar2", 8, 654, 448, 18);
    ProgressBar2->hide();

    // Middle column: the actions between the PC side and the medium side.
    constexpr int midX = 464, midW = 120;
    SpeedButton1 = button(c, "SpeedButton1", QStringLiteral("Kopieer"), midX, 96, midW, 40);
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    SpeedButton1->setEnabled(false);
    SpeedButton2 = button(c, "SpeedButton2", QStringLiteral("Verplaats"), midX, 142, midW, 40);
    SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    SpeedButton2->setEnabled(false);
    Panel5 = place<QFrame>(c, "Panel5", midX, 190, midW, 2);
    Panel5->setFrameShape(QFrame::HLine);
    Panel5->setFrameShadow(QFrame::Sunken);
    Panel5->hide();
    RestoreBackup = button(c, "RestoreBackup", lines("Backup\rterugzetten"), midX, 196, midW, 56);
    RestoreBackup->hide();
    StartNewWSL = button(c, "StartNewWSL", lines("Nieuwe\rliturgielijst\raanmaken"), midX, 260, midW, 56);
    StartNewWSL->setEnabled(false);
    OpenDoc1 = button(c, "OpenDoc1", lines("Open\rdeze documenten\ren kopieer\rmaterial\rnaar LD"), midX, 324, midW,
                      88);
    SpeedButton3 = button(c, "SpeedButton3", QString(), midX, 420, midW, 28);
    SpeedButton3->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    SpeedButton3->hide();
    BitBtn1 = button(c, "BitBtn1", QStringLiteral("&Afsluiten"), midX, 648, midW, 36);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    // Medium side.
    constexpr int medX = 593, medW = 213;
    RadioGroup3 = new RadioGroup(c, 2);
    RadioGroup3->setObjectName(QStringLiteral("RadioGroup3"));
    RadioGroup3->setGeometry(midX, 2, medX + medW - midX, 50);
    RadioGroup3->setTitle(QStringLiteral(" Data overdracht via "));
    RadioGroup3->setItems({QStringLiteral("Removable drive"), QStringLiteral("Dropbox")});
    Label5 = label(c, "Label5", QStringLiteral("Select the removable media to use:"), medX, 60, medW);
    Label2 = label(c, "Label2", QStringLiteral("USB drive: "), medX, 79, 163);
    SpeedButton11 = iconButton(c, "SpeedButton11", QStyle::SP_DirOpenIcon, "Windows Explorer", 760, 76);
    TILed1 = new TTILed(c);
    TILed1->setObjectName(QStringLiteral("TILed1"));
    TILed1->setFixedSize(20, 20);
    TILed1->move(786, 76);
    for (int i = 0; i < 12; ++i) {
        const QByteArray name = "RadioButton" + QByteArray::number(i + 1);
        driveButtons[i] = place<QRadioButton>(c, name.constData(), medX, 94 + 16 * i, medW, 16);
        driveButtons[i]->hide();
    }
    Panel4 = place<QFrame>(c, "Panel4", 588, kMediumPanelTop, 2, kMediumPanelHeightUsb);
    Panel4->setFrameShape(QFrame::VLine);
    Panel4->setFrameShadow(QFrame::Sunken);
    CheckListBox2 = place<CheckListBox>(c, "CheckListBox2", medX, kMediumPanelTop, medW, kMediumPanelHeightUsb);
    RadioGroup2 = new RadioGroup(c, 3);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    RadioGroup2->setGeometry(medX, 625, medW, 44);
    RadioGroup2->setTitle(QStringLiteral("Selecteer:"));
    RadioGroup2->setItems({QStringLiteral("All"), QStringLiteral("week"), QStringLiteral("None")});

    // Service-date browser (shown on the Dropbox medium only).
    SpeedButton5 = iconButton(c, "SpeedButton5", QStyle::SP_ArrowBack, "BAck", medX, 468, 30, 24);
    SpeedButton6 = iconButton(c, "SpeedButton6", QStyle::SP_ArrowForward, "Forward", medX + 34, 468, 30, 24);
    SpeedButton12 = iconButton(c, "SpeedButton12", QStyle::SP_DirOpenIcon, "Windows Explorer", medX + 68, 468, 30, 24);
    Label9 = label(c, "Label9", QString(), medX, 517, 190);
    TILed2 = new TTILed(c);
    TILed2->setObjectName(QStringLiteral("TILed2"));
    TILed2->setFixedSize(20, 20);
    TILed2->move(786, 514);
    ZondagListbox = place<QListWidget>(c, "ZondagListbox", medX, 536, medW, 150);

    // Templates the worship list builder and the shared defaults file are made from.
    Memo1 = hiddenMemo(c, "Memo1");
    Memo2 = hiddenMemo(c, "Memo2");
    Liturgielijst = hiddenMemo(c, "Liturgielijst");
    MemoDefaultsINIText = hiddenMemo(c, "MemoDefaultsINIText");

    // The menu items sit directly on the bar, as the Windows menu has them.
    MainMenu1 = new QMenu(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    auto action = [&](const char *name, const char *text) {
        auto *a = new QAction(QString::fromUtf8(text), this);
        a->setObjectName(QString::fromLatin1(name));
        MainMenu1->addAction(a);
        menuBar()->addAction(a);
        return a;
    };
    Options1 = action("Options1", "Opties");
    Importfromteammember1 = action("Importfromteammember1", "Import from teammember");
    CleanupLDdirs1 = action("CleanupLDdirs1", "Cleanup LD dirs");
    About2 = action("About2", "About");

    Timer1 = timer(this, "Timer1", 1000, false);
    NewWSLTimer = timer(this, "NewWSLTimer", 500, false);
    CheckropboxSatusTimer = timer(this, "CheckropboxSatusTimer", 1000, true);
    CloseLDTimer = timer(this, "CloseLDTimer", 1000, false);

    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
}

void TForm1::connectHandlers()
{
    connect(RadioGroup1, &RadioGroup::clicked, this, &TForm1::RadioGroup1Click);
    connect(RadioGroup2, &RadioGroup::clicked, this, &TForm1::RadioGroup2Click);
    connect(RadioGroup3, &RadioGroup::clicked, this, &TForm1::RadioGroup3Click);
    for (QRadioButton *b : driveButtons)
        connect(b, &QRadioButton::clicked, this, &TForm1::RadioButton1Click);

    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(NewWSLTimer, &QTimer::timeout, this, &TForm1::NewWSLTimerTimer);
    connect(CheckropboxSatusTimer, &QTimer::timeout, this, &TForm1::CheckDropboxSatusTimerTimer);
    connect(CloseLDTimer, &QTimer::timeout, this, &TForm1::CloseLDTimerTimer);

    connect(SpeedButton1, &QPushButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TForm1::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TForm1::SpeedButton3Click);
    connect(RestoreBackup, &QPushButton::clicked, this, &TForm1::RestoreBackupClick);
    connect(DelLDDirs, &QPushButton::clicked, this, &TForm1::DelLDDirsClick);
    connect(ImportFromOtherUser, &QPushButton::clicked, this, &TForm1::ImportFromOtherUserClick);
    connect(SpeedButton5, &QPushButton::clicked, this, &TForm1::SpeedButton5Click);
    connect(SpeedButton6, &QPushButton::clicked, this, &TForm1::SpeedButton6Click);
    connect(ZondagListbox, &QListWidget::itemClicked, this, &TForm1::ZondagListboxClick);
    for (QPushButton *b : {SpeedButton4, SpeedButton7, SpeedButton8, SpeedButton9, SpeedButton10, SpeedButton11,
                           SpeedButton12, SpeedButton13})
        connect(b, &QPushButton::clicked, this, &TForm1::ExplorerButtonClick);
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);

    connect(PowerpointCheckListBox, &CheckListBox::rightClicked, this, &TForm1::PowerpointCheckListBoxMouseDown);
    connect(MediaCheckListBox, &CheckListBox::rightClicked, this, &TForm1::MediaCheckListBoxMouseDown);
    connect(InfoCheckListBox, &CheckListBox::rightClicked, this, &TForm1::InfoCheckListBoxMouseDown);

    connect(Options1, &QAction::triggered, this, &TForm1::Options1Click);
    connect(Importfromteammember1, &QAction::triggered, this, &TForm1::Importfromteammember1Click);
    connect(CleanupLDdirs1, &QAction::triggered, this, &TForm1::CleanupLDdirs1Click);
    connect(About2, &QAction::triggered, this, &TForm1::About2Click);
}

QString TForm1::iniPath() const
{
    return m_services.platform.programFolder() + m_services.platform.programBaseName() + QStringLiteral(".INI");
}

namespace {

const QString kSettings = QStringLiteral("Settings");

// The shared defaults file written when the team has none yet. The initial pass phrase and
// the ScreenMonkey download address are not part of the program: they come from the
// installation's own settings (see installationValue) and are appended to the "Pass=" and
// "SMLink=" lines.
const char *const kDefaultsIniTemplate[] = {
    "; IMPORTANT",
    ";",
    " Follow the instructions below, or take a good note of it",
    ";",
    ";",
    "; This INI file defines the defauts for Lumidra, Infoscreens and Worshiplists.",
    "; The location of this file is in the defined Dropboxfolder, subdir Carrivane",
    ";",
    "; Once you have defined a default settings file, normally  an .ldt file in the admin\\Templates\\SettingsTemplates "
    "folder of LumidraData,",
    "; place a copy of it in the mentioned subdir and define it below",
    ";",
    "[Settings]",
    "; You can pass some of the options (settings) of Lumidra to your contributing members:",
    "; First copy the XML file from C:\\LumedraData\\Admin\\Settings to the dropboxfolder You can rename it eg. "
    "\"DefaultLumidraSettingsToBeSynchronised.xml\"",
    "; Delete all lines, exept the ones ypu like to scyncronize with your teammembers",
    "; list the filename below",
    ";",
    "; DefaultLDSettingsToBeSynchronised=xxxxx.xml; ",
    "DefaultLDSettingsToBeSynchronised=DefaultLumidraSettingsToBeSynchronised.xml",
    ";",
    "; Carivane will take  the defaults settings from here and add it to any file it generates, See the default file in "
    "<Lumidradata>\\Admin\\Templates\\WorshipListsTemplates",
    "; DefaultTemplate=xxxxxxx.ldt ",
    "DefaultTemplate=Default.ldt",
    "; ",
    ";Put an empty, but formatted infoscreen for a songlist projection",
    "; DefaultInfoscreenSongList=xxxxxx.ldi",
    "DefaultInfoscreenSongList=",
    ";",
    "; Put an empty, but formated infoscreen for a reading announcement projection",
    "; DefaultInfoscreenReading=xxxx.ldi",
    "DefaultInfoscreenReading=",
    ";  ",
    "; Put an empty, but formated Worshipfile her as well",
    "; DefaultWorshipFile= xxxxxx.ldw",
    "DefaultWorshipFile=",
    ";",
    "; Put an empty, but formated Worshipfile her as well",
    "; DefaultWorshipFile=xxxxx.ldw",
    "DefaultWorshipFile=",
    ";",
    ";",
    "; Pass= xxxx just a threshold to protect unwanted changing of these settings by one of the users",
    "Pass=",
    ";",
    ";",
    ";",
    ";",
    "; ScreeenMonkey Support",
    ";",
    "; SMCurrentversion : required version of ScreeenMonkey ",
    "SMCurrentversion=3.7.26.1",
    "; SMLink: Link to download of Installfile",
    "SMLink=",
};

} // namespace

void TForm1::FormCreate()
{
    RunState &st = m_state;
    Platform &platform = m_services.platform;
    EventLog &log = m_services.log;
    const QDate today = m_services.clock.today();

    st.holidays = holidayTable(today.year());
    st.firstUpdateLevelRan = false;
    log.ensureExists();
    log.WriteLog(QLatin1String(EventLog::kBanner));
    log.WriteLog(QStringLiteral("Program Started, version: ") + platform.programVersion());
    log.WriteLog(QStringLiteral("Local language : ") + platform.localeAbbreviation());

    st.examinedFiles = 0;
    st.driveList.clear();
    st.handledNames.clear();
    st.searchResults.clear();

    st.startFolder = QDir::currentPath();
    log.WriteLog(QStringLiteral("Work directory: ") + QDir::toNativeSeparators(st.startFolder));
    migrateOldIni(paths::withTrailingSeparator(QDir::toNativeSeparators(st.startFolder)), platform, log);
    QDir::setCurrent(st.startFolder);

    st.dropboxRunning = dropboxRunningAtStart(platform);
    if (st.dropboxRunning) {
        log.WriteLog(QStringLiteral("Active Dropbox found."));
    } else {
        RadioGroup3->hide();
        RadioGroup3->setItemIndex(0);
        TILed1->hide();
        TILed2->hide();
        StartNewWSL->hide();
        ImportFromOtherUser->hide();
        Importfromteammember1->setVisible(false);
        log.WriteLog(QStringLiteral("No active Dropbox found."));
    }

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

    for (int i = 0; i < 12; ++i)
        driveButtons[i] = centralWidget()->findChild<QRadioButton *>(QStringLiteral("RadioButton%1").arg(i + 1));
}

void TForm1::FormShow()
{
    RunState &st = m_state;
    Platform &platform = m_services.platform;
    MessageService &messages = m_services.messages;
    EventLog &log = m_services.log;

    st.updatedFiles.clear();
    TaalSelect(st.language);
    if (languageTable(st.language))
        log.WriteLog(QStringLiteral("Interface language is ") + st.language);
    {
        const IniFile ini(iniPath());
        RadioGroup1->setItemIndex(ini.readInteger(kSettings, QStringLiteral("DefaultCheckListboxLDData"), 1));
        RadioGroup2->setItemIndex(ini.readInteger(kSettings, QStringLiteral("DefaultCheckListboxTransportMedium"), 0));
    }

    if (splashShown())
        m_splash->setStatus(QStringLiteral("Initalizing Carrivane...."), 350);
    // The window may be closed (or the session end) whenever events run.
    messages.processEvents();
    if (m_closed)
        return;
    log.WriteLog(QStringLiteral("Start initialisation"));
    Initialise();
    if (m_halted || m_closed)
        return;
    for (const QString &line : sweepTemporaryFiles(st, platform, m_services.clock.now()))
        log.WriteLog(line);

    if (splashShown())
        m_splash->setStatus(QStringLiteral("Updating DataFiles...."));
    messages.processEvents();
    if (m_closed)
        return;
    log.WriteLog(QStringLiteral("Start updateprocess: ") + st.dataFolder);
    if (st.dropboxFolderDefined)
        runSelfUpdate();
    else
        log.WriteLog(QStringLiteral("No Dropboxfolde defined: No updateprocess"));
    if (m_halted || m_closed)
        return;

    waitForPresentationProgram();
    if (m_closed)
        return;

    TaalSelect(st.language);
    if (m_dialogs.settings) {
        if (auto *edit = m_dialogs.settings->findChild<QWidget *>(QStringLiteral("IDEdit1")))
            for (QLabel *l : m_dialogs.settings->findChildren<QLabel *>())
                if (l->buddy() == edit)
                    l->setText(st.texts.selectName);
        if (auto *add = m_dialogs.settings->findChild<QAbstractButton *>(QStringLiteral("BitBtn3")))
            add->setText(st.texts.addName);
    }

    if (st.projectionPC || st.memberName.isEmpty()) {
        if (m_dialogs.settings) {
            hideSplashForDialog();
            showModal(m_dialogs.settings);
        }
        if (m_closed)
            return;
        Initialise();
        if (m_halted || m_closed)
            return;
        RadioGroup3Click();
    }

    st.startingUp = false;
    // A language reload empties the group; choosing the medium again lists the medium side
    // anew, which also puts back the texts the reload replaced.
    if (RadioGroup3->itemIndex() != st.preferredMedium)
        RadioGroup3->click(st.preferredMedium);
    {
        // Refilled groups lost their choice; choosing again applies it to the panels.
        const IniFile ini(iniPath());
        RadioGroup1->click(ini.readInteger(kSettings, QStringLiteral("DefaultCheckListboxLDData"), 1));
        RadioGroup2->click(ini.readInteger(kSettings, QStringLiteral("DefaultCheckListboxTransportMedium"), 0));
    }

    if (!st.updatedFiles.isEmpty()) {
        QString text = QStringLiteral("Updated files: ");
        for (const QString &f : std::as_const(st.updatedFiles)) {
            log.WriteLog(QStringLiteral("Updated files: ") + f);
            text += QStringLiteral("\r\t") + f;
        }
        messages.show(MsgKind::Information, text, MsgButtons::OK, MsgAnswer::OK);
    }
    log.WriteLog(QStringLiteral("Updateprocess: checked ") + QString::number(st.examinedFiles) + QStringLiteral(" files"));
    log.WriteLog(QStringLiteral("Finish update process, "));

    log.WriteLog((st.projectionPC ? QStringLiteral("ChurchPC, Logged in as ") : QStringLiteral("HomePC, Logged in as "))
                 + st.memberName);
    log.WriteLog(QStringLiteral("Current user login: ") + platform.userName());
    log.WriteLog(QStringLiteral("Computername: ") + platform.computerName());
    log.WriteLog(QStringLiteral("OS: ") + platform.osName());
    log.WriteLog(QStringLiteral("Total memory: ") + QString::number(platform.totalMemory())
                 + QStringLiteral("; Avaialable memory: ") + QString::number(platform.availableMemory()));

    synchroniseLdSettings();
    setWindowTitle(windowTitle() + QStringLiteral("  -   ") + st.memberName);
    Memo1->hide();
    closeSplash();

    if (!st.dropboxRunning)
        messages.show(MsgKind::Confirmation,
                      QStringLiteral("A running instance of Dropbox is not found on this PC.\r"
                                     "For optimal use of Carrivane, please install Dropbox:\r"
                                     "https://www.dropbox.com/"),
                      MsgButtons::OK, MsgAnswer::OK);
}

void TForm1::Initialise()
{
    RunState &st = m_state;
    Platform &platform = m_services.platform;
    EventLog &log = m_services.log;

    {
        IniFile ini(iniPath());
        readConfiguredFolders(ini, st, log);
        st.dropboxFolderDefined = dropboxFolderDefined(st.dropboxFolder);
        if (st.dropboxRunning && !paths::isConfiguredFolder(st.dropboxFolder)) {
            const QString found = discoverDropboxFolder(platform);
            if (!found.isEmpty()) {
                st.dropboxFolder = found;
                ini.writeString(kSettings, QStringLiteral("Dropboxfolder"), found);
            }
        }
    }

    // Nothing below may address the shared folder without a Dropbox folder: an empty one
    // would put it at the root of the file system.
    const bool haveDropboxFolder = paths::isConfiguredFolder(st.dropboxFolder);
    const QString defaultsPath = paths::join(st.dropboxFolder, QStringLiteral("Carrivane\\CarrivaneDefaults.ini"));
    if (st.dropboxRunning && haveDropboxFolder && !files::isFile(defaultsPath)) {
        createSharedDefaultsFile(defaultsPath);
        if (m_halted)
            return;
    }

    const IniFile ini(iniPath());
    if (st.dropboxRunning) {
        if (haveDropboxFolder)
            readSharedDefaults(defaultsPath, st);
        st.preferredMedium = ini.readInteger(kSettings, QStringLiteral("preferredMedia"), 0);
        // Default picture names of the new worship list: not built yet.
    } else {
        st.preferredMedium = 0;
    }
    st.mediumName = st.preferredMedium == 1 ? QStringLiteral("Dropbox") : QStringLiteral("USB");

    if (st.dropboxRunning && settleDataStructureLocation(ini, st) && m_dialogs.settings) {
        hideSplashForDialog();
        showModal(m_dialogs.settings);
        if (m_closed)
            return;
    }

    if (st.internet) {
        if (splashShown()) {
            const DropboxStatusLines lines = splashDropboxStatusLines(platform, st.dropboxFolder,
                                                                      st.texts.serviceDatesFolder, st.dropboxRunning);
            m_splash->setDropboxLines(lines.transferLabel, lines.datesLabel);
            for (const QString &l : lines.logLines)
                log.WriteLog(l);
        }
        log.WriteLog(QStringLiteral("Finished Check Dropbox status"));
    } else {
        log.WriteLog(QStringLiteral("Skipped Dropbox status Check"));
    }

    RadioGroup3->setItemIndex(st.preferredMedium);

    if (!paths::isConfiguredFolder(st.dataFolder))
        st.dataFolder = discoverDataFolder(platform);
    {
        IniFile w(iniPath());
        w.writeString(kSettings, QStringLiteral("DataDir"), st.dataFolder);
    }
    if (st.dataFolder.isEmpty()) {
        hideSplashForDialog();
        m_services.messages.show(MsgKind::Plain, st.texts.noPresentationProgram, MsgButtons::OK, MsgAnswer::OK);
        log.WriteLog(QStringLiteral("LD working folder not found. Program halted"));
        halt(1);
        return;
    }
    log.WriteLog(QStringLiteral("LD working folder: ") + st.dataFolder);
    const QString utils = paths::join(st.dataFolder, QStringLiteral("utils"));
    if (!files::makePath(utils))
        log.WriteLog(QStringLiteral("Could not create folder: ") + utils);

    DriveList();

    if (RadioGroup3->itemIndex() == 1) {
        log.WriteLog(QStringLiteral("Create dropboxfolders"));
        if (st.dropboxFolderDefined) {
            CreateDropboxfolders(st.dropboxFolder, st.texts, st.holidays, m_services.clock.today(), platform, log);
            log.WriteLog(QStringLiteral("Return from create dropboxfolders"));
        } else {
            log.WriteLog(QStringLiteral("No Dropboxroot is defined: no foldercreation"));
        }
    }

    // The medium panel reaches down to its selection group, wherever the listing put both.
    CheckListBox2->resize(CheckListBox2->width(), std::max(0, RadioGroup2->y() - 8 - CheckListBox2->y()));

    if (st.dropboxRunning) {
        int others = 0;
        if (haveDropboxFolder)
            for (const QString &name : files::entryNames(st.sharedFolder(), files::EntryKind::Folders))
                if (!paths::sameName(name, st.memberName))
                    ++others;
        ImportFromOtherUser->setVisible(others >= 2);
        Importfromteammember1->setVisible(others >= 2);
    }

    log.WriteLog(QStringLiteral("Installed ScreenMonkeyVersion: ") + st.screenMonkeyVersion);
    // Whether ScreenMonkey must be installed or upgraded (and its dialog): not built yet.
}

void TForm1::createSharedDefaultsFile(const QString &path)
{
    // Settings of this installation, kept in the local INI so an installer can set them.
    const IniFile local(iniPath());
    const QString pass = local.readString(QStringLiteral("Installation"), QStringLiteral("InitialAdminPass"),
                                          QStringLiteral("Quortavine"));
    const QString smLink = local.readString(QStringLiteral("Installation"), QStringLiteral("SMLink"));
    QStringList text;
    for (const char *line : kDefaultsIniTemplate) {
        QString l = QString::fromUtf8(line);
        if (l == QLatin1String("Pass="))
            l += pass;
        else if (l == QLatin1String("SMLink="))
            l += smLink;
        text.append(l);
    }
    MemoDefaultsINIText->setPlainText(text.join(u'\n'));

    if (!files::makePath(paths::folderPartOf(path)))
        m_services.log.WriteLog(QStringLiteral("Could not create folder: ") + paths::folderPartOf(path));
    const QStringList memoLines = MemoDefaultsINIText->toPlainText().split(u'\n');
    if (!files::writeAtomically(path, ansiEncode(joinLinesCrLf(memoLines)))) {
        m_services.log.WriteLog(QStringLiteral("Could not write ") + path);
        return;
    }
    m_services.platform.shellOpen(path);
    hideSplashForDialog();
    const MsgAnswer answer = m_services.messages.show(
        MsgKind::Warning,
        QStringLiteral("Please read the INI file and create the entries now or do it later \r Restart this program"),
        MsgButtons::OK, MsgAnswer::OK);
    if (answer == MsgAnswer::OK)
        halt(0);
}

void TForm1::runSelfUpdate()
{
    // Self-update from the data-structure location: not built yet.
}

void TForm1::synchroniseLdSettings()
{
    // Synchronisation of the shared presentation-program settings: not built yet.
}

void TForm1::waitForPresentationProgram()
{
    Platform &platform = m_services.platform;
    const QString image = m_state.ldName + QStringLiteral(".exe");
    if (!platform.isExeRunning(image))
        return;
    TForm4 *dialog = m_dialogs.closeLdFirst;
    if (dialog) {
        hideSplashForDialog();
        dialog->show();
    }
    // Ask a few times per second; the event loop sleeps in between, the windows stay usable.
    while (!m_closed && platform.isExeRunning(image)) {
        m_services.messages.processEvents();
        QEventLoop pause;
        QTimer::singleShot(presentationPollMs, &pause, &QEventLoop::quit);
        pause.exec();
    }
    if (dialog && dialog->isVisible())
        dialog->close();
}

void TForm1::FormClose()
{
    RunState &st = m_state;
    Platform &platform = m_services.platform;
    EventLog &log = m_services.log;

    bool developper = false;
    {
        IniFile ini(iniPath());
        if (!writeCloseSettings(ini, st, RadioGroup1->itemIndex(), RadioGroup2->itemIndex(), platform.programVersion(),
                                m_services.clock.today()))
            log.WriteLog(QStringLiteral("Settings not saved: ") + ini.lastError());
        developper = ini.readBool(kSettings, QStringLiteral("Developper"), false);
    }

    st.driveList.clear();
    st.handledNames.clear();
    st.searchResults.clear();

    log.WriteLog(QStringLiteral("Program Closed"));
    log.Reducelogsize();

    if (!developper) {
        const QString folder = closeCopyFolder(st);
        if (!folder.isEmpty() && !copyLogAndIni(st, folder, log.path(), iniPath()))
            log.WriteLog(QStringLiteral("Log and INI not copied to ") + folder);
    }

    const QString tempBin = paths::join(platform.tempFolder(), QStringLiteral("temp.bin"));
    // A leftover is harmless: it is only ever overwritten.
    if (files::exists(tempBin))
        (void)files::removeFile(tempBin);
}

void TForm1::About2Click()
{
    if (m_dialogs.about)
        showModal(m_dialogs.about);
}

void TForm1::CloseLDTimerTimer()
{
    CloseLDTimer->stop();
    if (!m_state.ldExecutable.isEmpty())
        m_services.platform.startProgram(m_state.ldExecutable);
    close();
}

void TForm1::NewWSLTimerTimer()
{
    QFont f = StartNewWSL->font();
    f.setBold(!f.bold());
    StartNewWSL->setFont(f);
}

void TForm1::TaalSelect(const QString &code)
{
    if (code == u"UK")
        LoadUKtekst();
    else if (code == u"NL")
        LoadNLtekst();
    else if (code == u"DE")
        LoadDetekst();
}

void TForm1::LoadNLtekst() { applyLanguage(*languageTable(QStringLiteral("NL"))); }
void TForm1::LoadUKtekst() { applyLanguage(*languageTable(QStringLiteral("UK"))); }
void TForm1::LoadDetekst() { applyLanguage(*languageTable(QStringLiteral("DE"))); }

QWidget *TForm1::languageWindow(const QString &name) const
{
    if (name == u"Form1")
        return centralWidget();
    if (name == u"Form2")
        return static_cast<QWidget *>(m_dialogs.settings);
    if (name == u"Form3")
        return static_cast<QWidget *>(m_dialogs.newWorshipList);
    if (name == u"Form7")
        return static_cast<QWidget *>(m_dialogs.importMember);
    return nullptr;
}

void TForm1::applyLanguage(const LanguageTable &table)
{
    m_state.texts = table.texts;
    m_state.language = table.code;

    for (const ControlText &entry : table.controls) {
        QWidget *window = languageWindow(QString::fromLatin1(entry.window));
        if (!window)
            continue; // a dialog that is not created (tests of the main window alone)
        const QString name = QString::fromLatin1(entry.control);
        QObject *target = window->findChild<QObject *>(name);
        if (!target && window == centralWidget())
            for (QAction *a : MainMenu1->actions())
                if (a->objectName() == name)
                    target = a;
        if (!target)
            continue;
        const QString text = entry.value();
        switch (entry.target) {
        case TextTarget::Caption:
            if (auto *l = qobject_cast<QLabel *>(target))
                l->setText(text);
            else if (auto *b = qobject_cast<QAbstractButton *>(target))
                b->setText(QString(text).replace(u'\r', u'\n'));
            else if (auto *g = qobject_cast<QGroupBox *>(target))
                g->setTitle(text);
            else if (auto *a = qobject_cast<QAction *>(target))
                a->setText(text);
            break;
        case TextTarget::Items:
            if (auto *g = qobject_cast<RadioGroup *>(target))
                g->setItems(entry.items());
            break;
        case TextTarget::Hint:
            if (auto *w = qobject_cast<QWidget *>(target))
                w->setToolTip(text);
            break;
        case TextTarget::BuddyLabel:
            for (QLabel *l : window->findChildren<QLabel *>())
                if (l->buddy() == target)
                    l->setText(text);
            break;
        }
    }
    Label9->setText(m_state.texts.dateHeading + m_currentDateFolder);
}

bool TForm1::splashShown() const { return m_splash && m_splash->isVisible(); }

// The splash stays on top of every window; a question asked behind it would look like a hang.
void TForm1::hideSplashForDialog()
{
    if (splashShown())
        m_splash->hide();
}

void TForm1::closeSplash()
{
    if (!m_splash)
        return;
    m_splash->close();
    m_splash->deleteLater();
    m_splash = nullptr;
}

void TForm1::halt(int exitCode)
{
    m_halted = true;
    if (haltProcess)
        haltProcess(exitCode);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        m_closed = true;
        for (QTimer *t : {Timer1, NewWSLTimer, CheckropboxSatusTimer, CloseLDTimer})
            t->stop();
        FormClose();
    }
    event->accept();
}

} // namespace carrivane
