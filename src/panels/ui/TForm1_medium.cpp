#include "app/ui/TForm1.h"

namespace carrivane {

// Medium selection: not built yet.
void TForm1::DriveList() {}
void TForm1::RadioGroup3Click() {}
void TForm1::USBDriveList() {}
void TForm1::DropboxDriveList() {}
void TForm1::RadioButton1Click() {}
void TForm1::Timer1Timer() {}
void TForm1::SpeedButton3Click() {}
void TForm1::Options1Click() {}

} // namespace carrivane
