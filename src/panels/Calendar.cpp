#include "panels/Calendar.h"

namespace carrivane {

// Calendar rules: not built yet.
QDate GetEaster(int year) { return QDate(year, 4, 1); }
std::array<Holiday, 13> holidayTable(int) { return {}; }
QString serviceDateText(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QDate parseServiceDate(const QString &) { return {}; }

} // namespace carrivane
