#pragma once

#include "core/Services.h"
#include "panels/ServiceDateBrowser.h"
#include "widgets/ShownServiceDate.h"

#include <QObject>

class QAbstractButton;
class QLabel;
class QListWidget;

namespace carrivane {

struct RunState;

// The controls of the service-date browser beside the Dropbox medium.
struct ServiceDateControls {
    QListWidget *list;        // ZondagListbox
    QLabel *title;            // Label9
    QAbstractButton *back;    // SpeedButton5
    QAbstractButton *forward; // SpeedButton6
};

// Walks the service dates of the shared Dropbox folder in the list beside the medium.
class ServiceDateController : public QObject, public ShownServiceDate {
    Q_OBJECT
public:
    ServiceDateController(const ServiceDateControls &controls, const Services &services, RunState &state,
                          QObject *parent = nullptr);

    void ZoekZondag(int offset, const QString &date);
    // Opens the list's current entry (mouse or keyboard).
    void ZondagListboxClick();
    void SpeedButton5Click();
    void SpeedButton6Click();

    QString currentDateFolder() const { return m_currentDateFolder; }
    QString shownFolder() const override { return m_shownFolder; }
    QString selectedServiceFolder() const override { return m_selectedServiceFolder; }
    QString dateLabel() const override;
    // The title as the loaded language words it.
    void retitle();

private:
    void show();

    ServiceDateControls m_c;
    Services m_services;
    RunState &m_state;
    ServiceDateBrowser m_browser;
    QString m_currentDateFolder; // date folder on show
    QString m_shownFolder;       // folder listed
    QString m_selectedServiceFolder;
};

} // namespace carrivane
