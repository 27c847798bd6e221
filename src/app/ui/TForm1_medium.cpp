/*
 * Switches the medium side of the window between USB and Dropbox. RadioGroup3Click records the
 * choice and DriveList restores the base layout, then hands over to USBDriveList or
 * DropboxDriveList, which set labels and buttons and refresh the file panels. With several USB
 * drives the user picks one through RadioButton1Click, and Timer1 can blink the choices until
 * then. The chosen drive root in the run state ties these steps together.
 */
#include "app/ui/TForm1.h"

#include "app/EventLog.h"
#include "app/ui/widgets/CheckListBox.h"
#include "app/ui/widgets/RadioGroup.h"
#include "dropbox/ui/TTILed.h"
#include "panels/MediumSelection.h"
#include "panels/ui/TForm2.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace carrivane {

namespace {

constexpr int kMediumPanelTopBelowChoices = 126;
constexpr int kMediumPanelBottomWithChoices = 617; // just above RadioGroup2 at 625
constexpr int kRadioGroup2TopUsb = 625;
constexpr int kRadioGroup2TopDropbox = 415;
constexpr int kZondagListboxTop = 536;
constexpr int kLabel9Top = 517;
constexpr int kDriveButtonLeft = 593;
constexpr int kDriveButtonTop = 94;
constexpr int kDriveButtonStep = 16;
constexpr int kDriveButtonWidth = 213;

void moveTop(QWidget *w, int top) { w->move(w->x(), top); }

void setBold(QRadioButton *b, bool on)
{
    QFont f = b->font();
    f.setBold(on);
    b->setFont(f);
}

// Qt does not let code untick an auto-exclusive radio button.
void untick(QRadioButton *b)
{
    if (!b->isChecked())
        return;
    // Exclusivity is off only around the change; left off, the drive buttons would no longer
    // exclude each other.
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
}

} // namespace

QDialog *TForm1::settingsDialog() const { return m_dialogs.settings; }

void TForm1::DriveList()
{
    // Undoes what an earlier USBDriveList did for several drives: it may have shown Label5 and the
    // drive buttons, and moved and shrunk the medium list.
    Label5->hide();
    for (QRadioButton *b : driveButtons)
        b->hide();
    moveTop(CheckListBox2, kMediumPanelTop);

    const bool dropbox = m_state.preferredMedium == 1;
    const int height = dropbox ? kMediumPanelHeightDropbox : kMediumPanelHeightUsb;
    CheckListBox2->resize(CheckListBox2->width(), height);
    for (QWidget *w : std::initializer_list<QWidget *>{ZondagListbox, Label9, SpeedButton5, SpeedButton6,
                                                       SpeedButton12, OpenDoc1, TILed1, TILed2})
        w->setVisible(dropbox);
    if (dropbox) {
        moveTop(ZondagListbox, kZondagListboxTop);
        moveTop(Label9, kLabel9Top);
    }
    Panel4->resize(Panel4->width(), dropbox ? height + 11 : height);
    moveTop(RadioGroup2, dropbox ? kRadioGroup2TopDropbox : kRadioGroup2TopUsb);

    CheckListBox2->clearItems();
    CheckListBox2->show();
    if (dropbox)
        DropboxDriveList();
    else
        USBDriveList();
    // Needed when no USB drive is chosen: USBDriveList then refreshes only the PC panels, and that
    // refresh does not apply the selections of the radio groups.
    RadioGroup1Click();
    RadioGroup2Click();
}

void TForm1::RadioGroup3Click()
{
    const int item = RadioGroup3->itemIndex();
    // Item 0 is USB and 1 is Dropbox. With any other index the medium stays as it was, but the
    // layout is still rebuilt.
    if (item == 0 || item == 1) {
        m_state.preferredMedium = item;
        m_state.mediumName = item == 1 ? QStringLiteral("Dropbox") : QStringLiteral("USB");
    }
    DriveList();
}

