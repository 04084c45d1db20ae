#pragma once
// The registry through which the engine reaches the active platform implementations.
// Each front end (and each test fixture) installs its own; with nothing installed,
// messages are answered with the default button and progress is not shown.
#include "platform/Messages.h"
#include "platform/Progress.h"
#include "platform/ThreadScoped.h"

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
// The progress of the calling thread: the one installed by ScopedProgress on this
// thread, else the installed service (null: none).
Progress* progress();

// Routes the messages of the calling thread to `sink` for the lifetime of the object
// (worker threads collect their messages so that the calling thread can show them in
// order).
class ScopedMessageSink : public ThreadScoped<Messages> {
public:
    explicit ScopedMessageSink(Messages* sink) : ThreadScoped(sink) {}
};

// Routes the progress bars of the calling thread to `progress` for the lifetime of the
// object, instead of the installed service (a worker thread's long computation: its
// steps then ask `progress` whether to stop, and nothing is shown).
class ScopedProgress {
public:
    explicit ScopedProgress(Progress* progress);
    ~ScopedProgress();
    ScopedProgress(const ScopedProgress&) = delete;
    ScopedProgress& operator=(const ScopedProgress&) = delete;

private:
    Progress* previous_;
    bool previousSet_;
};

}  // namespace varnel
