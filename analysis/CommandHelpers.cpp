/*
 * Spreads independent parts of a computation over threads that sleep between spreads. The caller
 * publishes a spread under the mutex, wakes the helpers and works beside them, with all of them
 * drawing part numbers from one atomic counter. It returns once the parts are finished and the
 * helpers have left, so the next spread can reuse the shared state.
 */
#include "analysis/CommandHelpers.h"

#include <algorithm>
#include <system_error>

#include "platform/WorkerPool.h"

namespace varnel {

CommandHelpers::~CommandHelpers() {
    {
        // Set under the mutex so that a helper about to wait cannot miss the wake-up, which would
        // leave the join hanging.
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void CommandHelpers::runParts(const std::function<void(std::size_t)>& part, std::size_t count) {
    // Each fetch_add hands out a different index, so no part runs twice; numbers past the end just
    // finish the loop.
    for (std::size_t i = next_.fetch_add(1); i < count; i = next_.fetch_add(1)) {
        part(i);
        std::lock_guard<std::mutex> lock(mutex_);
        if (--remaining_ == 0) done_.notify_all();
    }
}

void CommandHelpers::serve() {
    unsigned long seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
        if (quit_) return;
        seen = generation_;
        if (count_ == 0) continue;  // that spread is over
        const std::function<void(std::size_t)>& part = *part_;
        const std::size_t count = count_;
        // Counted before the lock is dropped: spread() then waits for this helper, and the
        // function behind `part` outlives its use here.
        ++inside_;
        lock.unlock();
        runParts(part, count);
        lock.lock();
        if (--inside_ == 0) done_.notify_all();
    }
}

void CommandHelpers::spread(std::size_t count, const std::function<void(std::size_t)>& part) {
    if (count == 0) return;
    try {
        while (threads_.size() < wanted_) threads_.emplace_back([this] { serve(); });
    } catch (const std::system_error&) {
        wanted_ = static_cast<unsigned>(threads_.size());  // the threads the system gave
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        part_ = &part;
        count_ = count;
        next_.store(0);
        remaining_ = count;
        ++generation_;
    }
    wake_.notify_all();
    runParts(part, count);
    // Back only when every part is done and no helper is still looking at this spread.
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return remaining_ == 0 && inside_ == 0; });
    part_ = nullptr;
    count_ = 0;
}

ScopedCommandHelpers::ScopedCommandHelpers(const EngineSettings& settings) {
    const unsigned threads = WorkerThreads(settings);
    if (threads <= 1) return;
    // The thread count includes the calling thread, so 4 starts at most 3 helpers.
    helpers_.emplace(threads);
    scope_.emplace(&*helpers_);
}

void InSlices(std::uint64_t count, const std::function<void(std::uint64_t, std::uint64_t)>& part, std::uint64_t slice) {
    // Rounds up: 600000 values in slices of 262144 make 3, the last one cut short at 600000 by the
    // min below.
    const std::uint64_t slices = (count + slice - 1) / slice;
    ConvolutionHelpers* helpers = CurrentConvolutionHelpers();
    if (!helpers || slices < 2) {
        if (count) part(0, count);
        return;
    }
    helpers->spread(static_cast<std::size_t>(slices),
                    [&](std::size_t s) { part(s * slice, std::min(count, (s + 1) * slice)); });
}

}  // namespace varnel
