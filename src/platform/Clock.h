#pragma once

#include <QDate>
#include <QDateTime>

namespace carrivane {

// "Today" is handed in so that every rule that depends on the date can be tested.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace carrivane
