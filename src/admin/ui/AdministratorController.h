#pragma once

#include "core/Services.h"

#include <QObject>
#include <QString>

#include <functional>

class QDialog;
class QLineEdit;

namespace carrivane {

class TAdministratorSettings;
class TPasswordDlg;
struct RunState;

// The administrator's way into the team's shared defaults: the pass phrase, then the
// dialog with the five file names, written back whenever that dialog closes.
class AdministratorController : public QObject {
    Q_OBJECT
public:
    AdministratorController(const Services &services, RunState &state, QString localIniPath, TPasswordDlg *password,
                            TAdministratorSettings *settings, QObject *parent = nullptr);

    // Shows a dialog modally and returns its result.
    std::function<int(QDialog *)> showModal;
    // Asks for an existing file (filter as a file dialog takes it, starting folder); the
    // path chosen, or empty.
    std::function<QString(const QString &filter, const QString &folder)> pickFile;

public slots:
    // The settings dialog's "System Admin Options" button.
    void open();

private:
    void FormShow();
    void FormClose();
    void pick(QLineEdit *edit, const QString &filter);
    QString defaultsPath() const;
    int modal(QDialog *dialog);

    Services m_services;
    RunState &m_state;
    QString m_localIniPath;
    TPasswordDlg *m_password;
    TAdministratorSettings *m_settings;
};

} // namespace carrivane
