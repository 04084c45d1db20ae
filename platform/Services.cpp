/*
 * Finds the calling thread's message sink and progress, preferring a thread's own override to the
 * process-wide services. Cancellation is polled. A step or an explicit check throws a Failure that
 * unwinds the work.
 */
#include "platform/Services.h"

#include "platform/Failure.h"

namespace varnel {

namespace {
Services g_services;
thread_local Progress* t_progress = nullptr;
// Tells an override of null, which silences progress on this thread, from no override.
thread_local bool t_progressSet = false;

class SilentMessages final : public Messages {
public:
    Answer show(const std::string&, Buttons buttons, Icon) override {
        return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
};
}  // namespace

Services installServices(const Services& next) {
    Services previous = g_services;
    g_services = next;
    return previous;
}

const Services& services() { return g_services; }

Messages& messages() {
    static SilentMessages silent;
    // A null override falls through to the service here, unlike in progress().
    if (Messages* sink = ThreadScoped<Messages>::current()) return *sink;
    if (g_services.messages) return *g_services.messages;
    return silent;
}

Progress* progress() { return t_progressSet ? t_progress : g_services.progress; }

ScopedProgress::ScopedProgress(Progress* progress) : previous_(t_progress), previousSet_(t_progressSet) {
    t_progress = progress;
    t_progressSet = true;
}

ScopedProgress::~ScopedProgress() {
    t_progress = previous_;
    t_progressSet = previousSet_;
}

// One lookup, so begin and end reach the same object.
ProgressBar::ProgressBar(int low, int high, int step) : progress_(progress()) {
    if (progress_) progress_->begin(low, high, step);
}

ProgressBar::~ProgressBar() {
    if (progress_) progress_->end();
}

void ProgressBar::stepIt() {
    if (!progress_) return;
    progress_->stepIt();
    // Unwinding still calls end() on a bar held as a local.
    if (progress_->cancelRequested()) throw Failure(kCancelled, Failure::Kind::Cancelled);
}

void StopIfCancelled() {
    if (Progress* p = progress(); p && p->cancelRequested()) throw Failure(kCancelled, Failure::Kind::Cancelled);
}

}  // namespace varnel
