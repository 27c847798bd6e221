/*
 * Builds the main window at fixed positions and links its controls to the controllers that do the
 * work. The constructor takes three steps: the controls, then the controllers that get pointers to
 * them, then the signal connections, whose slots mostly pass the call on to one controller.
 * Controllers answer by signals, such as a changed listing that makes the panels refresh.
 * setDialogs comes after construction and adds the controllers that belong to dialogs. The
 * controllers share the run state in m_state, and the operation mode both locks controls during an
 * operation and holds back the closing of the window.
 */
#include "app/ui/TForm1.h"

#include "admin/ui/AdministratorController.h"
#include "app/ui/ClosingSequence.h"
#include "app/ui/LanguageRelabelling.h"
#include "app/ui/StandardIcons.h"
#include "app/ui/StartupSequence.h"
#include "app/ui/TAboutBox.h"
#include "app/ui/TSplashscreen.h"
#include "dropbox/ui/DropboxLedController.h"
#include "dropbox/ui/TTILed.h"
#include "panels/ui/MediumController.h"
#include "panels/ui/PanelsController.h"
#include "panels/ui/ServiceDateController.h"
#include "platform/Platform.h"
#include "settings/ui/SettingsController.h"
#include "settings/ui/TForm2.h"
#include "transfer/ui/OpenDocumentsController.h"
#include "transfer/ui/TForm7.h"
#include "transfer/ui/TransferController.h"
#include "widgets/CheckListBox.h"
#include "widgets/DialogHost.h"
#include "widgets/ListBox.h"
#include "widgets/OperationMode.h"
#include "widgets/RadioGroup.h"
#include "worship/BibleReaderClient.h"
#include "worship/ui/NewWorshipListController.h"
#include "worship/ui/TForm3.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace carrivane {

