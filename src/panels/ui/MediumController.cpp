/*
 * Fills and lays out the medium side of the window for either a removable drive or Dropbox.
 * DriveList puts the controls back to their basic layout, then hands over to USBDriveList or
 * DropboxDriveList according to the preferred medium in the run state. That state also carries the
 * drive list and the chosen root from a listing to the later click and timer handlers, which match
 * buttons to drives by index. When several drives are found the choices blink and the medium stays
 * hidden until RadioButton1Click records a pick.
 */
#include "panels/ui/MediumController.h"

#include "core/EventLog.h"
#include "core/RunState.h"
#include "panels/MediumSelection.h"
#include "panels/ui/PanelsController.h"
#include "widgets/CheckListBox.h"
#include "widgets/RadioGroup.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QStorageInfo>
#include <QStyle>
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
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
}

// The volume label, only when the root is where a file system is mounted.
QString volumeLabelOf(const QString &root)
{
    // QStorageInfo describes the volume that holds the path, so for a plain folder it would give
    // the label of the file system around it; comparing the roots rules that out. cleanPath
    // removes the trailing separator, which would otherwise make equal paths differ.
    const QStorageInfo info(root);
    if (!info.isValid() || QDir::cleanPath(info.rootPath()) != QDir::cleanPath(root))
        return {};
    return info.name();
}

} // namespace

MediumController::MediumController(const MediumControls &controls, const Services &services, RunState &state,
                                   PanelsController &panels, QObject *parent)
    : QObject(parent), m_c(controls), m_services(services), m_state(state), m_panels(panels)
{
}

// A mount path does not fit beside the free space: the caption names the drive by what
// identifies it, shortened in the middle, with the full path as the hint.
void MediumController::setDriveCaption(QWidget *target, const QString &caption, const QString &entry, int width)
{
    // The caption must contain the entry exactly as listed, blank included, or nothing is
    // replaced. For a bare drive letter the shown name equals the entry and the caption stays as
    // it was.
    const QString root = driveRootOf(entry);
    QString shown = caption;
    if (!entry.isEmpty() && !root.isEmpty())
        shown.replace(entry, driveShownEntry(entry, volumeLabelOf(root)));
    shown = QFontMetrics(target->font()).elidedText(shown, Qt::ElideMiddle, width);
    if (auto *l = qobject_cast<QLabel *>(target))
        l->setText(shown);
    else if (auto *b = qobject_cast<QAbstractButton *>(target))
        b->setText(shown);
    target->setToolTip(root.isEmpty() ? QString() : QDir::toNativeSeparators(root));
}

// Starts by undoing what an earlier listing with several drives left behind: visible choice
// buttons and a medium box that was moved down and shortened. The order matters, because
// USBDriveList may move, resize or hide the box again after this layout.
void MediumController::DriveList()
{
    m_c.chooseLabel->hide();
    for (QRadioButton *b : m_c.driveButtons)
        b->hide();
    moveTop(m_c.mediumBox, kMediumPanelTop);

    const bool dropbox = m_state.preferredMedium == 1;
    const int height = dropbox ? kMediumPanelHeightDropbox : kMediumPanelHeightUsb;
    m_c.mediumBox->resize(m_c.mediumBox->width(), height);
    for (QWidget *w : std::as_const(m_c.dropboxOnly))
        w->setVisible(dropbox);
    if (dropbox) {
        moveTop(m_c.dateList, kZondagListboxTop);
        moveTop(m_c.dateTitle, kLabel9Top);
    }
    m_c.mediumLine->resize(m_c.mediumLine->width(), dropbox ? height + 11 : height);
    moveTop(m_c.mediumSelection, dropbox ? kRadioGroup2TopDropbox : kRadioGroup2TopUsb);

    m_c.mediumBox->clearItems();
    m_c.mediumBox->show();
    if (dropbox)
        DropboxDriveList();
    else
        USBDriveList();
    // These come after the listing so that they run with the drive root it has just stored.
    m_panels.RadioGroup1Click();
    m_panels.RadioGroup2Click();
}

void MediumController::RadioGroup3Click()
{
    // With any other index, such as -1 for no selection, the medium in use stays and is merely
    // listed again.
    const int item = m_c.medium->itemIndex();
    if (item == 0 || item == 1) {
        m_state.preferredMedium = item;
        m_state.mediumName = item == 1 ? QStringLiteral("Dropbox") : QStringLiteral("USB");
    }
    DriveList();
}

