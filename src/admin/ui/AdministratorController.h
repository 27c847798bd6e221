#pragma once

#include "core/Services.h"

#include <QObject>
#include <QString>

class QLineEdit;

namespace carrivane {

class DialogHost;
class TAdministratorSettings;
class TPasswordDlg;
struct RunState;

// The administrator's way into the team's shared defaults: the pass phrase, then the
// dialog with the five file names, written back whenever that dialog closes.
class AdministratorController : public QObject {
    Q_OBJECT
public:
    // `dialogs` shows the two dialogs and the file choosers.
    AdministratorController(const Services &services, DialogHost &dialogs, RunState &state, QString localIniPath,
                            TPasswordDlg *password, TAdministratorSettings *settings, QObject *parent = nullptr);

public slots:
    // The settings dialog's "System Admin Options" button.
    void open();

private:
    void FormShow();
    void FormClose();
    void pick(QLineEdit *edit, const QString &filter);
    QString defaultsPath() const;

    Services m_services;
    DialogHost &m_dialogs;
    RunState &m_state;
    QString m_localIniPath;
    TPasswordDlg *m_password;
    TAdministratorSettings *m_settings;
};

} // namespace carrivane