namespace {

// Captions are written with "\r" for line breaks, as the language tables hold them.
QString lines(const char *text) { return QString::fromUtf8(text).replace(u'\r', u'\n'); }

// Works for a widget type that can be built from a parent alone; the parent then owns the widget.
// The object name is more than a label: FormCreate finds the drive buttons by it, and
// ExplorerButtonClick hands it to the panels controller, so a rename has to be followed there.
template <typename W>
W *place(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

// The default height holds one line of text; a wrapped text passes its own, as Label1 does with
// 57.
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

// The button has an icon and no caption, so the tool tip is the one place where its purpose is put
// in words.
QPushButton *iconButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon, const char *hint, int x, int y,
                        int w = 22, int h = 20)
{
    auto *b = place<QPushButton>(parent, name, x, y, w, h);
    b->setIcon(standardIcon(parent->style(), icon));
    b->setToolTip(QString::fromUtf8(hint));
    return b;
}

// Holds text and is not meant to be seen: it is hidden at once, so its size and its place in the
// corner do not matter.
QPlainTextEdit *hiddenMemo(QWidget *parent, const char *name)
{
    auto *m = place<QPlainTextEdit>(parent, name, 0, 0, 10, 10);
    m->hide();
    return m;
}

// An enabled timer starts while the window is still being built. Its ticks come from the event
// loop after the interval has passed, and its slot is connected later, in connectHandlers, when
// the controllers exist.
QTimer *timer(QObject *parent, const char *name, int interval, bool enabled)
{
    auto *t = new QTimer(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(interval);
    if (enabled)
        t->start();
    return t;
}

// The start-up's view of the window: the controls it sets up, and the medium side and the
// languages it starts.
class WindowAtStart final : public StartupWindow {
public:
    // createControllers fills this by position. The three radio groups have the same type, so a
    // swapped pair would still compile and then set the wrong group.
    struct Parts {
        QMainWindow *window;
        RadioGroup *pcSelection, *mediumSelection, *medium; // RadioGroup1, RadioGroup2, RadioGroup3
        QWidgetList dropboxOnly;                            // TILed1, TILed2, StartNewWSL
        QWidget *importButton;                              // ImportFromOtherUser
        QAction *importAction;                              // Importfromteammember1
        CheckListBox *mediumBox;                            // CheckListBox2
        MediumController *mediumSide;
        LanguageRelabelling *languages;
    };
    explicit WindowAtStart(Parts parts) : m_p(std::move(parts)) {}

    // Takes the choice of medium away. The hidden group is put on index 0, the removable drive, so
    // that medium() gives the removable drive from then on.
    void hideDropboxParts() override
    {
        m_p.medium->hide();
        m_p.medium->setItemIndex(0);
        for (QWidget *w : std::as_const(m_p.dropboxOnly))
            w->hide();
        showImport(false);
    }
    int pcChoiceCount() const override { return int(m_p.pcSelection->items().size()); }
    int mediumChoiceCount() const override { return int(m_p.mediumSelection->items().size()); }
    // The indexes are not checked here. The caller can learn the number of choices from
    // pcChoiceCount and mediumChoiceCount; as built, each group has three, so 0 to 2 fit.
    void setSelections(int pc, int medium, bool click) override
    {
        if (click) {
            m_p.pcSelection->click(pc);
            m_p.mediumSelection->click(medium);
        } else {
            m_p.pcSelection->setItemIndex(pc);
            m_p.mediumSelection->setItemIndex(medium);
        }
    }
    void switchLanguage(const QString &code) override { m_p.languages->TaalSelect(code); }
    int medium() const override { return m_p.medium->itemIndex(); }
    void setMedium(int medium) override { m_p.medium->setItemIndex(medium); }
    void chooseMedium(int medium) override { m_p.medium->click(medium); }
    void listMedium() override { m_p.mediumSide->RadioGroup3Click(); }
    void listDrives() override { m_p.mediumSide->DriveList(); }
    void fitMediumPanel() override
    {
        // The list is stretched to end 8 pixels above RadioGroup2. Both sit on the same parent, so
        // their y values can be compared directly. With the group at 625 the list ends at 617, and
        // a list that starts at 120 becomes 497 high. If the group stands higher than the list,
        // the height becomes 0 and not negative.
        CheckListBox *box = m_p.mediumBox;
        box->resize(box->width(), std::max(0, m_p.mediumSelection->y() - 8 - box->y()));
    }
    // The button and the menu item lead to the same import, so they are shown and hidden together.
    // The settings controller's importAvailable signal ends here too.
    void showImport(bool shown) override
    {
        m_p.importButton->setVisible(shown);
        m_p.importAction->setVisible(shown);
    }
    void appendToTitle(const QString &text) override { m_p.window->setWindowTitle(m_p.window->windowTitle() + text); }

private:
    Parts m_p;
};

} // namespace

// The order of the three calls matters: createControllers hands out pointers that buildControls
// sets, and the slots connected by connectHandlers use the controllers without a null check.
TForm1::TForm1(Services services, DialogHost &dialogs, std::shared_ptr<BibleDatabase> bibles, QWidget *parent)
    : QMainWindow(parent), m_services(services), m_host(dialogs), m_bibles(std::move(bibles))
{
    // A caller may pass its own Bible database; a null pointer means the reader installed on this
    // PC.
    if (!m_bibles)
        m_bibles = std::make_shared<BibleReaderClient>(BibleReaderClient::installedReader());
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Carrivane"));
    buildControls();
    createControllers();
    connectHandlers();
}

TForm1::~TForm1() = default;

// Fixed positions on a 809 x 694 client area: the medium side (x 593 on) is moved by the
// medium selection with the same numbers; see docs/main-window-layout.md.
void TForm1::buildControls()
{
    auto *c = new QWidget(this);
    c->setObjectName(QStringLiteral("ClientArea"));
    // The size is fixed because the controls have absolute positions and no layout would move them
    // along with a resized window.
    c->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(c);
    // What could start an operation, or change what a running one uses, sits on one layer
    // that the operation mode switches off as a whole: each control keeps its own state
    // underneath. The close button, the bars and the labels stay on the client area.
    QWidget *g = new QWidget(c);
    g->setObjectName(QStringLiteral("OperationControls"));
    g->setGeometry(0, 0, kClientWidth, kClientHeight);
    m_guarded = g;

    Label1 = label(c, "Label1",
                   QString::fromUtf8("Dit programma kopieert Lumidra bestanden (Mededelingenschermen, Liturgielijsten "
                                     "en geëxporteerde liederen) van (en naar) verwisselbare media of een Dropbox en "
                                     "plaatst deze automatisch in de juiste directories."),
                   8, 2, 452, 57);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // PC side: six panels in two columns, each with its heading and Explorer button.
    Label3 = label(c, "Label3", QStringLiteral("PC met Lumidra: "), 8, 60, 448);
    // Starts from the label's present font so that only the weight changes.
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);

    // A row takes 166 pixels: 18 for the heading, 140 for the list and 8 between rows. Row 1
    // starts at 78, its list runs from 96 to 236, and row 2 starts at 244. The lists of row 3 end
    // at 568, which leaves 8 pixels above RadioGroup1 at 576. The columns work the same way: 8 +
    // 220 + 8 = 236.
    constexpr int col1 = 8, col2 = 236, colW = 220, listH = 140;
    constexpr int row1 = 78, row2 = 244, row3 = 410;
    // The heading leaves 26 pixels free on the right: 22 for the Explorer button and 4 between the
    // two.
    auto heading = [&](const char *name, const char *text, int x, int y) {
        return label(c, name, QString::fromUtf8(text), x, y + 2, colW - 26);
    };
    // The lists go on the guarded layer, while headings and Explorer buttons go on the client
    // area, so the operation mode does not switch the Explorer buttons off together with the
    // lists.
    auto panel = [&](const char *name, int x, int y) { return place<CheckListBox>(g, name, x, y + 18, colW, listH); };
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