void MediumController::USBDriveList()
{
    const UsbDriveListing l = listUsbDrives(m_services.platform, m_state.texts, m_state.chosenDriveRoot);
    // The list has to be stored along with the buttons' captions, because RadioButton1Click and
    // Timer1Timer use button i for drive i of this list.
    m_state.driveList = l.driveList;
    m_state.chosenDriveRoot = l.chosenDriveRoot;

    // A tick left from the previous listing would be read by RadioButton1Click as a choice from
    // the new one, and bold may be left over from an interrupted blink.
    for (QRadioButton *b : m_c.driveButtons) {
        untick(b);
        setBold(b, false);
    }
    const int shown = int(l.choiceCaptions.size());
    const bool several = l.state == UsbDriveListing::State::SeveralDrives;
    m_c.chooseLabel->setVisible(several);
    for (int i = 0; i < shown; ++i) {
        QRadioButton *b = m_c.driveButtons[i];
        b->setGeometry(kDriveButtonLeft, kDriveButtonTop + kDriveButtonStep * i, kDriveButtonWidth, b->height());
        // Room for the bold blink and the indicator.
        const int indicator = b->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, b) + 8;
        // setDriveCaption measures with the font the button has at that moment, so bold goes on
        // before the call and comes off after it. A caption fitted in the plain font could be cut
        // off at each bold blink.
        QFont bold = b->font();
        bold.setBold(true);
        b->setFont(bold);
        setDriveCaption(b, l.choiceCaptions.at(i), l.driveList.at(i), kDriveButtonWidth - indicator);
        setBold(b, false);
        b->show();
    }
    if (several) {
        // The box gives up one step per choice while its lower edge stays at 617: three drives
        // give top 126 + 16 * 3 = 174 and height 617 - 174 = 443, twelve give top 318 and height
        // 299.
        const int top = kMediumPanelTopBelowChoices + kDriveButtonStep * shown;
        moveTop(m_c.mediumBox, top);
        m_c.mediumBox->resize(m_c.mediumBox->width(), kMediumPanelBottomWithChoices - top);
    }
    if (l.state == UsbDriveListing::State::OneDrive)
        setDriveCaption(m_c.driveLabel, l.label, l.driveList.first(), m_c.driveLabel->width());
    else if (!several) {
        m_c.driveLabel->setText(l.label);
        m_c.driveLabel->setToolTip(QString());
    }
    m_c.driveLabel->setVisible(l.labelVisible);
    if (l.labelVisible)
        m_c.driveLabel->raise();
    m_c.mediumBox->setVisible(l.mediumVisible);
    m_c.mediumSelection->setVisible(l.mediumVisible);
    m_c.store->setEnabled(l.transfersEnabled);
    m_c.load->setEnabled(l.transfersEnabled);
    m_c.refresh->setEnabled(true);
    // Placed only now, since the box may have been moved down for the choices above.
    moveTop(m_c.driveLabel, m_c.mediumBox->y() - 16);

    // The root is set when one drive was found, and also when none was found but an earlier choice
    // was kept. It is empty while several drives wait for a pick.
    if (!m_state.chosenDriveRoot.isEmpty()) {
        m_c.blink->stop();
        m_panels.RefreshFileInfo();
    } else {
        if (l.blinking)
            m_c.blink->start();
        m_panels.RefreshLocalFileInfo();
    }
}

void MediumController::DropboxDriveList()
{
    // The blink may still be running if the user switched to Dropbox before picking a drive. The
    // chosen drive root is left alone, so switching back to USB passes it on as the previous
    // choice.
    m_c.blink->stop();
    m_c.driveLabel->setText(dropboxMediumLabel(m_state.memberName));
    m_c.driveLabel->setToolTip(QString());
    m_c.store->setEnabled(true);
    m_c.load->setEnabled(true);
    m_c.refresh->setEnabled(true);
    m_c.driveLabel->show();
    m_c.driveLabel->raise();
    m_c.mediumBox->show();
    m_c.mediumSelection->show();
    moveTop(m_c.driveLabel, m_c.mediumBox->y() - 16);
    m_panels.RefreshFileInfo();
}

void MediumController::RadioButton1Click()
{
    m_c.blink->stop();
    for (QRadioButton *b : m_c.driveButtons)
        setBold(b, false);
    m_c.mediumBox->show();
    m_c.mediumSelection->show();
    m_c.driveLabel->show();

    // Buttons beyond the listed drives are hidden and have no entry in driveList, so the loop must
    // not reach them.
    const int offered = std::min<int>(m_state.driveList.size(), kMaxDriveButtons);
    for (int i = 0; i < offered; ++i) {
        if (!m_c.driveButtons[i]->isChecked())
            continue;
        const DrivePick pick = pickDrive(m_state.driveList, i, m_state.texts);
        setDriveCaption(m_c.driveLabel, pick.label, m_state.driveList.at(i), m_c.driveLabel->width());
        m_state.chosenDriveRoot = pick.chosenDriveRoot;
    }
    m_panels.RefreshFileInfo();

    // Decides from the stored root rather than from the loop: with no button ticked the root keeps
    // its earlier value, and if that is empty the controls shown above are hidden again and store
    // and load are disabled.
    const bool chosen = !m_state.chosenDriveRoot.isEmpty();
    m_c.driveLabel->setVisible(chosen);
    m_c.mediumBox->setVisible(chosen);
    m_c.mediumSelection->setVisible(chosen);
    m_c.store->setEnabled(chosen);
    m_c.load->setEnabled(chosen);
}

void MediumController::Timer1Timer()
{
    // Each tick flips the weight of the offered buttons. They blink in step because USBDriveList
    // leaves them all in the plain font before it starts the timer.
    const int n = std::min<int>(m_state.driveList.size(), kMaxDriveButtons);
    for (int i = 0; i < n; ++i)
        setBold(m_c.driveButtons[i], !m_c.driveButtons[i]->font().bold());
}

void MediumController::SpeedButton3Click()
{
    DriveList();
    m_services.log.WriteLog(QStringLiteral("Refreshed all directories "));
}

void MediumController::Options1Click()
{
    // The three selections are saved before the signal and put back after it, so that handling the
    // settings cannot change them. The medium must be restored before RadioGroup3Click, which
    // reads its index to set the preferred medium and then lists everything again.
    const int pcSelection = m_c.pcSelection->itemIndex();
    const int mediumSelection = m_c.mediumSelection->itemIndex();
    const int medium = m_c.medium->itemIndex();
    Q_EMIT settingsRequested();
    m_c.pcSelection->setItemIndex(pcSelection);
    m_c.mediumSelection->setItemIndex(mediumSelection);
    m_c.medium->setItemIndex(medium);
    RadioGroup3Click();
    m_c.chooseLabel->resize(200, m_c.chooseLabel->height());
}

} // namespace carrivane
