/*
 * Runs numbered jobs on shared threads and hands their results back in job order.
 * OrderedJobs::start queues one work() loop per worker on the Crew; each loop claims the next job,
 * runs it in its slot and marks the slot finished. The caller's take(i) frees the slots of the
 * jobs before i, waits for job i, then replays its messages and rethrows its failure.
 */
#include "analysis/WorkerPool.h"

#include <cstdlib>
#include <deque>
#include <thread>

#include "platform/Services.h"

namespace varnel {

namespace {

// The threads that serve every OrderedJobs: started on first use, grown when more are
// asked for, and kept until the program ends, so that an analysis with many short
// passes does not start threads for each one.
class Crew {
public:
    static Crew& instance() {
        static Crew crew;
        return crew;
    }

    // Runs `task` once on each of `count` crew threads.
    void launch(unsigned count, const std::function<void()>& task) {
        // Tasks may block for long, so each gets a thread of its own: with 4 busy, launching 3
        // grows the crew to 7. Otherwise a queued task could wait behind a blocked one.
        std::lock_guard<std::mutex> lock(mutex_);
        while (threads_.size() < count + busy_) threads_.emplace_back([this] { serve(); });
        for (unsigned i = 0; i < count; ++i) queue_.push_back(task);
        busy_ += count;
        ready_.notify_all();
    }

    ~Crew() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        ready_.notify_all();
        // Joined without the lock, which serve() needs in order to leave.
        for (std::thread& thread : threads_) thread.join();
    }

private:
    void serve() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            ready_.wait(lock, [this] { return quit_ || !queue_.empty(); });
            // An empty queue here means quit_ is set; tasks still queued are run first.
            if (queue_.empty()) return;
            std::function<void()> task = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            task();
            lock.lock();
            --busy_;
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> threads_;
    std::size_t busy_ = 0;  // tasks queued or running
    bool quit_ = false;
};

}  // namespace

unsigned WorkerThreads() {
    // The whole text must be a decimal number from 1 to 4096; "8x" or "0" falls through to the
    // hardware count.
    if (const char* text = std::getenv("VARNEL_THREADS")) {
        char* end = nullptr;
        long value = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && value > 0 && value <= 4096) return static_cast<unsigned>(value);
    }
    unsigned hardware = std::thread::hardware_concurrency();
    return hardware ? hardware : 1u;
}

Messages::Answer MessageLog::show(const std::string& text, Buttons buttons, Icon icon) {
    entries_.push_back({text, buttons, icon});
    return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
}

void MessageLog::replay() {
    for (const Entry& entry : entries_) messages().show(entry.text, entry.buttons, entry.icon);
    entries_.clear();
}

OrderedJobs::OrderedJobs(std::size_t count, unsigned threads)
    : count_(count), threads_(threads ? threads : 1u), slots_(SlotsFor(threads_)) {}

OrderedJobs::~OrderedJobs() {
    std::unique_lock<std::mutex> lock(mutex_);
    stop_ = true;
    workable_.notify_all();
    finished_.wait(lock, [this] { return active_ == 0; });
}

void OrderedJobs::start(Job job) {
    job_ = std::move(job);
    if (threads_ == 1) return;
    const auto workers = static_cast<unsigned>(count_ < threads_ ? count_ : threads_);
    {
        // Set before the launch, so that the destructor cannot see zero while workers are still to
        // come.
        std::lock_guard<std::mutex> lock(mutex_);
        active_ = workers;
    }
    Crew::instance().launch(workers, [this] { work(); });
}

void OrderedJobs::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        ++idle_;
        // Job n waits until its slot is free: with 3 threads and 12 slots, job 12 shares slot 0
        // with job 0 and starts only after take(1).
        workable_.wait(lock, [this] { return stop_ || next_ >= count_ || next_ < released_ + slots_.size(); });
        --idle_;
        if (stop_ || next_ >= count_) break;
        const std::size_t job = next_++;
        lock.unlock();
        Slot& slot = slots_[job % slots_.size()];
        slot.messages.clear();
        slot.failure = nullptr;
        {
            ScopedMessageSink sink(&slot.messages);
            try {
                job_(job, job % slots_.size());
            } catch (...) {
                // An exception leaving a crew thread would end the program.
                slot.failure = std::current_exception();
            }
        }
        lock.lock();
        // Set under the lock, after the job's output is complete, so the caller that sees it also
        // sees the output.
        slot.finished = job;
        finished_.notify_all();
    }
    --active_;
    finished_.notify_all();
}

void OrderedJobs::take(std::size_t i) {
    if (threads_ == 1) {
        job_(i, 0);
        return;
    }
    Slot& slot = slots_[i % slots_.size()];
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (i > released_) {
            released_ = i;
            if (idle_) workable_.notify_all();
        }
        // A job whose slot has since been reused would never match, hence the increasing order.
        finished_.wait(lock, [&] { return slot.finished == i; });
    }
    slot.messages.replay();
    if (slot.failure) {
        std::exception_ptr failure = slot.failure;
        slot.failure = nullptr;
        std::rethrow_exception(failure);
    }
}

}  // namespace varnel
