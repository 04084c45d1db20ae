#pragma once
// The registry through which the engine reaches the active platform implementations.
// Each front end (and each test fixture) installs its own; with nothing installed,
// messages are answered with the default button and progress is not shown.
#include "platform/Messages.h"
#include "platform/Progress.h"

namespace varnel {

class Capture;
class Player;

struct Services {
    Messages* messages = nullptr;
    Progress* progress = nullptr;
    Capture* capture = nullptr;
    Player* player = nullptr;
};

// Replaces the installed services and returns the previous ones.
Services installServices(const Services& services);
const Services& services();

// The message sink of the calling thread: the one installed by ScopedMessageSink on
// this thread, else the installed service, else a silent one.
Messages& messages();
Progress* progress();

// Routes the messages of the calling thread to `sink` for the lifetime of the object
// (worker threads collect their messages so that the calling thread can show them in
// order).
class ScopedMessageSink {
public:
    explicit ScopedMessageSink(Messages* sink);
    ~ScopedMessageSink();
    ScopedMessageSink(const ScopedMessageSink&) = delete;
    ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

private:
    Messages* previous_;
};

}  // namespace varnel
