/*
 * Lays out the settings dialog in code and turns window events into signals; what the fields mean
 * is left to the listener. The constructor places the widgets from top to bottom on a two-column
 * grid, with one row counter that every block moves on. A show by the program is reported after
 * the base class has handled it. A request to cancel is only passed on, so the dialog stays open
 * until a listener calls done().
 */
#include "settings/ui/TForm2.h"

#include "widgets/RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace carrivane {

namespace {

// Returns the widget with its own type, so that creating, naming and storing it fit in one
// expression.
template <typename W>
W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QPushButton *pickButton(QWidget *parent, const char *name)
{
    auto *b = named(new QPushButton(QStringLiteral("?"), parent), name);
    b->setToolTip(QStringLiteral("Select folder"));
    b->setFixedWidth(28);
    return b;
}

} // namespace

TForm2::TForm2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Settings Carrivale"));
    setModal(true);

    auto *grid = new QGridLayout(this);
    int row = 0;
    // Takes two rows and moves the shared counter past both: the first call finds row 5, puts the
    // label there over both columns and the field with its button in row 6, and leaves 7.
    auto labelled = [&](QLabel *label, QWidget *field, QWidget *button = nullptr) {
        label->setBuddy(field);
        grid->addWidget(label, row++, 0, 1, 2);
        grid->addWidget(field, row, 0);
        if (button)
            grid->addWidget(button, row, 1);
        ++row;
    };

    NaamCombo = named(new QComboBox(this), "NaamCombo");
    IDEdit1 = named(new QLineEdit(this), "IDEdit1");
    IDEdit1Label = named(new QLabel(this), "IDEdit1Label");
    IDEdit1->hide(); // the name list lies over it
    auto *nameCell = new QWidget(this);
    // A hidden widget takes no room in a layout, so the list and the edit share this cell as long
    // as only one of them is visible.
    auto *nameLayout = new QHBoxLayout(nameCell);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameLayout->addWidget(NaamCombo, 1);
    nameLayout->addWidget(IDEdit1, 1);
    IDEdit1Label->setBuddy(IDEdit1);
    grid->addWidget(IDEdit1Label, row++, 0, 1, 2);
    grid->addWidget(nameCell, row++, 0, 1, 2);
    BitBtn3 = named(new QPushButton(this), "BitBtn3");
    BitBtn4 = named(new QPushButton(QStringLiteral("Cancel"), this), "BitBtn4");
    // Shown only in the add-name mode, where it gives up the new name.
    BitBtn4->hide();
    auto *nameButtons = new QHBoxLayout;
    nameButtons->addWidget(BitBtn3);
    nameButtons->addWidget(BitBtn4);
    nameButtons->addStretch();
    grid->addLayout(nameButtons, row++, 0, 1, 2);

    RadioGroup1 = named(new RadioGroup(this, 1), "RadioGroup1");
    RadioGroup1->setTitle(QStringLiteral(" This station is: "));
    // The order matters: SettingsController reads index 0 as the home PC and index 1 as the
    // projection PC.
    RadioGroup1->setItems({QStringLiteral("Home PC"), QStringLiteral("Lumidra projection PC")});
    grid->addWidget(RadioGroup1, row++, 0, 1, 2);

    Label1 = named(new QLabel(QStringLiteral("Language: "), this), "Label1");
    LanguageSelect = named(new QComboBox(this), "LanguageSelect");
    // The entries are the language codes themselves and are found by their text, so their order is
    // free.
    LanguageSelect->addItems({QStringLiteral("NL"), QStringLiteral("DE"), QStringLiteral("UK")});
    auto *languageRow = new QHBoxLayout;
    languageRow->addWidget(Label1);
    languageRow->addWidget(LanguageSelect);
    languageRow->addStretch();
    Label1->setBuddy(LanguageSelect);
    grid->addLayout(languageRow, row++, 0, 1, 2);

    LDFolderSelect = named(new QLineEdit(this), "LDFolderSelect");
    SpeedButton1 = pickButton(this, "SpeedButton1");
    labelled(new QLabel(QStringLiteral("Lumidra Data folder (work directory)"), this), LDFolderSelect, SpeedButton1);
    DropboxFolderSelect = named(new QLineEdit(this), "DropboxFolderSelect");
    SpeedButton2 = pickButton(this, "SpeedButton2");
    labelled(new QLabel(QStringLiteral("Dropbox folder"), this), DropboxFolderSelect, SpeedButton2);
    WSLTemplate = named(new QLineEdit(this), "WSLTemplate");
    SpeedButton3 = pickButton(this, "SpeedButton3");
    labelled(new QLabel(QStringLiteral("Default Worshiplist Template"), this), WSLTemplate, SpeedButton3);
    LDDataStructureLocationLocator = named(new QLineEdit(this), "LDDataStructureLocationLocator");
    LDDataBaseLocationLocator = pickButton(this, "LDDataBaseLocationLocator");
    labelled(new QLabel(QStringLiteral("Location of Lumidra DataStructure on the Dropbox"), this),
             LDDataStructureLocationLocator, LDDataBaseLocationLocator);

    CheckBox1 = named(new QCheckBox(QStringLiteral("Permanent connected to the internet"), this), "CheckBox1");
    grid->addWidget(CheckBox1, row++, 0, 1, 2);
    RadioGroup3 = named(new RadioGroup(this, 2), "RadioGroup3");
    RadioGroup3->setTitle(QStringLiteral(" Datatransfer using "));
    // The index is stored as preferredMedia, 0 for removable media and 1 for Dropbox, so a changed
    // order would change the meaning of stored settings.
    RadioGroup3->setItems({QStringLiteral("Removable media"), QStringLiteral("Dropbox")});
    grid->addWidget(RadioGroup3, row++, 0, 1, 2);

    // Buttons must be created before the loop at the end of the constructor, which reaches only
    // those that exist by then.
    AdvancedSettings = named(new QPushButton(QStringLiteral("System Admin Options"), this), "AdvancedSettings");
    BitBtn2 = named(new QPushButton(QStringLiteral("Cancel"), this), "BitBtn2");
    BitBtn1 = named(new QPushButton(QStringLiteral("&Close"), this), "BitBtn1");
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(AdvancedSettings);
    bottom->addStretch();
    bottom->addWidget(BitBtn2);
    bottom->addWidget(BitBtn1);
    grid->addLayout(bottom, row++, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    setMinimumWidth(520); // room for a data-structure path in the Dropbox

    // Enter in the name edit accepts the name; no button of the dialog is pressed by it.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    connect(AdvancedSettings, &QPushButton::clicked, this, &TForm2::administratorSettingsRequested);
}

// QDialog calls this for Escape and for the close box. The base version is left out on purpose, as
// it would close the dialog before the listener has checked anything. The listener closes with
// done(), which does not come back here.
void TForm2::reject() { Q_EMIT cancelRequested(); }

void TForm2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimized window is
    // restored. Reporting it would make FormShow refill the fields and lose what the user has
    // typed.
    if (!event->spontaneous())
        Q_EMIT shown();
}

// These are the words of the normal mode; in the add-name mode SettingsController sets its own on
// the same label and button.
void TForm2::setNameTexts(const QString &selectName, const QString &addName)
{
    IDEdit1Label->setText(selectName);
    BitBtn3->setText(addName);
}

} // namespace carrivane