    RadioGroup1 = new RadioGroup(g, 3);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(8, 576, 260, 44);
    RadioGroup1->setTitle(QStringLiteral("Selecteer:"));
    // The place of an item is its meaning to the code: 0 is all, 1 is week, 2 is none. FormClose
    // hands on the index and not the text, so items may be reworded but not reordered. RadioGroup2
    // keeps the same order.
    RadioGroup1->setItems({QStringLiteral("all"), QStringLiteral("week"), QStringLiteral("none")});
    DelLDDirs = iconButton(g, "DelLDDirs", QStyle::SP_TrashIcon, "Empty all 6 Lumidra folders above", 276, 582, 40, 36);
    ImportFromOtherUser = iconButton(g, "ImportFromOtherUser", QStyle::SP_FileDialogNewFolder,
                                     "Import LD ready data from other user", 324, 582, 40, 36);
    ProgressBar1 = place<QProgressBar>(c, "ProgressBar1", 8, 630, 448, 18);
    ProgressBar1->hide();
    ProgressBar2 = place<QProgressBar>(c, "ProgressBar2", 8, 654, 448, 18);
    ProgressBar2->hide();
    // Label12 lies on the strip of ProgressBar1, one pixel lower. It is created later and so would
    // cover the bar if both were visible; both start hidden and are handed to the transfer
    // controller.
    Label12 = label(c, "Label12", QString(), 8, 631, 448);
    Label12->hide();

    // Middle column: the actions between the PC side and the medium side.
    constexpr int midX = 464, midW = 120;
    // SpeedButton1 leads to the transfer controller's store and SpeedButton2 to its load. Both
    // start disabled, and the medium controller gets pointers to them.
    SpeedButton1 = button(g, "SpeedButton1", QStringLiteral("Kopieer"), midX, 96, midW, 40);
    SpeedButton1->setIcon(standardIcon(style(), QStyle::SP_ArrowRight));
    SpeedButton1->setEnabled(false);
    SpeedButton2 = button(g, "SpeedButton2", QStringLiteral("Verplaats"), midX, 142, midW, 40);
    SpeedButton2->setIcon(standardIcon(style(), QStyle::SP_ArrowLeft));
    SpeedButton2->setEnabled(false);
    Panel5 = place<QFrame>(c, "Panel5", midX, 190, midW, 2);
    Panel5->setFrameShape(QFrame::HLine);
    Panel5->setFrameShadow(QFrame::Sunken);
    Panel5->hide();
    RestoreBackup = button(g, "RestoreBackup", lines("Backup\rterugzetten"), midX, 196, midW, 56);
    RestoreBackup->hide();
    StartNewWSL = button(g, "StartNewWSL", lines("Nieuwe\rliturgielijst\raanmaken"), midX, 260, midW, 56);
    StartNewWSL->setEnabled(false);
    OpenDoc1 = button(g, "OpenDoc1", lines("Open\rdeze documenten\ren kopieer\rmaterial\rnaar LD"), midX, 324, midW,
                      88);
    SpeedButton3 = button(g, "SpeedButton3", QString(), midX, 420, midW, 28);
    SpeedButton3->setIcon(standardIcon(style(), QStyle::SP_BrowserReload));
    SpeedButton3->hide();
    // Sits on the client area and not on the guarded layer, so the user can ask to close during an
    // operation; closeEvent then puts the closing off. The ampersand makes Alt+A the shortcut.
    BitBtn1 = button(c, "BitBtn1", QStringLiteral("&Afsluiten"), midX, 648, midW, 36);
    BitBtn1->setIcon(standardIcon(style(), QStyle::SP_DialogCloseButton));

