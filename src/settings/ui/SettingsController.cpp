/*
 * Runs the settings dialog between the form, the local INI and the RunState it shares with the
 * program. FormShow fills the fields and lists the members; the handlers then react to the user,
 * and some of them change RunState or the INI before Close. Close checks the folders and the name,
 * writes the INI, updates RunState, makes the member's folder and then ends the dialog.
 * m_addingName decides whether the name row offers the list or an edit for a new name, and what
 * its buttons do.
 */
#include "settings/ui/SettingsController.h"

#include "core/EventLog.h"
#include "core/IniFile.h"
#include "core/Languages.h"
#include "core/RunState.h"
#include "dropbox/DropboxDiscovery.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "settings/MemberNameCheck.h"
#include "settings/MemberNames.h"
#include "settings/SettingsIni.h"
#include "settings/SettingsTexts.h"
#include "settings/ui/TForm2.h"
#include "widgets/DialogHost.h"
#include "widgets/RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace carrivane {

namespace {

const QString kSettings = QStringLiteral("Settings");

// Gives a chosen folder the platform's separators and one at its end, so that file and folder
// names can be added to it.
QString nativeFolder(const QString &folder) { return paths::withTrailingSeparator(QDir::toNativeSeparators(folder)); }

} // namespace

// The form, the dialogs, and the state are held by reference and must outlive the controller; the
// services are copied.
SettingsController::SettingsController(TForm2 &form, const Services &services, DialogHost &dialogs, RunState &state,
                                       QString iniPath, QObject *parent)
    : QObject(parent), m_form(form), m_services(services), m_dialogs(dialogs), m_state(state),
      m_iniPath(std::move(iniPath))
{
    connectHandlers();
}

void SettingsController::connectHandlers()
{
    TForm2 &f = m_form;
    connect(&f, &TForm2::shown, this, &SettingsController::FormShow);
    // Escape and the window's close box arrive here through TForm2::reject, so they pass the same
    // data-folder check as the Cancel button.
    connect(&f, &TForm2::cancelRequested, this, &SettingsController::BitBtn2Click);
    // textChanged also fires when the program sets the text, which is why FormShow and
    // SpeedButton2Click block the field's signals.
    connect(f.DropboxFolderSelect, &QLineEdit::textChanged, this, &SettingsController::DropboxFolderSelectChange);
    // activated fires only for a choice by the user, so refilling or clearing the list in code
    // does not change the member's name.
    connect(f.NaamCombo, &QComboBox::activated, this, &SettingsController::NaamComboChange);
    connect(f.RadioGroup1, &RadioGroup::clicked, this, &SettingsController::RadioGroup1Click);
    connect(f.BitBtn3, &QPushButton::clicked, this, &SettingsController::BitBtn3Click);
    connect(f.BitBtn4, &QPushButton::clicked, this, &SettingsController::BitBtn4Click);
    // Enter accepts the name through the same path as the button. Outside the add-name mode it
    // must do nothing, as BitBtn3Click would open that mode.
    connect(f.IDEdit1, &QLineEdit::returnPressed, this, [this] {
        if (m_addingName)
            BitBtn3Click();
    });
    connect(f.LanguageSelect, &QComboBox::activated, this, &SettingsController::LanguageSelectChange);
    connect(f.SpeedButton1, &QPushButton::clicked, this, &SettingsController::SpeedButton1Click);
    connect(f.SpeedButton2, &QPushButton::clicked, this, &SettingsController::SpeedButton2Click);
    connect(f.SpeedButton3, &QPushButton::clicked, this, &SettingsController::SpeedButton3Click);
    connect(f.LDDataBaseLocationLocator, &QPushButton::clicked, this,
            &SettingsController::LDDataBaseLocationLocatorClick);
    connect(f.BitBtn1, &QPushButton::clicked, this, &SettingsController::BitBtn1Click);
    connect(f.BitBtn2, &QPushButton::clicked, this, &SettingsController::BitBtn2Click);
}

