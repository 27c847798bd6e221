#include "app/ui/TForm1.h"

#include "app/ui/widgets/CheckListBox.h"
#include "app/ui/widgets/RadioGroup.h"
#include "dropbox/ui/TTILed.h"
#include "platform/Platform.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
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
                   8, 4, 577, 50);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // PC side: six panels in two columns, each with its heading and Explorer button.
    Label3 = label(c, "Label3", QStringLiteral("PC met Lumidra: "), 8, 58, 450);
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);

    constexpr int col1 = 8, col2 = 238, colW = 222, listH = 140;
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
    ProgressBar1 = place<QProgressBar>(c, "ProgressBar1", 8, 630, 452, 18);
    ProgressBar1->hide();
    ProgressBar2 = place<QProgressBar>(c, "ProgressBar2", 8, 654, 452, 18);
    ProgressBar2->hide();

    // Middle column: the actions between the PC side and the medium side.
    constexpr int midX = 468, midW = 116;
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
    RadioGroup3->setGeometry(medX, 2, medW, 50);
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

// Start-up and close: filled in step by step below.
void TForm1::FormCreate() {}
void TForm1::FormShow() {}
void TForm1::Initialise() {}
void TForm1::FormClose() {}
void TForm1::About2Click() {}
void TForm1::CloseLDTimerTimer() {}

void TForm1::NewWSLTimerTimer()
{
    QFont f = StartNewWSL->font();
    f.setBold(!f.bold());
    StartNewWSL->setFont(f);
}

void TForm1::TaalSelect(const QString &) {}
void TForm1::LoadNLtekst() {}
void TForm1::LoadUKtekst() {}
void TForm1::LoadDetekst() {}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        m_closed = true;
        FormClose();
    }
    event->accept();
}

} // namespace carrivane
