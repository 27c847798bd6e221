#pragma once

#include "app/RunState.h"

#include <QDate>
#include <QString>

#include <array>

namespace carrivane {

// Easter Sunday of a Gregorian year.
QDate GetEaster(int year);
// The 13 church holidays of `year` (New Year's Day of year + 1 included), in table order.
std::array<Holiday, 13> holidayTable(int year);
// yyyy-mm-dd
QString serviceDateText(const QDate &d);
// A service date read back by position (year 1-4, month 6-7, day the last two); invalid
// when the text is not such a date.
QDate parseServiceDate(const QString &text);

} // namespace carrivane