    // Medium side.
    constexpr int medX = 593, medW = 213;
    RadioGroup3 = new RadioGroup(g, 2);
    RadioGroup3->setObjectName(QStringLiteral("RadioGroup3"));
    // Spans the middle column and the medium side: from 464 to 593 + 213 = 806, so 342 wide.
    RadioGroup3->setGeometry(midX, 2, medX + medW - midX, 50);
    RadioGroup3->setTitle(QStringLiteral(" Data overdracht via "));
    // Index 0 is the removable drive and index 1 is Dropbox. hideDropboxParts sets 0 and the
    // import connection in connectDialogs sets 1, so the order must stay.
    RadioGroup3->setItems({QStringLiteral("Removable drive"), QStringLiteral("Dropbox")});
    Label5 = label(c, "Label5", QStringLiteral("Select the removable media to use:"), medX, 60, medW);
    Label2 = label(c, "Label2", QStringLiteral("USB drive: "), medX, 79, 163);
    SpeedButton11 = iconButton(c, "SpeedButton11", QStyle::SP_DirOpenIcon, "Windows Explorer", 760, 76);
    TILed1 = new TTILed(c);
    TILed1->setObjectName(QStringLiteral("TILed1"));
    TILed1->setFixedSize(20, 20);
    TILed1->move(786, 76);
    // The names count from 1 and the array from 0: driveButtons[0] is RadioButton1 at y 94, and
    // driveButtons[11] is RadioButton12 at y 94 + 176 = 270. The buttons start hidden, and
    // FormCreate looks them up again by these names.
    for (int i = 0; i < 12; ++i) {
        const QByteArray name = "RadioButton" + QByteArray::number(i + 1);
        driveButtons[i] = place<QRadioButton>(g, name.constData(), medX, 94 + 16 * i, medW, 16);
        driveButtons[i]->hide();
    }
    Panel4 = place<QFrame>(c, "Panel4", 588, MediumController::kMediumPanelTop, 2,
                           MediumController::kMediumPanelHeightUsb);
    Panel4->setFrameShape(QFrame::VLine);
    Panel4->setFrameShadow(QFrame::Sunken);
    CheckListBox2 = place<CheckListBox>(g, "CheckListBox2", medX, MediumController::kMediumPanelTop, medW,
                                        MediumController::kMediumPanelHeightUsb);
    RadioGroup2 = new RadioGroup(g, 3);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    RadioGroup2->setGeometry(medX, 625, medW, 44);
    RadioGroup2->setTitle(QStringLiteral("Selecteer:"));
    RadioGroup2->setItems({QStringLiteral("All"), QStringLiteral("week"), QStringLiteral("None")});

    // Service-date browser (shown on the Dropbox medium only).
    SpeedButton5 = iconButton(g, "SpeedButton5", QStyle::SP_ArrowBack, "BAck", medX, 468, 30, 24);
    SpeedButton6 = iconButton(g, "SpeedButton6", QStyle::SP_ArrowForward, "Forward", medX + 34, 468, 30, 24);
    SpeedButton12 = iconButton(c, "SpeedButton12", QStyle::SP_DirOpenIcon, "Windows Explorer", medX + 68, 468, 30, 24);
    Label9 = label(c, "Label9", QString(), medX, 517, 190);
    TILed2 = new TTILed(c);
    TILed2->setObjectName(QStringLiteral("TILed2"));
    TILed2->setFixedSize(20, 20);
    TILed2->move(786, 514);
    ZondagListbox = place<ListBox>(g, "ZondagListbox", medX, 536, medW, 150);

    // Templates the worship list builder is made from.
    Memo1 = hiddenMemo(c, "Memo1");
    Memo2 = hiddenMemo(c, "Memo2");
    Liturgielijst = hiddenMemo(c, "Liturgielijst");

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

    // Intervals are in milliseconds. The Dropbox status check is the one timer that runs from the
    // start, once a second; the other three wait until something starts them.
    Timer1 = timer(this, "Timer1", 1000, false);
    NewWSLTimer = timer(this, "NewWSLTimer", 500, false);
    CheckropboxSatusTimer = timer(this, "CheckropboxSatusTimer", 1000, true);
    CloseLDTimer = timer(this, "CloseLDTimer", 1000, false);

    // Keeps the layer, which is as large as the client area, beneath the controls placed directly
    // on that area. On top it would cover them and take their mouse clicks.
    g->lower();
    // The menu bar takes its height from the window and not from the central widget, so it is
    // added to the client height.
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
}

