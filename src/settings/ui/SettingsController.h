#pragma once

#include "core/Services.h"

#include <QObject>
#include <QString>

namespace carrivane {

class DialogHost;
class TForm2;
struct DialogSettings;
struct RunState;

// What the settings dialog does: it shows the run's settings, lists the team's members from
// the shared folder, lets a member add their name, and on Close writes the local INI and
// updates the running program. It tells the main window what changed through its signals.
class SettingsController : public QObject {
    Q_OBJECT
public:
    // `dialogs` chooses folders and files and ends the run when no data folder is set.
    SettingsController(TForm2 &form, const Services &services, DialogHost &dialogs, RunState &state, QString iniPath,
                       QObject *parent = nullptr);

    bool addingName() const { return m_addingName; }

Q_SIGNALS:
    // A language was chosen: every window loads it ("NL", "UK", "DE"), keeping the choices
    // of its radio groups.
    void languageChosen(const QString &code);
    // The import from another member is possible (two other members) or not.
    void importAvailable(bool available);
    // The medium the run prefers: the main window shows it without listing it.
    void preferredMediumChosen(int medium);

public Q_SLOTS:
    void FormCreate();
    void FormShow();
    void DropboxFolderSelectChange();
    void NaamComboChange();
    void RadioGroup1Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void LanguageSelectChange();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void LDDataBaseLocationLocatorClick();
    void BitBtn1Click();
    void BitBtn2Click();

private:
    void connectHandlers();
    void listMembers(bool moveFocus);
    void enterAddNameMode(bool moveFocus);
    void leaveAddNameMode();
    bool acceptTypedName();
    bool refuseName(const QString &name);
    void showStationName();
    void selectMember();
    void loadLanguageKeepingChoices(const QString &code);
    bool checkFolders();
    void applyToRunningProgram(const DialogSettings &chosen);
    void createMemberFolder();
    QString languageField() const;

    TForm2 &m_form;
    Services m_services;
    DialogHost &m_dialogs;
    RunState &m_state;
    QString m_iniPath;
    bool m_addingName = false;
};

} // namespace carrivane
