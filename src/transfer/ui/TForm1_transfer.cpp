#include "app/ui/TForm1.h"

namespace carrivane {

// Store, load, cleanup, restore and import: not built yet.
void TForm1::SpeedButton1Click() {}
void TForm1::SpeedButton2Click() {}
void TForm1::DelLDDirsClick() {}
void TForm1::CleanupLDdirs1Click() {}
bool TForm1::AskCleanupBeforeLoad() { return false; }
void TForm1::RestoreBackupClick() {}
void TForm1::ImportFromOtherUserClick() {}
void TForm1::Importfromteammember1Click() {}

} // namespace carrivane
