#pragma once

#include "core/RunState.h"

namespace carrivane {

// The run's values as an operation starts. The transfer logic reads its state throughout;
// it gets this copy, so that a stick listed anew or a setting changed meanwhile cannot send
// the rest of the files elsewhere. What the logic records for the run (a cleanup done, the
// names a load placed) goes back to the live state when the copy ends.
class StartValues {
public:
    explicit StartValues(RunState &live) : m_live(live), m_values(live) {}
    ~StartValues()
    {
        m_live.cleanupRecent = m_live.cleanupRecent || m_values.cleanupRecent;
        m_live.handledNames = m_values.handledNames;
    }
    StartValues(const StartValues &) = delete;
    StartValues &operator=(const StartValues &) = delete;

    RunState &state() { return m_values; }

private:
    RunState &m_live;
    RunState m_values;
};

} // namespace carrivane
