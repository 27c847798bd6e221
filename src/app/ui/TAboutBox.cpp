/*
 * Builds a modal dialog that tells the program version and the Dropbox status of the shared
 * folders. The constructor lays out the labels once and leaves version and status empty; showEvent
 * fills them on each show, so the text follows the folders in the run state at that moment. The
 * run state is held by reference and has to outlive the dialog.
 */
#include "app/ui/TAboutBox.h"

#include "app/ui/StandardIcons.h"
#include "core/EventLog.h"
#include "core/RunState.h"
#include "dropbox/DropboxStatusLines.h"
#include "platform/Platform.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace carrivane {

TAboutBox::TAboutBox(const Services &services, const RunState &state, QWidget *parent)
    : QDialog(parent), m_services(services), m_state(state)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Carrivane"));
    setModal(true);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setPixmap(standardIcon(style(), QStyle::SP_DriveNetIcon).pixmap(48, 48));
    ProductName = new QLabel(QStringLiteral("Carrivane"), this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont f = ProductName->font();
    // The size starts from the label's own font, so the name stays larger than the other text: 9
    // points become 15.
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    ProductName->setFont(f);
    Version = new QLabel(this);
    Version->setObjectName(QStringLiteral("Version"));
    Comments = new QLabel(QStringLiteral("Carries the worship team's prepared material between the presentation "
                                         "program's data folder and a USB stick or the team's shared Dropbox "
                                         "folder, and keeps the team's settings in step."),
                          this);
    Comments->setObjectName(QStringLiteral("Comments"));
    Comments->setWordWrap(true);
    DropboxLDT = new QLabel(this);
    DropboxLDT->setObjectName(QStringLiteral("DropboxLDT"));
    DropboxData = new QLabel(this);
    DropboxData->setObjectName(QStringLiteral("DropboxData"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
    // The Ok button's role makes the box emit accepted, and that closes the dialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *head = new QHBoxLayout;
    head->addWidget(icon, 0, Qt::AlignTop);
    auto *names = new QVBoxLayout;
    names->addWidget(ProductName);
    names->addWidget(Version);
    head->addLayout(names, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(Comments);
    layout->addSpacing(8);
    layout->addWidget(DropboxLDT);
    layout->addWidget(DropboxData);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

void TAboutBox::showEvent(QShowEvent *event)
{
    Platform &platform = m_services.platform;
    const RunState &st = m_state;
    Version->setText(QStringLiteral(" Version: ") + platform.programVersion());
    // One call yields both label texts and the log lines, so what is shown and what is logged come
    // from the same query.
    const DropboxStatusLines lines = aboutDropboxStatusLines(platform, st.dropboxFolder, st.texts.serviceDatesFolder);
    DropboxLDT->setText(lines.transferLabel);
    DropboxData->setText(lines.datesLabel);
    // A failed query shows "Pipe Error"; the reason belongs in the log, as at start.
    for (const QString &line : lines.logLines)
        m_services.log.WriteLog(line);
    // QDialog may place itself during this call, so the move has to come after it. With a main
    // window at x 100 and 809 wide the centre is 504; a dialog 420 wide has its own centre at 209
    // and goes to x 295.
    QDialog::showEvent(event);
    // Centred on the main window.
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
}

} // namespace carrivane
