/*
 * Decides for each change the program makes on disk whether it passes, fails or ends the program,
 * by the plan that a Run puts in. A Run sets the counters to zero at its start and clears the plan
 * but not the counters at its end, so they can still be read afterwards.
 */
#include "simulation/Faults.h"

#include "simulation/Volume.h"

namespace carrivane::sim {

using files::testing::Fault;

Faults::Run::Run(Faults &faults, const FaultPlan &plan) : m_faults(faults), m_inject(&faults)
{
    QMutexLocker lock(&faults.m_mutex);
    faults.m_plan = plan;
    faults.m_changes = 0;
    faults.m_onPulled = 0;
    faults.m_onFilled = 0;
    faults.m_killed = false;
    faults.m_pulled = false;
    faults.m_filled = false;
    faults.m_refused = 0;
}

Faults::Run::~Run()
{
    QMutexLocker lock(&m_faults.m_mutex);
    m_faults.m_plan = {};
}

Fault Faults::before(files::Change change, const QString &path)
{
    QMutexLocker lock(&m_mutex);
    ++m_changes;
    if (m_plan.killAt > 0 && m_changes == m_plan.killAt) {
        m_killed = true;
        return Fault::stop();
    }
    for (Volume *v : m_volumes()) {
        if (!path.startsWith(v->root()) && path != v->root().chopped(1))
            continue;
        // Counts only changes on this volume and only until the pull: with pullAt 3 the third one
        // finds it pulled; 0 never matches, as the count starts at 1.
        if (v == m_plan.pull && !m_pulled && ++m_onPulled == m_plan.pullAt) {
            v->pull();
            m_pulled = true;
        }
        if (v == m_plan.fill && !m_filled && ++m_onFilled == m_plan.fillAt) {
            v->fill(m_plan.fillLeave);
            m_filled = true;
        }
        if (const int err = v->plainFault(change); err != 0) {
            ++m_refused;
            return Fault::fail(err);
        }
        // Gone as a drive letter is gone: nothing by its path may land on the disk below it.
        if (v->isPulled()) {
            ++m_refused;
            return Fault::fail(ENODEV);
        }
    }
    return Fault::pass();
}

} // namespace carrivane::sim
