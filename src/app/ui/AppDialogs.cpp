#include "app/ui/AppDialogs.h"

#include "admin/ui/AdministratorController.h"
#include "admin/ui/TAdministratorSettings.h"
#include "admin/ui/TPasswordDlg.h"
#include "app/ui/StartupController.h"
#include "app/ui/TAboutBox.h"
#include "app/ui/TForm4.h"
#include "app/ui/TForm8.h"
#include "settings/ui/SettingsController.h"
#include "settings/ui/TForm2.h"
#include "transfer/ui/TForm7.h"
#include "widgets/RadioGroup.h"
#include "worship/ui/TForm3.h"
#include "worship/ui/TForm9.h"

#include <QAction>
#include <QFileDialog>
#include <QPushButton>

namespace carrivane {

namespace {

// The settings dialog reaches the main window through these hooks only.
void connectSettings(TForm1 *main, TForm2 *dialog)
{
    auto *c = new SettingsController(*dialog, main->services(), main->state(), main->iniPath(), dialog);
    c->switchLanguage = [main](const QString &code) { main->TaalSelect(code); };
    c->mainWindowGroups = {main->RadioGroup1, main->RadioGroup2, main->RadioGroup3};
    c->showImport = [main](bool visible) {
        main->ImportFromOtherUser->setVisible(visible);
        main->Importfromteammember1->setVisible(visible);
    };
    c->setMainMedium = [main](int medium) { main->RadioGroup3->setItemIndex(medium); };
    c->chooseFolder = [dialog](const QString &title, const QString &start) {
        return QFileDialog::getExistingDirectory(dialog, title, start);
    };
    c->chooseFile = [dialog](const QString &title, const QString &folder) {
        return QFileDialog::getOpenFileName(dialog, title, folder,
                                            QStringLiteral("Lumidra Template (*.ldt);;All files (*)"));
    };
    c->haltProcess = [main](int code) {
        if (main->haltProcess)
            main->haltProcess(code);
    };
    c->FormCreate();
}

} // namespace

Dialogs createDialogs(TForm1 *main)
{
    const Services &s = main->services();
    RunState &state = main->state();
    Dialogs d;
    d.about = new TAboutBox(s, state, main);
    d.settings = new TForm2(main);
    connectSettings(main, d.settings);
    d.closeLdFirst = new TForm4(state, main);
    d.newWorshipList = new TForm3(main);
    d.password = new TPasswordDlg(main);
    d.administrator = new TAdministratorSettings(main);
    d.importMember = new TForm7(s, state, main);
    d.screenMonkey = new TForm8(main);
    d.form9 = new TForm9(main);
    auto *admin = new AdministratorController(s, state, main->startup().iniPath(), d.password, d.administrator, main);
    admin->setObjectName(QStringLiteral("AdministratorController"));
    admin->showModal = [main](QDialog *dialog) { return main->showModal(dialog); };
    QObject::connect(d.settings, &TForm2::administratorSettingsRequested, admin, &AdministratorController::open);
    main->setDialogs(d);
    return d;
}

} // namespace carrivane
