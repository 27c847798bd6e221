/*
 * Builds an empty dialog whose object name is Form9.
 */
#include "worship/ui/TForm9.h"

namespace carrivane {

TForm9::TForm9(QWidget *parent) : QDialog(parent) { setObjectName(QStringLiteral("Form9")); }

} // namespace carrivane
