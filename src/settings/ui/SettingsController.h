#pragma once

#include "core/Services.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace carrivane {

class RadioGroup;
class TForm2;
struct DialogSettings;
struct RunState;

// What the settings dialog does: it shows the run's settings, lists the team's members from
// the shared folder, lets a member add their name, and on Close writes the local INI and
// updates the running program. The main window is reached only through the hooks below.
class SettingsController : public QObject {
    Q_OBJECT
public:
    SettingsController(TForm2 &form, const Services &services, RunState &state, QString iniPath,
                       QObject *parent = nullptr);

    // Loads the language into every window ("NL", "UK", "DE"); this refills radio groups.
    std::function<void(const QString &code)> switchLanguage;
    // The main window's groups whose choice a language switch must keep.
    QList<RadioGroup *> mainWindowGroups;
    // Shows or hides the main window's import button and menu item.
    std::function<void(bool visible)> showImport;
    // Sets the main window's medium choice without listing the medium.
    std::function<void(int medium)> setMainMedium;
    // A folder chooser: the chosen folder, or empty when the user cancelled.
    std::function<QString(const QString &title, const QString &startFolder)> chooseFolder;
    // A file chooser opened in `folder`: the chosen file, or empty.
    std::function<QString(const QString &title, const QString &folder)> chooseFile;
    // Ends the process at once, without the closing steps.
    std::function<void(int exitCode)> haltProcess;

    bool addingName() const { return m_addingName; }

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
    RunState &m_state;
    QString m_iniPath;
    bool m_addingName = false;
};

} // namespace carrivane
