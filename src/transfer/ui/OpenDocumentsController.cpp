#include "transfer/ui/OpenDocumentsController.h"

#include "core/RunState.h"
#include "transfer/OpenDocuments.h"
#include "transfer/TransferContext.h"
#include "widgets/OperationMode.h"
#include "widgets/ShownServiceDate.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QTimer>

#include <utility>

namespace carrivane {

OpenDocumentsController::OpenDocumentsController(const OpenDocumentsControls &controls, const Services &services,
                                                 RunState &state, OperationMode &operations,
                                                 const ShownServiceDate &serviceDate, QObject *parent)
    : QObject(parent), m_c(controls), m_services(services), m_state(state), m_operations(operations),
      m_serviceDate(serviceDate)
{
    m_c.blink->setInterval(500);
    // Pressing the button ends the invitation, whatever the button then does.
    connect(m_c.newWorshipList, &QAbstractButton::clicked, m_c.blink, &QTimer::stop);
}

void OpenDocumentsController::openDocuments()
{
    const OperationMode::Scope running = m_operations.begin(OperationMode::Kind::OpenDocuments);
    if (!running)
        return;
    // Read before the questions: the cleanup's refresh takes the browser back to the date
    // folder, and the command is for the service folder shown when the button was pressed.
    const QString folder = m_serviceDate.shownFolder();
    QStringList entries;
    for (int i = 0; i < m_c.list->count(); ++i)
        entries.append(m_c.list->item(i)->text());
    OpenDocuments command(
        {m_state, m_services.platform, m_services.messages, m_services.clock, m_services.log},
        [this] { Q_EMIT listingsChanged(); }, [this] { Q_EMIT cleanedUp(); });
    if (!command.prepare())
        return;
    command.run(folder, entries);
    m_c.newWorshipList->setEnabled(true);
    m_c.blink->start();
}

void OpenDocumentsController::blink()
{
    QFont f = m_c.newWorshipList->font();
    f.setBold(!f.bold());
    m_c.newWorshipList->setFont(f);
}

} // namespace carrivane
