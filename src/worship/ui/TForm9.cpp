#include "worship/ui/TForm9.h"

namespace carrivane {

TForm9::TForm9(TForm1 *main, QWidget *parent) : QDialog(parent), m_main(main)
{
    setObjectName(QStringLiteral("Form9"));
}

} // namespace carrivane