void TForm1::connectHandlers()
{
    connect(RadioGroup1, &RadioGroup::clicked, this, &TForm1::RadioGroup1Click);
    connect(RadioGroup2, &RadioGroup::clicked, this, &TForm1::RadioGroup2Click);
    connect(RadioGroup3, &RadioGroup::clicked, this, &TForm1::RadioGroup3Click);
    // The drive buttons share one slot that gets no argument, so the medium controller has to work
    // out for itself which button is chosen.
    for (QRadioButton *b : driveButtons)
        connect(b, &QRadioButton::clicked, this, &TForm1::RadioButton1Click);

    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(NewWSLTimer, &QTimer::timeout, this, &TForm1::NewWSLTimerTimer);
    connect(CheckropboxSatusTimer, &QTimer::timeout, this, &TForm1::CheckDropboxSatusTimerTimer);
    connect(CloseLDTimer, &QTimer::timeout, this, &TForm1::CloseLDTimerTimer);

    connect(SpeedButton1, &QPushButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(StartNewWSL, &QPushButton::clicked, this, &TForm1::StartNewWSLClick);
    connect(SpeedButton2, &QPushButton::clicked, this, &TForm1::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TForm1::SpeedButton3Click);
    connect(RestoreBackup, &QPushButton::clicked, this, &TForm1::RestoreBackupClick);
    connect(DelLDDirs, &QPushButton::clicked, this, &TForm1::DelLDDirsClick);
    connect(ImportFromOtherUser, &QPushButton::clicked, this, &TForm1::ImportFromOtherUserClick);
    connect(SpeedButton5, &QPushButton::clicked, this, &TForm1::SpeedButton5Click);
    connect(SpeedButton6, &QPushButton::clicked, this, &TForm1::SpeedButton6Click);
    connect(ZondagListbox, &ListBox::chosen, this, &TForm1::ZondagListboxClick);
    // These eight share one slot that tells them apart by the sender's object name. A new Explorer
    // button has to be added to this list and be known by name to the panels controller.
    for (QPushButton *b : {SpeedButton4, SpeedButton7, SpeedButton8, SpeedButton9, SpeedButton10, SpeedButton11,
                           SpeedButton12, SpeedButton13})
        connect(b, &QPushButton::clicked, this, &TForm1::ExplorerButtonClick);
    // Leads through QWidget::close to closeEvent, as a close from the window frame does, so the
    // closing steps exist in one place.
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);

    // The signal carries the row that was clicked, and the slot adds the list and the folder that
    // belong to it.
    connect(PowerpointCheckListBox, &CheckListBox::rightClicked, this, &TForm1::PowerpointCheckListBoxMouseDown);
    connect(MediaCheckListBox, &CheckListBox::rightClicked, this, &TForm1::MediaCheckListBoxMouseDown);
    connect(InfoCheckListBox, &CheckListBox::rightClicked, this, &TForm1::InfoCheckListBoxMouseDown);

    connect(Options1, &QAction::triggered, this, &TForm1::Options1Click);
    connect(Importfromteammember1, &QAction::triggered, this, &TForm1::Importfromteammember1Click);
    connect(CleanupLDdirs1, &QAction::triggered, this, &TForm1::CleanupLDdirs1Click);
    connect(About2, &QAction::triggered, this, &TForm1::About2Click);

    connect(OpenDoc1, &QPushButton::clicked, this, &TForm1::OpenDoc1Click);
}

// The order follows the references the constructors take: the panels need the service dates, the
// medium side needs the panels, and transfers and documents need the operation mode. The start-up
// comes last because its view of the window uses the medium side and the languages.
void TForm1::createControllers()
{
    m_operations = new OperationMode(this);
    m_operations->guard(m_guarded);
    // These menu items are not on the guarded layer, so they are guarded one by one. About2 is
    // left out and stays usable during an operation.
    for (QAction *a : {Options1, Importfromteammember1, CleanupLDdirs1})
        m_operations->guard(a);
    // Carries out a close that closeEvent put off. The zero timer makes it happen on a later pass
    // of the event loop, after the code that ended the operation has returned.
    connect(m_operations, &OperationMode::ended, this, [this] {
        if (m_closeWhenIdle)
            QTimer::singleShot(0, this, &QWidget::close);
    });

    // One array goes to both the panels and the transfers, so an index means the same list in
    // both. The order is not that of the screen: Info stands beside PowerPoint there but is last
    // here, after Export. Adding or moving a list affects both controllers.
    const std::array<CheckListBox *, 6> pcBoxes{WorshipChecklistbox, InfoScreensCheckListBox, PowerpointCheckListBox,
                                                MediaCheckListBox,   ExportCheckListBox,      InfoCheckListBox};
    m_serviceDates = new ServiceDateController({ZondagListbox, Label9, SpeedButton5, SpeedButton6}, m_services, m_state,
                                               this);
    m_panels = new PanelsController({pcBoxes, CheckListBox2, RadioGroup1, RadioGroup2, RestoreBackup, Panel5},
                                    m_services, m_state, *m_serviceDates, this);
    // Filled by position, with neighbours of equal type such as RadioGroup1 and RadioGroup2. The
    // empty braces at the end stand for dropboxOnly, which is filled next.
    MediumControls medium{Label2,       Label5,        driveButtons,  RadioGroup3,  RadioGroup1,
                          RadioGroup2,  CheckListBox2, Panel4,        SpeedButton1, SpeedButton2,
                          SpeedButton3, Timer1,        ZondagListbox, Label9,       {}};
    // Not the same list as the one given to WindowAtStart below: StartNewWSL is missing here,
    // while the service-date controls and OpenDoc1 are missing there. A new Dropbox control may
    // belong in one or in both.
    medium.dropboxOnly = {ZondagListbox, Label9, SpeedButton5, SpeedButton6, SpeedButton12, OpenDoc1, TILed1, TILed2};
    m_medium = new MediumController(medium, m_services, m_state, *m_panels, this);
    // m_dialogs is read when the signal arrives and not now, so the dialogs can be set after
    // construction. Without a settings dialog the request does nothing.
    connect(m_medium, &MediumController::settingsRequested, this, [this] {
        if (m_dialogs.settings)
            modal(m_dialogs.settings);
    });
    m_dropboxLeds = new DropboxLedController(TILed1, TILed2, m_services, m_state, *m_serviceDates, this);
    m_transfers = new TransferController({pcBoxes, CheckListBox2, ProgressBar1, ProgressBar2, RestoreBackup, Panel5,
                                          Label12, CloseLDTimer},
                                         m_services, m_state, *m_operations, this);
    connect(m_transfers, &TransferController::listingsChanged, m_panels, &PanelsController::RefreshFileInfo);
    // After a clean-up the same handler runs as for a click on the reload button.
    connect(m_transfers, &TransferController::cleanedUp, m_medium, &MediumController::SpeedButton3Click);
    connect(m_transfers, &TransferController::importRequested, this, [this] {
        if (!m_dialogs.importMember)
            return;
        // The caption is the menu item's, as the loaded language words it.
        m_dialogs.importMember->setWindowTitle(Importfromteammember1->text());
        modal(m_dialogs.importMember);
    });
    m_openDocs = new OpenDocumentsController({ZondagListbox, StartNewWSL, NewWSLTimer}, m_services, m_state,
                                             *m_operations, *m_serviceDates, this);
    connect(m_openDocs, &OpenDocumentsController::listingsChanged, m_panels, &PanelsController::RefreshFileInfo);
    connect(m_openDocs, &OpenDocumentsController::cleanedUp, m_medium, &MediumController::SpeedButton3Click);
    m_languages = new LanguageRelabelling(m_state, this);
    m_languages->addWindow(QStringLiteral("Form1"), centralWidget(), MainMenu1->actions());
    connect(m_languages, &LanguageRelabelling::relabelled, m_serviceDates, &ServiceDateController::retitle);
    // The start-up gets the window through this object and keeps to its interface. It is passed on
    // as a reference, so m_startWindow has to stay alive for as long as the start-up uses it.
    m_startWindow = std::make_unique<WindowAtStart>(WindowAtStart::Parts{this,
                                                                         RadioGroup1,
                                                                         RadioGroup2,
                                                                         RadioGroup3,
                                                                         {TILed1, TILed2, StartNewWSL},
                                                                         ImportFromOtherUser,
                                                                         Importfromteammember1,
                                                                         CheckListBox2,
                                                                         m_medium,
                                                                         m_languages});
    m_startup = new StartupSequence(*m_startWindow, m_services, m_host, m_state, this);
}

