#pragma once

namespace carrivane {

class Clock;
class EventLog;
class MessageService;
class Platform;

// The services every window and controller is handed: nothing reaches the system except
// through these.
struct Services {
    Platform &platform;
    MessageService &messages;
    Clock &clock;
    EventLog &log;
};

} // namespace carrivane
