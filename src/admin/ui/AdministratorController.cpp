/*
 * Guards and runs the editing of the team's shared defaults. The slot open checks that the file is
 * there and readable, asks for the pass phrase, and on a match fills the settings dialog from the
 * file, shows it and writes its fields back. The "?" buttons are connected once, in the
 * constructor, and change nothing but the edit fields, so the file stays as it is until the dialog
 * closes. FormShow and FormClose are ordinary methods that open calls around the modal dialog, in
 * that order.
 */
#include "admin/ui/AdministratorController.h"

#include "admin/PassPhrase.h"
#include "admin/SharedDefaults.h"
#include "admin/ui/TAdministratorSettings.h"
#include "admin/ui/TPasswordDlg.h"
#include "core/EventLog.h"
#include "core/IniFile.h"
#include "core/RunState.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "widgets/DialogHost.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace carrivane {

// `dialogs` and `state` are kept as references and both dialogs as plain pointers, so all four
// have to outlive their use here. `settings` must not be null, since its buttons are connected at
// once.
AdministratorController::AdministratorController(const Services &services, DialogHost &dialogs, RunState &state,
                                                 QString localIniPath, TPasswordDlg *password,
                                                 TAdministratorSettings *settings, QObject *parent)
    : QObject(parent), m_services(services), m_dialogs(dialogs), m_state(state),
      m_localIniPath(std::move(localIniPath)), m_password(password), m_settings(settings)
{
    const auto picker = [this](QPushButton *button, QLineEdit *edit, const QString &filter) {
        // The inner lambda runs long after the constructor has returned, so it holds its own
        // copies of `edit` and `filter`; a reference to `filter` would point to a temporary that
        // is gone. With `this` as context, Qt drops the connection when the controller is
        // destroyed.
        connect(button, &QPushButton::clicked, this, [this, edit, filter] { pick(edit, filter); });
    };
    // The button numbers do not follow the order of the fields: 4 belongs to the reading and 3 to
    // the worship list. The pairs have to match those set up in TAdministratorSettings.
    picker(m_settings->SpeedButton6, m_settings->DefaultLDSettingsToBeSynchronised1,
           QStringLiteral("Lumidra settingsfile (*.xml)"));
    picker(m_settings->SpeedButton1, m_settings->DefaultLDTSelect, QStringLiteral("Lumidra Template (*.ldt)"));
    picker(m_settings->SpeedButton2, m_settings->DefaultLDISongListSelect,
           QStringLiteral("Lumidra InfoScreen (*.ldi)"));
    picker(m_settings->SpeedButton4, m_settings->DefaultLDIReadingSelect, QStringLiteral("Lumidra InfoScreen (*.ldi)"));
    picker(m_settings->SpeedButton3, m_settings->DefaultLDWSelect, QStringLiteral("Lumidra WorshipList (*.ldw)"));
}

QString AdministratorController::defaultsPath() const
{
    // Worked out anew at each call from the folder the run state holds at that time; an empty
    // result means that no folder is configured.
    return paths::isConfiguredFolder(m_state.dropboxFolder) ? paths::resolve(sharedDefaultsPath(m_state.dropboxFolder))
                                                            : QString();
}

void AdministratorController::open()
{
    if (developerPc(IniFile(m_localIniPath)))
        return;
    // Without the team's file there is nothing to administer; writing the five names
    // would put a file without pass phrase where the template belongs.
    const QString path = defaultsPath();
    if (path.isEmpty() || !files::isFile(path)) {
        m_services.log.WriteLog(QStringLiteral("No shared defaults file to administer: ") + path);
        return;
    }
    // Its pass phrase cannot be read either: an empty entry must not open the dialog.
    if (const IniFile defaults(path);
        defaults.status() == IniFile::Status::NotText || defaults.status() == IniFile::Status::Unreadable) {
        m_services.log.WriteLog(QStringLiteral("No shared defaults file to administer: ") + defaults.problem());
        m_services.messages.show(MsgKind::Warning, sharedDefaultsUnreadableMessage(m_state.language, path),
                                 MsgButtons::OK, MsgAnswer::OK);
        return;
    }
    // The entry is cleared every time: a pass phrase left in the dialog would let the next
    // person at this PC in with a press on OK.
    m_password->Password->clear();
    const int result = m_dialogs.showModal(m_password);
    // The text is copied before the entry is cleared, and the entry is cleared before the result
    // is looked at, so nothing typed stays behind after Cancel either.
    const QString typed = m_password->Password->text();
    m_password->Password->clear();
    // The stored pass phrase is read only after OK. A wrong entry ends as quietly as Cancel,
    // without a message or a log line.
    if (result != QDialog::Accepted || !passPhraseMatches(readPassPhrase(path), typed))
        return;
    FormShow();
    m_dialogs.showModal(m_settings);
    FormClose();
}

void AdministratorController::FormShow()
{
    // Reads the file on each opening, so the fields show what it holds now, including changes that
    // teammates' computers have synced since the start.
    const AdminDefaults d = readAdminDefaults(defaultsPath());
    m_settings->DefaultLDSettingsToBeSynchronised1->setText(d.settingsToSynchronise);
    m_settings->DefaultLDTSelect->setText(d.listTemplate);
    m_settings->DefaultLDISongListSelect->setText(d.songListInfoscreen);
    m_settings->DefaultLDIReadingSelect->setText(d.readingInfoscreen);
    m_settings->DefaultLDWSelect->setText(d.worshipFile);
}

// OK, Cancel and the close box alike.
void AdministratorController::FormClose()
{
    AdminDefaults d;
    d.settingsToSynchronise = m_settings->DefaultLDSettingsToBeSynchronised1->text();
    d.listTemplate = m_settings->DefaultLDTSelect->text();
    d.songListInfoscreen = m_settings->DefaultLDISongListSelect->text();
    d.readingInfoscreen = m_settings->DefaultLDIReadingSelect->text();
    d.worshipFile = m_settings->DefaultLDWSelect->text();
    const QString path = defaultsPath();
    QString error;
    if (!writeAdminDefaults(path, d, &error)) {
        m_services.log.WriteLog(QStringLiteral("Shared defaults not written: ") + error);
        m_services.messages.show(MsgKind::Error, QStringLiteral("The shared defaults could not be written:\r") + error,
                                 MsgButtons::OK, MsgAnswer::OK);
    }
    // Reached after a failed write too: this run then works with the names from the dialog,
    // although the file did not take them.
    applyAdminDefaults(d, m_state);
}

// Only the name is kept: the names are looked up in the shared folder.
void AdministratorController::pick(QLineEdit *edit, const QString &filter)
{
    const QString folder = paths::join(m_state.dropboxFolder, QStringLiteral("Carrivane"));
    const QString chosen = m_dialogs.chooseFile(m_settings, QString(), folder, filter);
    // An empty result means that no file was chosen, and the field keeps its text. Choosing
    // D:\Lists\Default.ldt leaves Default.ldt in it.
    if (!chosen.isEmpty())
        edit->setText(paths::fileNameOf(chosen));
}

} // namespace carrivane
