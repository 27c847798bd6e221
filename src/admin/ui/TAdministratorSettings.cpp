/*
 * Builds the dialog for the five default file names: a label, an edit field and a "?" button for
 * each, with OK and Cancel below. The constructor leaves the controls in members, through which
 * AdministratorController connects the "?" buttons, fills the fields before the dialog is shown
 * and reads them after it has closed. OK and Cancel do no more here than end the dialog with their
 * result.
 */
#include "admin/ui/TAdministratorSettings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace carrivane {

// The controls, named and placed; their behaviour belongs to the administration area.
TAdministratorSettings::TAdministratorSettings(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AdministratorSettings"));
    setWindowTitle(QStringLiteral("Administrator Settings"));
    setModal(true);

    auto *grid = new QGridLayout(this);
    int row = 0;
    // Adds one field in two grid rows, the label across both columns and the edit with its button
    // below it. The edit is returned, while `button` is a reference to the member pointer and is
    // set through it. `row` is shared by all calls: the first uses rows 0 and 1, and after the
    // fifth it stands at 10, the row of OK and Cancel.
    auto field = [&](const char *editName, const char *label, const char *buttonName, QPushButton *&button) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(editName));
        auto *l = new QLabel(QString::fromLatin1(label), this);
        l->setBuddy(edit);
        button = new QPushButton(QStringLiteral("?"), this);
        button->setObjectName(QString::fromLatin1(buttonName));
        button->setToolTip(QStringLiteral("Select folder"));
        button->setFixedWidth(28);
        grid->addWidget(l, row++, 0, 1, 2);
        grid->addWidget(edit, row, 0);
        grid->addWidget(button, row++, 1);
        return edit;
    };
    DefaultLDSettingsToBeSynchronised1 = field("DefaultLDSettingsToBeSynchronised1",
                                               "Default Lumidra (options) settings to be synchronised", "SpeedButton6",
                                               SpeedButton6);
    DefaultLDTSelect = field("DefaultLDTSelect", "Default Settings File", "SpeedButton1", SpeedButton1);
    DefaultLDISongListSelect = field("DefaultLDISongListSelect", "Default Infoscreen SongList", "SpeedButton2",
                                     SpeedButton2);
    DefaultLDIReadingSelect = field("DefaultLDIReadingSelect", "Default Infoscreen Readings", "SpeedButton4",
                                    SpeedButton4);
    DefaultLDWSelect = field("DefaultLDWSelect", "Default WorshipTemplate", "SpeedButton3", SpeedButton3);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Created without a parent; addLayout below hands it to the grid, which then owns it.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    grid->addLayout(buttons, row, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    setMinimumWidth(440);
}

} // namespace carrivane