// Without a Dropbox client there are no members, no shared folder and no team settings.
void SettingsController::FormCreate()
{
    // No signal is connected to this slot: the owner calls it, after m_state.dropboxRunning has
    // its value and before the first show.
    TForm2 &f = m_form;
    if (!m_state.dropboxRunning) {
        for (QWidget *w :
             std::initializer_list<QWidget *>{f.DropboxFolderSelect, f.SpeedButton2, f.WSLTemplate, f.SpeedButton3,
                                              f.LDDataBaseLocationLocator, f.LDDataStructureLocationLocator,
                                              f.RadioGroup3, f.AdvancedSettings, f.NaamCombo, f.IDEdit1, f.BitBtn3,
                                              f.BitBtn4, f.RadioGroup1, f.CheckBox1})
            w->setEnabled(false);
        // Index 0 is "Home PC", so Close stores projectionPC as false.
        f.RadioGroup1->setItemIndex(0);
    }
    f.BitBtn1->setEnabled(true);
    f.BitBtn2->setEnabled(true);
}

void SettingsController::FormShow()
{
    TForm2 &f = m_form;
    f.BitBtn1->setEnabled(true);
    f.BitBtn2->setEnabled(true);
    bool internet = m_state.internet;
    {
        // NaamComboChange and acceptTypedName put a name in m_state before Close. Reading the ID
        // again on each show brings the stored name back after a Cancel; without an ID in the INI
        // the run's name stays.
        const IniFile ini(m_iniPath);
        m_state.memberName = ini.readString(kSettings, QStringLiteral("ID"), m_state.memberName);
        internet = ini.readBool(kSettings, QStringLiteral("Internet"), internet);
    }
    // Every show starts from the normal mode; an empty name opens the add-name mode again.
    if (m_addingName)
        leaveAddNameMode();

    // Without a Dropbox client the station kind stays the home PC that FormCreate set.
    if (m_state.dropboxRunning)
        f.RadioGroup1->setItemIndex(m_state.projectionPC ? 1 : 0);
    // An unknown language gives index -1, which leaves the box without a choice; languageField
    // then falls back on m_state.language.
    f.LanguageSelect->setCurrentIndex(f.LanguageSelect->findText(m_state.language));
    f.LDFolderSelect->setText(m_state.dataFolder);
    f.WSLTemplate->setText(m_state.defaultTemplate);
    f.LDDataStructureLocationLocator->setText(m_state.dataStructureLocation);
    f.CheckBox1->setChecked(internet);
    f.RadioGroup3->setItemIndex(m_state.preferredMedium);
    {
        // Without the blocker a changed text would list the members twice, the first time without
        // moving the focus.
        const QSignalBlocker quiet(f.DropboxFolderSelect);
        f.DropboxFolderSelect->setText(m_state.dropboxFolder);
    }
    listMembers(true);
}

// The field is only a proposal until Close: the running program keeps its Dropbox folder
// while the user types (or cancels).
void SettingsController::DropboxFolderSelectChange() { listMembers(false); }

// The keyboard stays where the user types: only a show moves it to the name edit.
void SettingsController::listMembers(bool moveFocus)
{
    TForm2 &f = m_form;
    // A name accepted but not yet made a folder drops out of the list here. m_state.memberName
    // still holds it, and Close stores it from there.
    f.NaamCombo->clear();
    f.NaamCombo->addItems(memberNames(f.DropboxFolderSelect->text()));
    // This goes by the radio button and may clear the choice; the test below goes by the running
    // station. selectMember comes second so that, except on a projection PC that is starting up,
    // the current member ends up selected.
    showStationName();
    // On the projection PC the operator chooses whose set is loaded at every start.
    if (!(m_state.projectionPC && m_state.startingUp))
        selectMember();
    // Entering the mode clears the name edit. Without the last test each change in the Dropbox
    // field would wipe a name the user has half typed.
    if (m_state.memberName.isEmpty() && m_state.dropboxRunning && !m_addingName)
        enterAddNameMode(moveFocus);
}

void SettingsController::NaamComboChange()
{
    const QString name = m_form.NaamCombo->currentText();
    if (name.isEmpty())
        return;
    m_form.BitBtn1->setEnabled(true);
    // The choice counts at once in the running program; the INI gets it at Close.
    m_state.memberName = name;
}

