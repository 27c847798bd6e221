#include "app/ui/TForm1.h"

namespace carrivane {

// Service-date browser: not built yet.
void TForm1::ZoekZondag(int, const QString &) {}
void TForm1::ZondagListboxClick() {}
void TForm1::SpeedButton5Click() {}
void TForm1::SpeedButton6Click() {}

} // namespace carrivane