int TForm1::modal(QDialog *dialog) { return m_host.showModal(dialog); }

// To be called once, after the constructor, because it uses the start-up and the languages made
// there. A second call would add another settings controller with its own connections. The dialogs
// are stored first, since connectDialogs reads them from m_dialogs.
void TForm1::setDialogs(const Dialogs &d)
{
    m_dialogs = d;
    m_startup->setDialogs(d);
    m_languages->addWindow(QStringLiteral("Form2"), d.settings);
    m_languages->addWindow(QStringLiteral("Form3"), d.newWorshipList);
    m_languages->addWindow(QStringLiteral("Form7"), d.importMember);
    connectDialogs();
}

// The dialogs' controllers tell the window what changed; the window answers here.
void TForm1::connectDialogs()
{
    const Dialogs &d = m_dialogs;
    if (TForm2 *settings = d.settings) {
        auto *c = new SettingsController(*settings, m_services, m_host, m_state, iniPath(), settings);
        connect(c, &SettingsController::languageChosen, this, &TForm1::switchLanguageKeepingChoices);
        // Goes through the start-up's view of the window so that the button and the menu item
        // change together.
        connect(c, &SettingsController::importAvailable, this,
                [this](bool available) { m_startWindow->showImport(available); });
        connect(c, &SettingsController::preferredMediumChosen, RadioGroup3, &RadioGroup::setItemIndex);
        // Runs after the three connections above, so a language, import or medium signal sent
        // during this call already reaches the window.
        c->FormCreate();
        // The name texts live in the run state and have to be handed to the dialog again after
        // each relabelling. With the dialog as context object, the connection ends when the dialog
        // is destroyed.
        connect(m_languages, &LanguageRelabelling::relabelled, settings,
                [this, settings] { settings->setNameTexts(m_state.texts.selectName, m_state.texts.addName); });
        // The administrator part needs both dialogs; if one is missing, no controller is made and
        // the request from the settings dialog has no receiver here.
        if (d.password && d.administrator) {
            auto *admin = new AdministratorController(m_services, m_host, m_state, iniPath(), d.password,
                                                      d.administrator, this);
            admin->setObjectName(QStringLiteral("AdministratorController"));
            connect(settings, &TForm2::administratorSettingsRequested, admin, &AdministratorController::open);
        }
    }
    // Not named "import": the formatter takes that for a module import.
    if (TForm7 *importDialog = d.importMember) {
        // The imported set is shown on the own Dropbox medium, then loaded.
        connect(importDialog, &TForm7::importedSetCopied, this, [this] {
            // Index 1 is Dropbox. The group is set first, then its click handler and the reload
            // handler are called directly, in the order a user would go through them.
            RadioGroup3->setItemIndex(1);
            RadioGroup3Click();
            SpeedButton3Click();
        });
        connect(importDialog, &TForm7::importedSetReady, m_transfers, &TransferController::loadImportedSet);
    }
    // The check on m_newWorshipList keeps a later call from making a second controller and
    // connecting its signals twice.
    if (d.newWorshipList && !m_newWorshipList) {
        m_newWorshipList = new NewWorshipListController(d.newWorshipList, m_services, m_host, m_state, *m_operations,
                                                        *m_serviceDates, iniPath(), m_bibles, this);
        // Starting a new list stops the timer that drives the blinking, since each of its ticks
        // calls blink().
        connect(m_newWorshipList, &NewWorshipListController::started, NewWSLTimer, &QTimer::stop);
        connect(m_newWorshipList, &NewWorshipListController::cleanupDue, this, &TForm1::AskCleanupBeforeLoad);
        connect(m_newWorshipList, &NewWorshipListController::listMade, this, &TForm1::DriveList);
    }
}

