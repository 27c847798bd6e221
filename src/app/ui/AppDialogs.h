#pragma once

#include "app/ui/TForm1.h"

namespace carrivane {

// Creates the dialogs that live for the whole run, in the order the program has always
// created them, hands them to the main window and returns them.
Dialogs createDialogs(TForm1 *main);

} // namespace carrivane
