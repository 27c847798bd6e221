#pragma once

#include "platform/FileOps.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <functional>

namespace carrivane::sim {

class Volume;

// What may go wrong during one operation of the program, decided before it starts.
struct FaultPlan {
    int killAt = 0;         // the program is killed before this change (1-based); 0: not
    Volume *pull = nullptr; // pulled out before the pullAt-th change made on it
    int pullAt = 0;
    Volume *fill = nullptr; // someone else fills it before the fillAt-th change made on it
    int fillAt = 0;
    qint64 fillLeave = 0;
    QString why; // for the report of a failed run
};

// Sits in the file operations while the program runs an operation: counts its changes,
// kills it, pulls a stick or fills a disk at the planned change, and fails the changes a
// real volume would refuse where the world has none (plain folders).
class Faults final : public files::testing::FaultInjector {
public:
    explicit Faults(std::function<QList<Volume *>()> volumes) : m_volumes(std::move(volumes)) {}

    files::testing::Fault before(files::Change change, const QString &path) override;

    // Puts itself in for one operation; what happened is read afterwards.
    class Run {
    public:
        Run(Faults &faults, const FaultPlan &plan);
        ~Run();
        Run(const Run &) = delete;
        Run &operator=(const Run &) = delete;

    private:
        Faults &m_faults;
        files::testing::InjectFaults m_inject;
    };

    int changes() const { return m_changes; }
    bool killed() const { return m_killed; }
    bool pulled() const { return m_pulled; }
    bool filled() const { return m_filled; }
    int refused() const { return m_refused; } // changes failed as a volume would

private:
    std::function<QList<Volume *>()> m_volumes;
    QMutex m_mutex;
    FaultPlan m_plan;
    int m_changes = 0;
    int m_onPulled = 0;
    int m_onFilled = 0;
    bool m_killed = false;
    bool m_pulled = false;
    bool m_filled = false;
    int m_refused = 0;
};

} // namespace carrivane::sim
