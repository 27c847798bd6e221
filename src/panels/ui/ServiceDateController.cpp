/*
 * Connects the service-date list, its title and its two step buttons to a ServiceDateBrowser,
 * which does the navigating. Requests go to the browser, and when it reports a change, show copies
 * its state into the widgets and the cached folder names that the getters return. The step buttons
 * count from the cached date.
 */
#include "panels/ui/ServiceDateController.h"

#include "core/RunState.h"
#include "platform/Paths.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>

namespace carrivane {

ServiceDateController::ServiceDateController(const ServiceDateControls &controls, const Services &services,
                                             RunState &state, QObject *parent)
    : QObject(parent), m_c(controls), m_services(services), m_state(state)
{
}

void ServiceDateController::show()
{
    m_c.list->clear();
    m_c.list->addItems(m_browser.entryTexts());
    m_c.title->setText(m_browser.title());
    m_c.back->setEnabled(m_browser.backEnabled());
    m_c.forward->setEnabled(m_browser.forwardEnabled());
    m_currentDateFolder = m_browser.currentDateFolder();
    m_shownFolder = m_browser.shownFolder();
    m_selectedServiceFolder = m_browser.selectedServiceFolder();
}

void ServiceDateController::ZoekZondag(int offset, const QString &date)
{
    // The language names the folder; without one there is no calendar to show.
    const QString name = m_state.texts.serviceDatesFolder;
    // A name with a path in it could lead out of the Dropbox folder, so it counts as no folder.
    m_browser.setDatesFolder(paths::isBareFileName(name) && paths::isConfiguredFolder(m_state.dropboxFolder)
                                 ? paths::join(m_state.dropboxFolder, name)
                                 : QString());
    m_browser.setTitlePrefix(m_state.texts.dateHeading);
    if (m_browser.ZoekZondag(offset, date))
        show();
}

void ServiceDateController::ZondagListboxClick()
{
    // Rows map onto the browser's entries only while the list is the one it filled.
    int row = m_c.list->currentRow();
    const auto &entries = m_browser.entries();
    // The size test comes first because it guards entries.at. A row whose text differs from its
    // entry is passed on as -1, so no other folder is opened by mistake.
    if (row >= entries.size() || (row >= 0 && m_c.list->item(row)->text() != entries.at(row).text))
        row = -1;
    const bool changed = m_browser.click(row);
    // Copied here as well, because show does not run when click reports no change.
    m_selectedServiceFolder = m_browser.selectedServiceFolder();
    if (changed)
        show();
}

void ServiceDateController::SpeedButton5Click() { ZoekZondag(-1, m_currentDateFolder); }

void ServiceDateController::SpeedButton6Click() { ZoekZondag(1, m_currentDateFolder); }

// Rewords the title alone; the browser gets the new prefix at the next ZoekZondag.
void ServiceDateController::retitle() { m_c.title->setText(m_state.texts.dateHeading + m_currentDateFolder); }

QString ServiceDateController::dateLabel() const { return m_c.title->text(); }

} // namespace carrivane
