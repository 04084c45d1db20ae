#pragma once
// The independent smoothings of one analysis (the levels of a maxima tree or tree
// histogram, the probes of the bracket search, the lists of the full tree's walk) run
// on worker threads, while the calling thread takes their results one by one in job
// order. Whatever the number of threads, the calling thread sees exactly what a
// sequential run would have shown: each job's messages are collected on its worker
// and shown by `take` in job order, and a job's failure is rethrown by `take` at the
// job's turn (the later jobs are then abandoned).
//
// Jobs are numbered from 0. The caller may publish more of them while it takes the
// earlier ones (`publish`), so that a job starts as soon as its inputs are known.
//
// Each job works in a scratch slot (job i in slot i % slots()) that the caller sets up
// before `start`. The slot of job i stays untouched by other jobs from the moment job
// i is done until the caller takes job i + keep (JobWindow), so the caller reads job
// i's output until then: job i + slots() starts only after that take.
//
// Everything a job touches must outlive its run: the destructor, and `take` when it
// rethrows a job's failure, stop every job that has not started and wait for the
// running ones. Declare the scratch before the OrderedJobs object, so that a caller
// who leaves through any exception destroys the jobs first.
//
// While a worker has no job it may start, it helps the running ones: a job that
// smooths on a worker spreads the blocks of its convolution over the idle workers
// (ConvolutionHelpers.h), which changes no number.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ConvolutionHelpers.h"
#include "platform/EngineSettings.h"
#include "platform/Messages.h"

namespace varnel {

// Threads for an analysis run with these settings (its record's): their count when
// one is set, else the processors the process may use (platform/ProcessorCount.h).
unsigned WorkerThreads(const EngineSettings& settings);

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

// How far the jobs of an OrderedJobs may run ahead of the caller, and what the caller
// keeps. Jobs may run up to `ahead` jobs per thread beyond the one the caller waits
// for, unless their slots would then take more than kSlotBudget bytes (never fewer
// than two per thread); the outputs of the last `keep` jobs taken stay in place.
// `most`, when set, caps the slots (never below `keep` + 1): jobs whose scratch is a
// large part of the memory then run fewer at a time, the idle workers helping them.
struct JobWindow {
    static constexpr std::uint64_t kSlotBudget = std::uint64_t{256} << 20;
    std::size_t keep = 1;
    std::uint64_t slotBytes = 0;  // one slot's scratch
    unsigned ahead = 16;          // a long job then does not hold up the others
    std::size_t most = 0;
};

class OrderedJobs {
public:
    using Job = std::function<void(std::size_t job, std::size_t slot)>;

    // `count` jobs are published at once. With one thread every job runs inside
    // `take`, on the calling thread.
    OrderedJobs(std::size_t count, unsigned threads, JobWindow window = {});
    ~OrderedJobs();
    OrderedJobs(const OrderedJobs&) = delete;
    OrderedJobs& operator=(const OrderedJobs&) = delete;

    // Number of scratch slots the jobs use with `threads` threads.
    static std::size_t SlotsFor(unsigned threads, const JobWindow& window = {});
    std::size_t slots() const { return slots_.size(); }
    void start(Job job);
    // Jobs below `count` may run (the count never goes down). Whatever they read must
    // be in place before this call.
    void publish(std::size_t count);
    // Waits for job i (jobs are taken in increasing order and must be published),
    // shows its messages and rethrows its failure.
    void take(std::size_t i);
    // No job starts any more; returns when none is running.
    void cancel();

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // One job's results, on a cache line of its own (the workers write them side by
    // side).
    struct alignas(64) Slot {
        MessageLog messages;
        std::exception_ptr failure;
        std::atomic<std::size_t> finished{kNone};  // the job whose results these are
    };
    // The parts of one convolution that a worker's job offers to the idle workers.
    // Each worker has one, reused for every offer it makes.
    struct alignas(64) Offer {
        std::atomic<std::uint64_t> state{0};  // odd while open; moves on at each opening and closing
        std::atomic<unsigned> helpers{0};     // workers that may still take a part
        std::atomic<std::size_t> next{0};     // next part to take
        std::atomic<std::size_t> count{0};
        const std::function<void(std::size_t)>* part = nullptr;
        void runParts(std::size_t parts);
    };
    class WorkerHelpers;

    void work();
    void runJob(std::size_t job);
    bool claim(std::size_t& job);
    bool help();
    bool workable() const;
    void idle();
    void wakeSleepers();
    void spread(Offer& offer, std::size_t count, const std::function<void(std::size_t)>& part);

    unsigned threads_;
    std::size_t keep_;
    std::vector<Slot> slots_;
    std::vector<Offer> offers_;
    Job job_;
    alignas(64) std::atomic<std::size_t> published_;  // jobs below this one may run
    std::atomic<std::size_t> released_{0};            // a job below released_ + slots() may start
    alignas(64) std::atomic<std::size_t> next_{0};    // next job to start
    alignas(64) std::atomic<bool> stop_{false};
    std::atomic<unsigned> sleepers_{0};      // workers asleep on workable_
    std::atomic<bool> callerAsleep_{false};  // the caller asleep on finished_
    std::atomic<unsigned> joined_{0};        // workers that entered work()
    std::mutex mutex_;
    std::condition_variable workable_;  // workers: a job may start, an offer opened, or stop
    std::condition_variable finished_;  // the caller: a job is done, or a worker left
    unsigned active_ = 0;               // workers still in work(), under mutex_
};

}  // namespace varnel
