#include "app/ui/TForm1.h"

namespace carrivane {

// Dropbox status LEDs: not built yet.
void TForm1::CheckDropboxSatusTimerTimer() {}

} // namespace carrivane
