/*
 * Builds the small dialog that asks the user to close the presentation, and fills in its text and
 * position each time it is shown.
 */
#include "app/ui/TForm4.h"

#include "core/RunState.h"

#include <QLabel>
#include <QPushButton>

namespace carrivane {

TForm4::TForm4(const RunState &state, QWidget *parent) : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Carrivale"));
    setFixedSize(285, 122);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(12, 10, 261, 60);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    BitBtn1 = new QPushButton(QStringLiteral("&Retry"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(40, 80, 90, 28);
    BitBtn2 = new QPushButton(QStringLiteral("&Close"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(155, 80, 90, 28);
    // Retry changes nothing: the wait asks again by itself.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

void TForm4::showEvent(QShowEvent *event)
{
    // Read at every showing, so the text follows the language loaded by then. The run state is
    // held by reference and must outlive the dialog.
    Label1->setText(m_state.texts.closePresentationFirst);
    QDialog::showEvent(event);
    // Centres on the parent: with its centre at (500, 400) and this 285 by 122 dialog, whose own
    // centre is (142, 60), the corner goes to (358, 340).
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
}

} // namespace carrivane
