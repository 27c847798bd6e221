#pragma once

namespace carrivane {

class TAboutBox;
class TAdministratorSettings;
class TForm2;
class TForm3;
class TForm4;
class TForm7;
class TForm8;
class TForm9;
class TPasswordDlg;

// The dialogs that live for the whole run, created at start in this order.
struct Dialogs {
    TAboutBox *about = nullptr;
    TForm2 *settings = nullptr;
    TForm4 *closeLdFirst = nullptr;
    TForm3 *newWorshipList = nullptr;
    TPasswordDlg *password = nullptr;
    TAdministratorSettings *administrator = nullptr;
    TForm7 *importMember = nullptr;
    TForm8 *screenMonkey = nullptr;
    TForm9 *form9 = nullptr;
};

} // namespace carrivane
