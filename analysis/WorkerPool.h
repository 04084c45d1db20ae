#pragma once
// The independent smoothings of one analysis (the levels of a maxima tree or tree
// histogram, the probes of one bisection pass, the lists of the full tree's walk) run
// on worker threads, while the calling thread takes their results one by one in job
// order. Whatever the number of threads, the calling thread sees exactly what a
// sequential run would have shown: each job's messages are collected on its worker
// and shown by `take` in job order, and a job's failure is rethrown by `take` at the
// job's turn (the later jobs are then abandoned).
//
// Each job works in a scratch slot (job i in slot i % slots()) that the caller sets up
// before `start`; the slot of job i stays untouched by other jobs from the moment job
// i is done until the caller takes job i + 1, so the caller reads job i's output
// between `take(i)` and `take(i + 1)`. The scratch must outlive the OrderedJobs
// object, whose destructor waits for the running jobs.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Messages.h"

namespace varnel {

// Threads for the analyses: VARNEL_THREADS when it holds a positive number, else
// the machine's hardware threads (at least 1).
unsigned WorkerThreads();

// Collects the messages of a worker thread; questions get the default answer.
class MessageLog final : public Messages {
public:
    struct Entry {
        std::string text;
        Buttons buttons;
        Icon icon;
    };
    Answer show(const std::string& text, Buttons buttons, Icon icon) override;
    // Shows the collected messages through the calling thread's sink and forgets them.
    void replay();
    void clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};

class OrderedJobs {
public:
    using Job = std::function<void(std::size_t job, std::size_t slot)>;

    // With one thread every job runs inside `take`, on the calling thread.
    explicit OrderedJobs(std::size_t count, unsigned threads = WorkerThreads());
    ~OrderedJobs();
    OrderedJobs(const OrderedJobs&) = delete;
    OrderedJobs& operator=(const OrderedJobs&) = delete;

    // Number of scratch slots the jobs use with `threads` threads.
    static std::size_t SlotsFor(unsigned threads) { return threads <= 1 ? 1 : 4 * std::size_t{threads}; }
    std::size_t slots() const { return slots_.size(); }
    void start(Job job);
    // Waits for job i (jobs are taken in increasing order), shows its messages and
    // rethrows its failure.
    void take(std::size_t i);

private:
    struct Slot {
        MessageLog messages;
        std::exception_ptr failure;
        std::size_t finished = static_cast<std::size_t>(-1);
    };
    void work();

    std::size_t count_;
    unsigned threads_;
    std::vector<Slot> slots_;
    Job job_;
    std::mutex mutex_;
    std::condition_variable workable_;  // workers: a job may start, or stop
    std::condition_variable finished_;  // the caller: a job is done, or a worker left
    std::size_t next_ = 0;              // next job to start
    std::size_t released_ = 0;          // jobs below this one have been taken
    bool stop_ = false;
    unsigned active_ = 0;               // workers still in work()
    unsigned idle_ = 0;                 // workers waiting for a free slot
};

}  // namespace varnel