// The settings dialog's language: a reload refills the groups, whose choices stay.
void TForm1::switchLanguageKeepingChoices(const QString &code)
{
    // The indexes are read before the reload and written back after it. With week, none and
    // Dropbox chosen, chosen holds 1, 2 and 1, and these go back to the same groups. This relies
    // on the language tables keeping the items in the same order.
    const std::array<RadioGroup *, 3> groups{RadioGroup1, RadioGroup2, RadioGroup3};
    std::array<int, 3> chosen{};
    for (size_t i = 0; i < groups.size(); ++i)
        chosen[i] = groups[i]->itemIndex();
    TaalSelect(code);
    for (size_t i = 0; i < groups.size(); ++i)
        groups[i]->setItemIndex(chosen[i]);
}

// The controller exists only after setDialogs was given a worship list dialog; until then a click
// does nothing.
void TForm1::StartNewWSLClick()
{
    if (m_newWorshipList)
        m_newWorshipList->StartNewWSLClick();
}

void TForm1::setSplash(TSplashscreen *s) { m_startup->setSplash(s); }

QString TForm1::iniPath() const { return m_startup->iniPath(); }

bool TForm1::halted() const { return m_startup->halted(); }

void TForm1::FormCreate()
{
    m_startup->FormCreate();
    // findChild searches through all levels, so it reaches the buttons although they sit on the
    // guarded layer and not directly on the central widget. A name that does not match would leave
    // a null pointer in the array.
    for (int i = 0; i < 12; ++i)
        driveButtons[i] = centralWidget()->findChild<QRadioButton *>(QStringLiteral("RadioButton%1").arg(i + 1));
}

void TForm1::FormShow() { m_startup->FormShow(); }
void TForm1::Initialise() { m_startup->Initialise(); }
void TForm1::FormClose()
{
    // The two indexes are the PC selection and the medium selection, in the same order as
    // setSelections takes them at the start.
    ClosingSequence(m_services, m_state, iniPath()).FormClose(RadioGroup1->itemIndex(), RadioGroup2->itemIndex());
}

void TForm1::About2Click()
{
    if (m_dialogs.about)
        modal(m_dialogs.about);
}

// After a load the presentation program is started, and this program is done.
void TForm1::CloseLDTimerTimer()
{
    // The timer would repeat each second, so it is stopped before anything else. Otherwise the
    // program could be started again, for instance while closeEvent waits for an operation to end.
    CloseLDTimer->stop();
    // Without a known executable nothing is started, but this window still closes.
    if (!m_state.ldExecutable.isEmpty())
        m_services.platform.startProgram(m_state.ldExecutable);
    close();
}

void TForm1::NewWSLTimerTimer() { m_openDocs->blink(); }

void TForm1::TaalSelect(const QString &code) { m_languages->TaalSelect(code); }
// These three are fixed entries to TaalSelect. Unlike switchLanguageKeepingChoices, they do not
// put the choices of the radio groups back.
void TForm1::LoadNLtekst() { TaalSelect(QStringLiteral("NL")); }
void TForm1::LoadUKtekst() { TaalSelect(QStringLiteral("UK")); }
void TForm1::LoadDetekst() { TaalSelect(QStringLiteral("DE")); }

void TForm1::CheckDropboxSatusTimerTimer() { m_dropboxLeds->CheckDropboxSatusTimerTimer(); }

