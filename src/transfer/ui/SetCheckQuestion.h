#pragma once

#include <array>

class QWidget;

namespace carrivane {

class CheckListBox;
class EventLog;
struct RunState;

// Before a store: checks the ticked lists and infoscreens of the six data-folder panels
// (PcPanel order) and, when files are missing, asks. Ticks the missing files when the user
// chooses so. False when the user cancelled; true at once when nothing is missing.
bool askSetCheckBeforeStore(const std::array<CheckListBox *, 6> &panels, const RunState &state, EventLog &log);

// After a load: names what the loaded lists and infoscreens still miss on this PC.
void reportSetCheckAfterLoad(const RunState &state, EventLog &log, QWidget *parent);

} // namespace carrivane
