#include "worship/ui/TForm3.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace carrivane {

// The controls the interface languages name; the rest of the dialog belongs to the
// worship list builder.
TForm3::TForm3(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setModal(true);
    CreateWorshipinfoscreen = new QCheckBox(QStringLiteral("Create new WorshipInfoscreen"), this);
    CreateWorshipinfoscreen->setObjectName(QStringLiteral("CreateWorshipinfoscreen"));
    Label1 = new QLabel(QStringLiteral("Create announcementscreen of Holy Bible passages"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(CreateWorshipinfoscreen);
    layout->addWidget(Label1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
}

} // namespace carrivane
