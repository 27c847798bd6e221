/*
 * Builds a fixed-size modal dialog from absolute coordinates and switches it between two sizes.
 * The constructor creates the controls of both views at once; showExtended() resizes the window
 * and moves the two buttons, so whatever lies right of x 327 or below y 192 is cut off in the
 * small view. Showing runs through setVisible(), which emits shown() while the dialog is still
 * hidden, so a listener can resize it first. Closing runs through done(), which emits closed()
 * last.
 */
#include "worship/ui/TForm3.h"

#include "widgets/RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace carrivane {

namespace {

// Returns the widget with its own type, so a new control can be named, positioned and assigned to
// its member in one expression.
template <typename W>
W *place(W *w, const char *name, int x, int y, int width, int height)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(x, y, width, height);
    return w;
}

// The explicit hide() matters: Qt shows children along with their parent unless they were hidden
// by hand.
QLabel *hidden(QWidget *parent, const char *name, const QString &text = {})
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->hide();
    return l;
}

} // namespace

TForm3::TForm3(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Carrivale"));
    setModal(true);

    // The small view: date, time slots, the switch and the buttons.
    // The date of the chosen service; a service the browser does not list (a weekday) is
    // typed here.
    DateEdit = place(new QLineEdit(this), "DateEdit", 8, 8, 120, 22);
    RadioGroup1 = place(new RadioGroup(this), "RadioGroup1", 8, 34, 200, 118);
    RadioGroup1->setTitle(QStringLiteral("Tijdstip van de dienst"));
    ExtendedFeatures = place(new QCheckBox(QStringLiteral("Extended features"), this), "ExtendedFeatures", 8, 160, 200,
                             22);

    // Songs and readings.
    CreateWorshipinfoscreen = place(new QCheckBox(QStringLiteral("Create new WorshipInfoscreen"), this),
                                    "CreateWorshipinfoscreen", 340, 8, 260, 22);
    CreateWorshipinfoscreen->setChecked(true);
    SongsLabel = place(new QLabel(QStringLiteral("Te zingen liederen:"), this), "SongsLabel", 340, 34, 260, 18);
    Liedlijst = place(new QPlainTextEdit(this), "Liedlijst", 340, 54, 260, 250);
    BijbelversieCombo = place(new QComboBox(this), "BijbelversieCombo", 620, 8, 180, 24);
    // Editable: a remembered version that is no longer listed still shows.
    BijbelversieCombo->setEditable(true);
    BijbelversieCombo->setInsertPolicy(QComboBox::NoInsert);
    BijbelversieCombo->lineEdit()->setPlaceholderText(QStringLiteral("Bijbelversie"));
    // Two lines: the English caption does not fit on one.
    Label1 = place(new QLabel(QStringLiteral("Bijbelezingen"), this), "Label1", 620, 36, 290, 32);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    const char *bookNames[] = {"BijbelboekCombo1", "BijbelboekCombo2", "BijbelboekCombo3"};
    const char *passageNames[] = {"Schriftlezing1", "Schriftlezing2", "Schriftlezing3"};
    // Pointers to the members let the loop fill them; index k must mean the same row in all four
    // arrays.
    QComboBox **books[] = {&BijbelboekCombo1, &BijbelboekCombo2, &BijbelboekCombo3};
    QLineEdit **fields[] = {&Schriftlezing1, &Schriftlezing2, &Schriftlezing3};
    for (int k = 0; k < 3; ++k) {
        QComboBox *box = place(new QComboBox(this), bookNames[k], 620, 72 + 32 * k, 160, 24);
        // A typed name that matches no book is allowed, as it always was.
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->lineEdit()->setPlaceholderText(QStringLiteral("Bijbelboek"));
        // Real text, not the placeholder: currentText() gives "Bijbelboek" until it is changed,
        // and the placeholder appears only once the field is cleared.
        box->setEditText(QStringLiteral("Bijbelboek"));
        *books[k] = box;
        QLineEdit *field = place(new QLineEdit(this), passageNames[k], 786, 72 + 32 * k, 124, 24);
        // Three digits everywhere: Psalm 119:105.
        field->setInputMask(QStringLiteral("000:000-000:000;_"));
        *fields[k] = field;
    }
    ReaderStatus = place(new QLabel(this), "ReaderStatus", 620, 172, 290, 136);
    ReaderStatus->setWordWrap(true);
    ReaderStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    BibleFileName = hidden(this, "BibleFileName");
    BibleName = hidden(this, "BibleName");
    Boek1Nr = hidden(this, "Boek1Nr", QStringLiteral("0"));
    Boek2NR = hidden(this, "Boek2NR", QStringLiteral("0"));
    Boek3Nr = hidden(this, "Boek3Nr", QStringLiteral("0"));

    // The backgrounds, below the small view.
    auto *heading = place(new QLabel(QStringLiteral("------------ Backgrounds ------------"), this), "Label2", 8, 196,
                          320, 18);
    heading->setAlignment(Qt::AlignCenter);
    const char *captions[] = {"Default", "Songlist/worship sequence", "Readings", "Infoscreens"};
    const char *previewNames[] = {"DefaultLDImagePlaceHolder", "DefaultSongListImagePlaceHolder",
                                  "DefaultReadingsImagePlaceHolder", "DefaultInfoSceeenImagePLaceHolder"};
    QLabel **previewSlots[] = {&DefaultLDImagePlaceHolder, &DefaultSongListImagePlaceHolder,
                               &DefaultReadingsImagePlaceHolder, &DefaultInfoSceeenImagePLaceHolder};
    for (int i = 0; i < 4; ++i) {
        auto *caption = place(new QLabel(QString::fromLatin1(captions[i]), this), "", 8 + 80 * i, 214, 76, 48);
        caption->setObjectName(QStringLiteral("Label%1").arg(3 + i));
        caption->setWordWrap(true);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        QLabel *preview = place(new QLabel(this), previewNames[i], 8 + 80 * i, 264, 76, 57);
        preview->setScaledContents(true);
        preview->setFrameShape(QFrame::Box);
        *previewSlots[i] = preview;
    }

    // Position 0, 0 is provisional: showExtended() at the end of the constructor moves both
    // buttons. It dereferences them, so that call has to come after they exist.
    BitBtn1 = place(new QPushButton(QStringLiteral("OK"), this), "BitBtn1", 0, 0, 75, 25);
    BitBtn1->setDefault(true);
    BitBtn2 = place(new QPushButton(QStringLiteral("Cancel"), this), "BitBtn2", 0, 0, 75, 25);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    showExtended(false);
}

