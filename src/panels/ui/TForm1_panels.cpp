/*
 * Gives the form's file-panel handlers empty bodies, so calls to them link but list, tick and open
 * nothing.
 */
#include "app/ui/TForm1.h"

namespace carrivane {

// File panels: not built yet.
void TForm1::RefreshFileInfo() {}
void TForm1::RefreshLocalFileInfo() {}
void TForm1::RefreshUSBFileInfo() {}
void TForm1::RefreshDropBoxFileInfo() {}
void TForm1::RadioGroup1Click() {}
void TForm1::RadioGroup2Click() {}
void TForm1::PowerpointCheckListBoxMouseDown(int) {}
void TForm1::MediaCheckListBoxMouseDown(int) {}
void TForm1::InfoCheckListBoxMouseDown(int) {}
void TForm1::ExplorerButtonClick() {}

} // namespace carrivane
