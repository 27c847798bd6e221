/*
 * Builds the run's dialogs around the main window, sharing its services and run state, and
 * registers the set with it.
 */
#include "app/ui/AppDialogs.h"

#include "admin/ui/TAdministratorSettings.h"
#include "admin/ui/TPasswordDlg.h"
#include "app/ui/TAboutBox.h"
#include "app/ui/TForm4.h"
#include "app/ui/TForm8.h"
#include "settings/ui/TForm2.h"
#include "transfer/ui/TForm7.h"
#include "worship/ui/TForm3.h"
#include "worship/ui/TForm9.h"

namespace carrivane {

Dialogs createDialogs(TForm1 *main)
{
    const Services &s = main->services();
    RunState &state = main->state();
    Dialogs d;
    d.about = new TAboutBox(s, state, main);
    d.settings = new TForm2(main);
    d.closeLdFirst = new TForm4(state, main);
    d.newWorshipList = new TForm3(main);
    d.password = new TPasswordDlg(main);
    d.administrator = new TAdministratorSettings(main);
    d.importMember = new TForm7(s, state, main);
    d.screenMonkey = new TForm8(main);
    d.form9 = new TForm9(main);
    // The set is handed over once its pointers are all filled. Until then the main window has not
    // received it, so a dialog's constructor must not rely on it.
    main->setDialogs(d);
    return d;
}

} // namespace carrivane