void TForm3::showExtended(bool extended)
{
    const QSize size = extended ? kExtendedSize : kSmallSize;
    setFixedSize(size);
    BitBtn2->move(extended ? QPoint(741, 316) : QPoint(220, 83));
    BitBtn1->move(extended ? QPoint(821, 316) : QPoint(220, 114));
    keepOnScreen();
}

void TForm3::keepOnScreen()
{
    const QScreen *s = screen();
    // A hidden dialog is left where it is; setVisible() calls this again once it is shown.
    if (!isVisible() || !s)
        return;
    const QRect free = s->availableGeometry();
    const QRect frame = frameGeometry();
    QPoint at = frame.topLeft();
    // right() is the last pixel inside, hence the + 1. On a screen from 0 to 1919, a frame 920
    // wide at x 1200 goes to 1919 + 1 - 920 = 1000. qMax comes last so that the left or top edge
    // wins when the frame is larger than the screen: 800 - 920 = -120 is raised to 0.
    at.setX(qMax(free.left(), qMin(at.x(), free.right() + 1 - frame.width())));
    at.setY(qMax(free.top(), qMin(at.y(), free.bottom() + 1 - frame.height())));
    if (at != frame.topLeft())
        move(at);
}

// Calls are not counted: one setBusy(false) ends any number of setBusy(true).
void TForm3::setBusy(bool busy)
{
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

// displayText() keeps the blanks of the mask where text() would drop them, so each digit stays at
// its fixed position: 119:105 typed alone reads "119:105-   :   ".
QString TForm3::passageText(const QLineEdit *field)
{
    // Positions nobody typed in read as blanks, so an untouched field reads "   :  -   :   ".
    return field->displayText().replace(u'_', u' ');
}

void TForm3::setVisible(bool visible)
{
    // Each showing re-reads the settings and may size the dialog for the full view: that
    // happens first, so the dialog is placed for the size it shows with.
    if (visible && !isVisible())
        emit shown();
    QDialog::setVisible(visible);
    // A showExtended() called from a shown() handler found the dialog still hidden and skipped
    // this check.
    if (visible)
        keepOnScreen();
}

// accept() and reject() both end here, and so does Escape, which Qt turns into reject(). The base
// call hides the dialog, so a listener of closed() finds it already hidden.
void TForm3::done(int result)
{
    QDialog::done(result);
    emit closed();
}

} // namespace carrivane