void SettingsController::RadioGroup1Click() { showStationName(); }

// A home PC shows its member; on the projection PC the name is chosen anew.
void SettingsController::showStationName()
{
    // Index 1 is the projection PC. Only the list loses its choice: m_state.memberName stays as it
    // is.
    if (m_form.RadioGroup1->itemIndex() == 1)
        m_form.NaamCombo->setCurrentIndex(-1);
    else
        selectMember();
}

void SettingsController::selectMember()
{
    QComboBox *combo = m_form.NaamCombo;
    for (int i = 0; i < combo->count(); ++i) {
        // Names match without regard to case, so an ID "ANNA" selects the folder "Anna". An empty
        // member name selects nothing.
        if (!m_state.memberName.isEmpty() && paths::sameName(combo->itemText(i), m_state.memberName)) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    // No match leaves the list without a choice, as for a new member whose folder does not exist
    // yet.
    combo->setCurrentIndex(-1);
}

void SettingsController::BitBtn3Click()
{
    // One button has two roles: it opens the add-name mode, and within that mode it accepts the
    // typed name.
    if (m_addingName)
        acceptTypedName();
    else
        enterAddNameMode(true);
}

void SettingsController::BitBtn4Click()
{
    leaveAddNameMode();
    // After a new name is given up, Close needs a member selected in the list. Picking or
    // accepting a name enables it again, and so does the next show.
    m_form.BitBtn1->setEnabled(m_form.NaamCombo->currentIndex() >= 0);
}

namespace {

// The slots are empty when the INI names no known language; the name row still needs words.
const LanguageTexts &textsOf(const RunState &state)
{
    // The result is a reference into the state or into the UK table, not a copy; languageTable
    // must know "UK", as its result is dereferenced here.
    return state.texts.code.isEmpty() ? languageTable(QStringLiteral("UK"))->texts : state.texts;
}

} // namespace

void SettingsController::enterAddNameMode(bool moveFocus)
{
    TForm2 &f = m_form;
    const LanguageTexts &t = textsOf(m_state);
    m_addingName = true;
    f.NaamCombo->hide();
    f.IDEdit1->clear();
    f.IDEdit1->show();
    if (moveFocus)
        f.IDEdit1->setFocus();
    // A language load that calls TForm2::setNameTexts would put the words of the normal mode on
    // this row, so the language is locked until the mode ends.
    f.LanguageSelect->setEnabled(false);
    f.IDEdit1Label->setText(t.typeYourName);
    f.BitBtn3->setText(t.accept);
    f.BitBtn4->show();
}

void SettingsController::leaveAddNameMode()
{
    TForm2 &f = m_form;
    const LanguageTexts &t = textsOf(m_state);
    // Leaving touches neither the list's choice nor m_state.memberName, so it serves both for
    // accepting and for giving up. The typed text stays in the hidden edit until the next
    // enterAddNameMode clears it.
    m_addingName = false;
    f.IDEdit1->hide();
    f.NaamCombo->show();
    f.LanguageSelect->setEnabled(true);
    f.IDEdit1Label->setText(t.selectName);
    f.BitBtn3->setText(t.addName);
    f.BitBtn4->hide();
}

// The typed name becomes a folder at Close: a name that cannot be one is refused here, and
// the user stays in the add-name mode to type another.
bool SettingsController::acceptTypedName()
{
    TForm2 &f = m_form;
    // The text is taken as typed, without trimming, so that the check can refuse a blank at the
    // end.
    const QString name = f.IDEdit1->text();
    if (refuseName(name))
        return false;
    // The mode ends only after the name has passed; a refusal above leaves the edit open with its
    // text.
    leaveAddNameMode();
    int index = -1;
    for (int i = 0; i < f.NaamCombo->count() && index < 0; ++i)
        if (paths::sameName(f.NaamCombo->itemText(i), name))
            index = i; // the member's folder exists already: no second entry for it
    // A new name is only an entry in the list for now; createMemberFolder makes its folder at
    // Close.
    if (index < 0) {
        f.NaamCombo->addItem(name);
        index = f.NaamCombo->count() - 1;
    }
    f.NaamCombo->setCurrentIndex(index);
    f.BitBtn1->setEnabled(true);
    // The name is read back from the list to take over the spelling of an existing folder: typing
    // "anna" when "Anna" exists gives "Anna".
    m_state.memberName = f.NaamCombo->currentText();
    return true;
}

// True means refused, and the user has then already seen the reason. Callers must stop at true.
bool SettingsController::refuseName(const QString &name)
{
    const MemberNameProblem problem = checkMemberName(name);
    if (problem == MemberNameProblem::None)
        return false;
    m_services.log.WriteLog(QStringLiteral("Member name refused: ") + name);
    m_services.messages.show(MsgKind::Warning, memberNameRefusal(m_state.language, problem, name), MsgButtons::OK,
                             MsgAnswer::OK);
    // At Close the refused name can come from the INI while the edit is hidden, so the focus moves
    // only in the add-name mode.
    if (m_addingName)
        m_form.IDEdit1->setFocus();
    return true;
}

QString SettingsController::languageField() const
{
    // The box has no choice when the run's language is not one of its entries; the run's code is
    // used then.
    const QComboBox *box = m_form.LanguageSelect;
    return box->currentIndex() >= 0 ? box->currentText() : m_state.language;
}

void SettingsController::LanguageSelectChange() { loadLanguageKeepingChoices(languageField()); }

// Loading a language refills every radio group and leaves it without a choice.
void SettingsController::loadLanguageKeepingChoices(const QString &code)
{
    // Both indexes must be read before the signal goes out, because its receivers refill the
    // groups. The receivers must be done when the emit returns, so a queued connection would clear
    // the choices again after they are restored.
    const int station = m_form.RadioGroup1->itemIndex();
    const int medium = m_form.RadioGroup3->itemIndex();
    Q_EMIT languageChosen(code);
    m_form.RadioGroup1->setItemIndex(station);
    m_form.RadioGroup3->setItemIndex(medium);
}

void SettingsController::SpeedButton1Click()
{
    const QString chosen = m_dialogs.chooseFolder(&m_form, QString(), m_state.dataFolder);
    if (!chosen.isEmpty()) {
        // A folder chosen with the button is used and stored at once; text typed in the field
        // waits for Close.
        m_state.dataFolder = nativeFolder(chosen);
        IniFile ini(m_iniPath);
        if (!ini.writeString(kSettings, QStringLiteral("DataDir"), m_state.dataFolder))
            m_services.log.WriteLog(QStringLiteral("Settings not saved: ") + ini.lastError());
    }
    m_services.log.WriteLog(QStringLiteral("LDFolder selected: ") + m_state.dataFolder);
    // This also runs when no folder was chosen: the field then shows the run's folder again in
    // place of typed text.
    m_form.LDFolderSelect->setText(m_state.dataFolder);
}

void SettingsController::SpeedButton2Click()
{
    const QString chosen = m_dialogs.chooseFolder(&m_form, QString(), m_state.dropboxFolder);
    if (!chosen.isEmpty()) {
        m_state.dropboxFolder = nativeFolder(chosen);
        // The flag is derived from the folder, so it has to be renewed whenever the folder
        // changes.
        m_state.dropboxFolderDefined = dropboxFolderDefined(m_state.dropboxFolder);
        IniFile ini(m_iniPath);
        if (!ini.writeString(kSettings, QStringLiteral("Dropboxfolder"), m_state.dropboxFolder))
            m_services.log.WriteLog(QStringLiteral("Settings not saved: ") + ini.lastError());
    }
    {
        // With the signal blocked the members are listed exactly once, by the call below. That
        // call is needed because textChanged would not fire for an unchanged text.
        const QSignalBlocker quiet(m_form.DropboxFolderSelect);
        m_form.DropboxFolderSelect->setText(paths::isConfiguredFolder(m_state.dropboxFolder)
                                                ? paths::withTrailingSeparator(m_state.dropboxFolder)
                                                : m_state.dropboxFolder);
    }
    DropboxFolderSelectChange();
}

void SettingsController::SpeedButton3Click()
{
    const QString folder = paths::join(m_state.dataFolder, QStringLiteral("Admin\\Templates\\WorshipListsTemplates"));
    const QString chosen = m_dialogs.chooseFile(&m_form, QString(), folder,
                                                QStringLiteral("Lumidra Template (*.ldt);;All files (*)"));
    if (chosen.isEmpty())
        return;
    m_state.defaultTemplate = QDir::toNativeSeparators(chosen);
    m_form.WSLTemplate->setText(m_state.defaultTemplate);
}

void SettingsController::LDDataBaseLocationLocatorClick()
{
    // The search starts at the present location if that folder exists, else at the Dropbox folder.
    const QString start = files::isDir(m_state.dataStructureLocation) ? m_state.dataStructureLocation
                                                                      : m_state.dropboxFolder;
    const QString chosen = m_dialogs.chooseFolder(
        &m_form, QStringLiteral("Select the directory with the Lumidra Datastructure on the Dropbox"), start);
    // Only the field changes here; Close cuts the path with dataStructureToStore and hands the
    // result to the INI and the run.
    if (!chosen.isEmpty())
        m_form.LDDataStructureLocationLocator->setText(nativeFolder(chosen));
}

void SettingsController::BitBtn1Click()
{
    TForm2 &f = m_form;
    // A name typed but not yet accepted is what the user means.
    if (m_addingName) {
        // An empty edit is no new name: the mode ends and the member known so far is kept. A
        // refused name keeps the dialog open.
        if (!f.IDEdit1->text().isEmpty()) {
            if (!acceptTypedName())
                return;
        } else {
            leaveAddNameMode();
        }
    }
    // The names are read from the folder, not from the list, so a name added but not yet made a
    // folder does not count. With folders A, B and C and member A there are two others and import
    // is possible; with A and B there is one, and it is not.
    if (m_state.dropboxRunning)
        Q_EMIT importAvailable(otherMemberCount(memberNames(f.DropboxFolderSelect->text()), m_state.memberName) >= 2);
    // Both checks, of the folders and of the name, come before the INI is written, so a refusal
    // stores nothing from the fields.
    if (!checkFolders())
        return;
    if (m_state.dropboxRunning) {
        // Without a name the run would go on as nobody, with the shared folder itself as
        // the member's folder.
        if (m_state.memberName.isEmpty()) {
            m_services.messages.show(MsgKind::Warning, textsOf(m_state).typeYourName, MsgButtons::OK, MsgAnswer::OK);
            enterAddNameMode(true);
            return;
        }
        // A name from an INI edited by hand has not been through the add-name check.
        if (refuseName(m_state.memberName))
            return;
    }

    IniFile ini(m_iniPath);
    // The values are matched by position and must follow the field order of DialogSettings. The
    // name comes from m_state because the list may have no choice, and a missing medium (-1)
    // becomes 0, the removable drive.
    const DialogSettings chosen{m_state.memberName,
                                languageField(),
                                f.LDFolderSelect->text(),
                                f.DropboxFolderSelect->text(),
                                dataStructureToStore(f.LDDataStructureLocationLocator->text(),
                                                     f.DropboxFolderSelect->text()),
                                std::max(0, f.RadioGroup3->itemIndex()),
                                f.RadioGroup1->itemIndex() != 0,
                                f.CheckBox1->isChecked()};
    // A failed write is logged and shown but does not stop the close: the program still takes over
    // the choices.
    if (!writeDialogSettings(ini, chosen)) {
        m_services.log.WriteLog(QStringLiteral("Settings not saved: ") + ini.lastError());
        m_services.messages.show(MsgKind::Warning, QStringLiteral("Settings not saved: ") + ini.lastError(),
                                 MsgButtons::OK, MsgAnswer::OK);
    }
    // This must run before createMemberFolder, which reads the Dropbox folder and the member's
    // name from m_state.
    applyToRunningProgram(chosen);
    createMemberFolder();
    f.done(QDialog::Accepted);
}

// An empty folder field would let later steps address the root of the file system, so the
// dialog stays open and nothing is stored until it is filled in.
bool SettingsController::checkFolders()
{
    if (!paths::isConfiguredFolder(m_form.LDFolderSelect->text())) {
        m_services.messages.show(MsgKind::Warning,
                                 QStringLiteral("Please point the Lumidra Data folder to the correct path \r"
                                                "e.g. C:\\Documents\\MyDropbox\\"),
                                 MsgButtons::OK, MsgAnswer::OK);
        return false;
    }
    // Without a Dropbox client the Dropbox field is disabled and cannot be filled in, so it is not
    // asked for.
    if (m_state.dropboxRunning && !paths::isConfiguredFolder(m_form.DropboxFolderSelect->text())) {
        m_services.messages.show(MsgKind::Warning,
                                 QStringLiteral("Please point the Dropbox folder to the correct path \re.g. ...\\"),
                                 MsgButtons::OK, MsgAnswer::OK);
        return false;
    }
    return true;
}

// What was stored is what the program runs with: the closing steps write some of it back.
void SettingsController::applyToRunningProgram(const DialogSettings &chosen)
{
    TForm2 &f = m_form;
    RunState &st = m_state;
    st.preferredMedium = std::max(0, f.RadioGroup3->itemIndex());
    st.mediumName = st.preferredMedium == 1 ? QStringLiteral("Dropbox") : QStringLiteral("USB");
    // The INI gets the Dropbox folder as typed; the run gets it with a separator at the end, or
    // empty when it names no folder.
    st.dropboxFolder = paths::isConfiguredFolder(f.DropboxFolderSelect->text())
                           ? paths::withTrailingSeparator(f.DropboxFolderSelect->text())
                           : QString();
    st.dropboxFolderDefined = dropboxFolderDefined(st.dropboxFolder);
    st.dataFolder = paths::withTrailingSeparator(f.LDFolderSelect->text());
    // The receivers refill the radio groups, so the station is taken from `chosen` further down
    // and not from the group.
    loadLanguageKeepingChoices(languageField());
    f.BitBtn2->setEnabled(true);
    Q_EMIT preferredMediumChosen(st.preferredMedium);
    st.dataStructureLocation = chosen.dataStructureLocation;
    st.projectionPC = chosen.projectionPC;
    // On the projection PC an operator who picks no name goes on as the member stored.
    if (!f.NaamCombo->currentText().isEmpty())
        st.memberName = f.NaamCombo->currentText();
    st.internet = f.CheckBox1->isChecked();
}

void SettingsController::createMemberFolder()
{
    if (!m_state.dropboxRunning || m_state.memberName.isEmpty() || !paths::isConfiguredFolder(m_state.dropboxFolder))
        return;
    // The name has passed refuseName in BitBtn1Click, as memberTransferFolder requires.
    const QString folder = memberTransferFolder(m_state.dropboxFolder, m_state.memberName);
    // A mistyped Dropbox folder must not be made, with all its parents, at the root of a drive.
    if (!files::isDir(m_state.dropboxFolder))
        m_services.log.WriteLog(QStringLiteral("Dropbox folder not found, not created: ") + m_state.dropboxFolder);
    else if (files::makePath(folder))
        return;
    else
        m_services.log.WriteLog(QStringLiteral("Could not create folder: ") + folder);
    // Reached only after one of the two failures logged above. The settings are already in use by
    // now, and the dialog closes all the same.
    m_services.messages.show(MsgKind::Warning,
                             QStringLiteral("Oeps! dropbox folder voor de gebruiker is niet aangemaakt"),
                             MsgButtons::OK, MsgAnswer::OK);
}

void SettingsController::BitBtn2Click()
{
    // The field's text decides, not m_state. Without a data folder the program cannot go on, so
    // Cancel then ends the run.
    if (paths::isConfiguredFolder(m_form.LDFolderSelect->text())) {
        m_form.done(QDialog::Rejected);
        return;
    }
    m_services.log.WriteLog(QStringLiteral("No valid Lumidra Data folder configured, Program closed! "));
    m_services.messages.show(MsgKind::Warning,
                             QStringLiteral("No valid Lumidra Data folder configured. \rProgram wil exit now"),
                             MsgButtons::OK, MsgAnswer::OK);
    // The dialog is ended as well, so that it does not stay open if halt returns.
    m_dialogs.halt(1);
    m_form.done(QDialog::Rejected);
}

} // namespace carrivane
