#pragma once

#include "core/Services.h"

#include <QString>

namespace carrivane {

struct RunState;

// The close of a run: the settings written to the INI, the run's lists emptied, the log
// ended and trimmed, and log and INI copied to the team's folder (not on a developer's PC).
class ClosingSequence {
public:
    ClosingSequence(const Services &services, RunState &state, QString iniPath);

    // `pcSelection` and `mediumSelection` are the all/week/none choices shown at the close.
    void FormClose(int pcSelection, int mediumSelection);

private:
    Services m_services;
    RunState &m_state;
    QString m_iniPath;
};

} // namespace carrivane