void TForm1::USBDriveList()
{
    // The earlier choice goes in, and the root that the listing returns replaces it, even when
    // that is empty.
    const UsbDriveListing l = listUsbDrives(m_services.platform, m_state.texts, m_state.chosenDriveRoot);
    m_state.driveList = l.driveList;
    m_state.chosenDriveRoot = l.chosenDriveRoot;

    for (QRadioButton *b : driveButtons) {
        untick(b);
        setBold(b, false);
    }
    // Captions and driveButtons share their index, so the listing may hold at most as many
    // captions as there are buttons.
    const int shown = int(l.choiceCaptions.size());
    Label5->setVisible(l.state == UsbDriveListing::State::SeveralDrives);
    for (int i = 0; i < shown; ++i) {
        QRadioButton *b = driveButtons[i];
        b->setGeometry(kDriveButtonLeft, kDriveButtonTop + kDriveButtonStep * i, kDriveButtonWidth, b->height());
        b->setText(l.choiceCaptions.at(i));
        b->show();
    }
    if (l.state == UsbDriveListing::State::SeveralDrives) {
        // The list starts below the last choice with room for Label2. With 3 drives the buttons
        // start at 94, 110 and 126; the list starts at 126 + 48 = 174, is 617 - 174 = 443 high,
        // and Label2 sits at 158.
        const int top = kMediumPanelTopBelowChoices + kDriveButtonStep * shown;
        moveTop(CheckListBox2, top);
        CheckListBox2->resize(CheckListBox2->width(), kMediumPanelBottomWithChoices - top);
    }
    // With several drives the label is left alone here; RadioButton1Click writes it for the drive
    // that is picked.
    if (l.state != UsbDriveListing::State::SeveralDrives)
        Label2->setText(l.label);
    Label2->setVisible(l.labelVisible);
    if (l.labelVisible)
        Label2->raise();
    // Must be settled before the refresh below, because RefreshUSBFileInfo does not fill a hidden
    // list.
    CheckListBox2->setVisible(l.mediumVisible);
    RadioGroup2->setVisible(l.mediumVisible);
    SpeedButton1->setEnabled(l.transfersEnabled);
    SpeedButton2->setEnabled(l.transfersEnabled);
    SpeedButton3->setEnabled(true);
    // Placed relative to the list, so this has to follow the moves above.
    moveTop(Label2, CheckListBox2->y() - 16);

    if (!m_state.chosenDriveRoot.isEmpty()) {
        Timer1->stop();
        RefreshFileInfo();
    } else {
        if (l.blinking)
            Timer1->start();
        RefreshLocalFileInfo();
    }
}

void TForm1::DropboxDriveList()
{
    // The drive choices may still be blinking from the USB side.
    Timer1->stop();
    Label2->setText(dropboxMediumLabel(m_state.memberName));
    SpeedButton1->setEnabled(true);
    SpeedButton2->setEnabled(true);
    SpeedButton3->setEnabled(true);
    Label2->show();
    Label2->raise();
    CheckListBox2->show();
    RadioGroup2->show();
    moveTop(Label2, CheckListBox2->y() - 16);
    RefreshFileInfo();
}

void TForm1::RadioButton1Click()
{
    Timer1->stop();
    for (QRadioButton *b : driveButtons)
        setBold(b, false);
    // Shown before the refresh, which skips a hidden list. The end of this method hides them again
    // if no drive is chosen.
    CheckListBox2->show();
    RadioGroup2->show();
    Label2->show();

    const int offered = std::min<int>(m_state.driveList.size(), kMaxDriveButtons);
    // Button i stands for entry i of the drive list. If none is checked, the root chosen earlier
    // stays in force.
    for (int i = 0; i < offered; ++i) {
        if (!driveButtons[i]->isChecked())
            continue;
        const DrivePick pick = pickDrive(m_state.driveList, i, m_state.texts);
        Label2->setText(pick.label);
        m_state.chosenDriveRoot = pick.chosenDriveRoot;
    }
    RefreshFileInfo();

    const bool chosen = !m_state.chosenDriveRoot.isEmpty();
    Label2->setVisible(chosen);
    CheckListBox2->setVisible(chosen);
    RadioGroup2->setVisible(chosen);
    SpeedButton1->setEnabled(chosen);
    SpeedButton2->setEnabled(chosen);
}

// Flips the weight of each offered drive button, which makes them blink. Whoever stops the timer
// may catch them in bold, which is why RadioButton1Click resets the font after stopping it.
void TForm1::Timer1Timer()
{
    const int n = std::min<int>(m_state.driveList.size(), kMaxDriveButtons);
    for (int i = 0; i < n; ++i)
        setBold(driveButtons[i], !driveButtons[i]->font().bold());
}

void TForm1::SpeedButton3Click()
{
    DriveList();
    m_services.log.WriteLog(QStringLiteral("Refreshed all directories "));
}

void TForm1::Options1Click()
{
    // The three choices are read before the dialog opens and set again afterwards, so they survive
    // whatever happens to the radio groups meanwhile. RadioGroup3Click then rebuilds the medium
    // side from the restored choice.
    const int pcSelection = RadioGroup1->itemIndex();
    const int mediumSelection = RadioGroup2->itemIndex();
    const int medium = RadioGroup3->itemIndex();
    if (QDialog *dialog = settingsDialog())
        showModal(dialog);
    RadioGroup1->setItemIndex(pcSelection);
    RadioGroup2->setItemIndex(mediumSelection);
    RadioGroup3->setItemIndex(medium);
    RadioGroup3Click();
    Label5->resize(200, Label5->height());
}

} // namespace carrivane
