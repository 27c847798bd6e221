/*
 * Asks which member to import from and how, then carries out the whole import within the click on
 * OK: copy the set, close the dialog, wait for the Dropbox. One signal follows the copy and a
 * second the completed wait, so a listener can act on each stage. The names are filled in again at
 * each showing.
 */
#include "transfer/ui/TForm7.h"

#include "platform/MessageService.h"
#include "transfer/Import.h"
#include "widgets/RadioGroup.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace carrivane {

TForm7::TForm7(const Services &services, RunState &state, QWidget *parent)
    : QDialog(parent), m_services(services), m_state(state)
{
    setObjectName(QStringLiteral("Form7"));
    setModal(true);
    move(200, 200);

    NaamCombo = new QComboBox(this);
    NaamCombo->setObjectName(QStringLiteral("NaamCombo"));
    NaamCombo->setEditable(false);

    RadioGroup1 = new RadioGroup(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setTitle(QStringLiteral("Please select the way it should be done:?"));
    RadioGroup1->setItems({QStringLiteral("Overwrite current List"), QStringLiteral("Merge current list")});

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(NaamCombo);
    layout->addWidget(RadioGroup1);
    layout->addLayout(buttons);

    // OK is not tied to accept() directly, since a missing choice must leave the dialog open.
    connect(BitBtn1, &QPushButton::clicked, this, &TForm7::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm7::showEvent(QShowEvent *event)
{
    // The names are filled in before the base class handles the event.
    FormShow();
    QDialog::showEvent(event);
}

void TForm7::FormShow()
{
    NaamCombo->clear();
    NaamCombo->addItems(MemberImport::otherMemberNames(m_state));
    // No member is preselected: the user has to pick one, or the test in BitBtn1Click turns the
    // click down.
    NaamCombo->setCurrentIndex(-1);
}

void TForm7::BitBtn1Click()
{
    const Services &s = m_services;
    const QString member = NaamCombo->currentIndex() >= 0 ? NaamCombo->currentText() : QString();
    const int action = RadioGroup1->itemIndex();
    // Both choices are needed. A negative index means that no way was picked; without this test it
    // would count as a merge below, where everything but 0 does.
    if (member.isEmpty() || action < 0) {
        s.messages.show(MsgKind::Confirmation, QStringLiteral("Select name and/or action"), MsgButtons::OK,
                        MsgAnswer::OK);
        return;
    }
    MemberImport import({m_state, s.platform, s.messages, s.clock, s.log});
    // The import keeps its own pause unless a replacement was set.
    if (waitPause)
        import.pause = waitPause;
    const bool copied = import.copyFromMember(member,
                                              action == 0 ? MemberImport::Mode::Overwrite : MemberImport::Mode::Merge);
    // The dialog closes whether or not the copy succeeded, and before the wait starts. This slot
    // goes on after that, so the dialog object must live until it returns, even though it is no
    // longer visible.
    accept();
    if (!copied)
        return;
    Q_EMIT importedSetCopied();
    // Any other outcome of the wait ends here without the second signal, although the first has
    // already been sent.
    if (import.waitForDropbox() != MemberImport::Wait::UpToDate)
        return;
    Q_EMIT importedSetReady();
}

} // namespace carrivane
