/*
 * Puts the service-date browser on the main window. ZoekZondag points the browser at its folder
 * and moves it, while ZondagListboxClick passes it the clicked row. When either call reports true,
 * showServiceDateBrowser copies the rows, title and button states to the controls, and three
 * folder values to members that the Dropbox refresh, the LEDs and the Explorer buttons read.
 */
#include "app/ui/TForm1.h"

#include "platform/Paths.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace carrivane {

void TForm1::showServiceDateBrowser()
{
    ZondagListbox->clear();
    ZondagListbox->addItems(m_serviceDates.entryTexts());
    Label9->setText(m_serviceDates.title());
    SpeedButton5->setEnabled(m_serviceDates.backEnabled());
    SpeedButton6->setEnabled(m_serviceDates.forwardEnabled());
    m_currentDateFolder = m_serviceDates.currentDateFolder();
    m_shownFolder = m_serviceDates.shownFolder();
    m_selectedServiceFolder = m_serviceDates.selectedServiceFolder();
}

void TForm1::ZoekZondag(int offset, const QString &date)
{
    // The language names the folder; without one there is no calendar to show.
    const QString name = m_state.texts.serviceDatesFolder;
    // An empty folder is passed unless both parts are usable, so no path is built from half of
    // them.
    m_serviceDates.setDatesFolder(paths::isBareFileName(name) && paths::isConfiguredFolder(m_state.dropboxFolder)
                                      ? paths::join(m_state.dropboxFolder, name)
                                      : QString());
    m_serviceDates.setTitlePrefix(m_state.texts.dateHeading);
    if (m_serviceDates.ZoekZondag(offset, date))
        showServiceDateBrowser();
}

void TForm1::ZondagListboxClick()
{
    // Rows map onto the browser's entries only while the list is the one it filled.
    int row = ZondagListbox->currentRow();
    const auto &entries = m_serviceDates.entries();
    // The size test comes first because it guards at(row). Without a current row, -1 goes through
    // unchanged.
    if (row >= entries.size() || (row >= 0 && ZondagListbox->item(row)->text() != entries.at(row).text))
        row = -1;
    const bool changed = m_serviceDates.click(row);
    // Copied whatever click() returned, since the redraw below runs only on true.
    m_selectedServiceFolder = m_serviceDates.selectedServiceFolder();
    if (changed)
        showServiceDateBrowser();
}

// Steps from the date folder of the last redraw, so repeated clicks continue from where the
// previous one arrived.
void TForm1::SpeedButton5Click() { ZoekZondag(-1, m_currentDateFolder); }

void TForm1::SpeedButton6Click() { ZoekZondag(1, m_currentDateFolder); }

} // namespace carrivane