void TForm1::DriveList() { m_medium->DriveList(); }
void TForm1::RadioGroup3Click() { m_medium->RadioGroup3Click(); }
void TForm1::USBDriveList() { m_medium->USBDriveList(); }
void TForm1::DropboxDriveList() { m_medium->DropboxDriveList(); }
void TForm1::RadioButton1Click() { m_medium->RadioButton1Click(); }
void TForm1::Timer1Timer() { m_medium->Timer1Timer(); }
void TForm1::SpeedButton3Click() { m_medium->SpeedButton3Click(); }
// The menu item is guarded already; the test here also covers a call that does not come through
// the menu. During an operation the call is dropped and not kept for later.
void TForm1::Options1Click()
{
    // The settings dialog rewrites the folders and the member a running operation works with.
    if (!m_operations->running())
        m_medium->Options1Click();
}

void TForm1::RefreshFileInfo() { m_panels->RefreshFileInfo(); }
void TForm1::RefreshLocalFileInfo() { m_panels->RefreshLocalFileInfo(); }
void TForm1::RefreshUSBFileInfo() { m_panels->RefreshUSBFileInfo(); }
void TForm1::RefreshDropBoxFileInfo() { m_panels->RefreshDropBoxFileInfo(); }
void TForm1::RadioGroup1Click() { m_panels->RadioGroup1Click(); }
void TForm1::RadioGroup2Click() { m_panels->RadioGroup2Click(); }
// The folder is passed with its trailing backslash, together with the list and the clicked row.
// The media and info handlers follow the same form.
void TForm1::PowerpointCheckListBoxMouseDown(int row)
{
    m_panels->openItem(PowerpointCheckListBox, row, "PowerPoint\\");
}
void TForm1::MediaCheckListBoxMouseDown(int row) { m_panels->openItem(MediaCheckListBox, row, "media\\"); }
void TForm1::InfoCheckListBoxMouseDown(int row) { m_panels->openItem(InfoCheckListBox, row, "info\\"); }

void TForm1::ExplorerButtonClick()
{
    // sender() is set only while a signal is being delivered, so a direct call to this slot does
    // nothing. For a click on SpeedButton7 the panels controller gets the text "SpeedButton7".
    if (const QObject *button = sender())
        m_panels->explore(button->objectName());
}

void TForm1::ZoekZondag(int offset, const QString &date) { m_serviceDates->ZoekZondag(offset, date); }
void TForm1::ZondagListboxClick() { m_serviceDates->ZondagListboxClick(); }
void TForm1::SpeedButton5Click() { m_serviceDates->SpeedButton5Click(); }
void TForm1::SpeedButton6Click() { m_serviceDates->SpeedButton6Click(); }

void TForm1::SpeedButton1Click() { m_transfers->store(); }
void TForm1::SpeedButton2Click() { m_transfers->load(); }
void TForm1::DelLDDirsClick() { m_transfers->cleanup(); }
// The menu item takes the path of the button, so both stay alike; the import menu item below does
// the same.
void TForm1::CleanupLDdirs1Click() { DelLDDirsClick(); }
// Gives back the answer of the transfer controller, and is also the slot for the worship list's
// cleanupDue signal.
bool TForm1::AskCleanupBeforeLoad() { return m_transfers->askCleanup(); }
void TForm1::RestoreBackupClick() { m_transfers->restore(); }
void TForm1::ImportFromOtherUserClick() { m_transfers->importFromMember(); }
void TForm1::Importfromteammember1Click() { ImportFromOtherUserClick(); }
void TForm1::OpenDoc1Click() { m_openDocs->openDocuments(); }

// There are two ways through. During an operation the event is refused and m_closeWhenIdle
// remembers the wish, so the ended signal closes the window later and this method runs again. With
// no operation running, the closing steps are done and the event is accepted.
void TForm1::closeEvent(QCloseEvent *event)
{
    // The closing steps must not run under a running operation: the close follows its end.
    if (m_operations->running()) {
        // Set before stop() is called below, so the wish is already known if the operation ends
        // during that call.
        m_closeWhenIdle = true;
        // A list being made may wait on a hanging Bible reader: it is ended, not waited for.
        if (m_operations->current() == OperationMode::Kind::WorshipList && m_newWorshipList)
            m_newWorshipList->stop();
        event->ignore();
        return;
    }
    // A window can get more than one close event, so the start-up keeps the mark that the closing
    // steps were done. It is set before they run, which also keeps a nested close from repeating
    // them.
    if (!m_startup->closed()) {
        m_startup->markClosed();
        // The timers stop before FormClose, so no tick can start a status check, a blink or the
        // presentation program while the closing steps run.
        for (QTimer *t : {Timer1, NewWSLTimer, CheckropboxSatusTimer, CloseLDTimer})
            t->stop();
        FormClose();
    }
    event->accept();
}

} // namespace carrivane
