#pragma once
// An auto-reset event: set() lets one wait() through (or the next one, if nobody is
// waiting) and the event falls back to not signalled. Several set() calls before a
// wait() count as one.
#include <condition_variable>
#include <mutex>

namespace varnel {

class AutoResetEvent {
public:
    void set() {
        {
            std::lock_guard lock(mutex_);
            signalled_ = true;
        }
        cv_.notify_one();
    }

    void wait() {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return signalled_; });
        signalled_ = false;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_ = false;
};

}  // namespace varnel
