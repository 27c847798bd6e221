/*
 * Builds a fixed-size modal notice about ScreenMonkey with an OK and a Cancel button. It only
 * reports the choice as the dialog result and downloads nothing itself.
 */
#include "app/ui/TForm8.h"

#include <QLabel>
#include <QPushButton>

namespace carrivane {

TForm8::TForm8(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Update ScreenMonkey"));
    setModal(true);
    setFixedSize(507, 154);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 12, 475, 80);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setStyleSheet(QStringLiteral("color: purple; font-weight: bold;"));
    Label1->setText(QStringLiteral("ScreenMonkey is either not installed or not up to date:\n\n"
                                   "Please Click OK to download the installer, and install it."));

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(150, 110, 90, 28);
    // Enter then acts as OK, which the caller sees as accepted.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(267, 110, 90, 28);
    // Both close it; the caller opens the download address after OK.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    // Gives the same result as Escape, so the caller has just two outcomes to tell apart.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm8::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Done at each showing, since the parent may have moved in between. Without a parent the
    // position is left to Qt and the window system.
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
}

} // namespace carrivane
