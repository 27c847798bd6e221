#pragma once

#include <QIcon>
#include <QStyle>

namespace carrivane {

// The style's standard icon, looked up once per run: every lookup walks the whole icon
// theme on disk again. Window thread only.
QIcon standardIcon(const QStyle *style, QStyle::StandardPixmap which);

} // namespace carrivane
