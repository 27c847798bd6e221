#include "transfer/ui/TForm7.h"

namespace carrivane {

// The import dialog's controls and handlers are not built yet.
TForm7::TForm7(TForm1 *main, QWidget *parent) : QDialog(parent), m_main(main)
{
    setObjectName(QStringLiteral("Form7"));
}

} // namespace carrivane
