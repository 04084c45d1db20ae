#include "platform/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <thread>

#include "platform/EngineSettings.h"
#include "platform/Failure.h"
#include "platform/ProcessorCount.h"
#include "platform/Services.h"

namespace varnel {

namespace {

// How long a thread that has nothing to do keeps looking before it sleeps: the jobs of
// an analysis follow each other within microseconds, and waking a sleeping thread
// costs about as much as a small job.
constexpr auto kSpin = std::chrono::microseconds(200);

// Calls `ready` until it returns true or kSpin has passed; returns its last answer.
// The spinning thread yields its processor now and then, so that it does not hold up
// a thread with work (the caller finishing an analysis, say).
template <class Ready>
bool SpinUntil(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + kSpin;
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (ready()) return true;
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
        if (std::chrono::steady_clock::now() >= until) return ready();
        std::this_thread::yield();
    }
}

// The threads that serve every OrderedJobs: started on first use, grown when more are
// asked for, and kept until the program ends, so that an analysis does not start
// threads for each run of jobs.
class Crew {
public:
    static Crew& instance() {
        static Crew crew;
        return crew;
    }

    // Runs `task` once on each of `count` crew threads, or on as many as the system lets
    // it start (each task has a thread of its own at once); returns how many. A task
    // calls retire() once it has nothing left to do and before it tells its owner so,
    // so that the owner's next launch finds the thread free rather than starting
    // another one.
    unsigned launch(unsigned count, const std::function<void()>& task) {
        std::lock_guard<std::mutex> lock(mutex_);
        try {
            while (threads_.size() < count + busy_) threads_.emplace_back([this] { serve(); });
        } catch (const std::exception&) {
            // No further thread (std::system_error from the thread, or no room to list
            // it): the tasks go to the threads there are.
        }
        const auto started = static_cast<unsigned>(std::min<std::size_t>(count, threads_.size() - busy_));
        for (unsigned i = 0; i < started; ++i) queue_.push_back(task);
        busy_ += started;
        ready_.notify_all();
        return started;
    }

    void retire() {
        std::lock_guard<std::mutex> lock(mutex_);
        --busy_;
    }

    ~Crew() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        ready_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }

private:
    void serve() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            ready_.wait(lock, [this] { return quit_ || !queue_.empty(); });
            if (queue_.empty()) return;
            std::function<void()> task = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            task();
            lock.lock();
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

unsigned WorkerThreads(const EngineSettings& settings) {
    if (settings.threads) return settings.threads;
    // Read once: the processors a process may use do not change under a running analysis.
    static const unsigned usable = UsableProcessors();
    return usable;
}

Messages::Answer MessageLog::show(const std::string& text, Buttons buttons, Icon icon) {
    entries_.push_back({text, buttons, icon});
    return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
}

void MessageLog::replay() {
    for (const Entry& entry : entries_) messages().show(entry.text, entry.buttons, entry.icon);
    entries_.clear();
}

// The convolution helpers of one worker: its job's convolutions offer their parts
// through the worker's own offer.
class OrderedJobs::WorkerHelpers final : public ConvolutionHelpers {
public:
    WorkerHelpers(OrderedJobs& jobs, Offer& offer) : jobs_(jobs), offer_(offer) {}
    void spread(std::size_t count, const std::function<void(std::size_t)>& part) override {
        jobs_.spread(offer_, count, part);
    }

private:
    OrderedJobs& jobs_;
    Offer& offer_;
};

std::size_t OrderedJobs::SlotsFor(unsigned threads, const JobWindow& window) {
    const std::size_t keep = window.keep ? window.keep : 1;
    if (threads <= 1) return keep;
    std::uint64_t ahead = std::uint64_t{window.ahead ? window.ahead : 1u} * threads;
    if (window.slotBytes > 0)
        ahead = std::min(ahead, std::max<std::uint64_t>(2ull * threads, JobWindow::kSlotBudget / window.slotBytes));
    const std::size_t slots = static_cast<std::size_t>(ahead) + keep - 1;
    return window.most ? std::min(slots, std::max(window.most, keep + 1)) : slots;
}

OrderedJobs::OrderedJobs(std::size_t count, unsigned threads, JobWindow window)
    : threads_(threads ? threads : 1u),
      keep_(window.keep ? window.keep : 1),
      slots_(SlotsFor(threads_, window)),
      offers_(threads_ > 1 ? threads_ : 0),
      published_(count) {}

OrderedJobs::~OrderedJobs() { cancel(); }

void OrderedJobs::cancel() {
    std::unique_lock<std::mutex> lock(mutex_);
    stop_.store(true);
    workable_.notify_all();
    finished_.wait(lock, [this] { return active_ == 0; });
}

void OrderedJobs::start(Job job) {
    job_ = std::move(job);
    if (threads_ == 1) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        active_ = threads_;
    }
    const unsigned launched = Crew::instance().launch(threads_, [this] { work(); });
    if (launched == threads_) return;
    // The workers the system did not start are not waited for; with none at all, every
    // job runs inside `take`, on the calling thread, as with one thread.
    std::lock_guard<std::mutex> lock(mutex_);
    active_ -= threads_ - launched;
    if (launched == 0) threads_ = 1;
}

// A thread that makes something workable (a job published or released, an offer
// opened, the stop) does so before it looks at sleepers_, and a worker going to sleep
// counts itself in sleepers_ before it looks for work once more: with both in one
// total order, either the worker sees the work or the waker sees the sleeper and
// wakes it under the mutex, which the worker holds from that last look to its wait.
void OrderedJobs::wakeSleepers() {
    if (sleepers_.load() == 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    workable_.notify_all();
}

void OrderedJobs::publish(std::size_t count) {
    std::size_t old = published_.load();
    while (old < count && !published_.compare_exchange_weak(old, count)) {}
    wakeSleepers();
}

bool OrderedJobs::claim(std::size_t& job) {
    std::size_t n = next_.load();
    for (;;) {
        const std::size_t limit = std::min(published_.load(), released_.load() + slots_.size());
        if (n >= limit) return false;
        if (next_.compare_exchange_weak(n, n + 1)) {
            job = n;
            return true;
        }
    }
}

bool OrderedJobs::workable() const {
    if (stop_.load()) return true;
    if (next_.load() < std::min(published_.load(), released_.load() + slots_.size())) return true;
    for (const Offer& offer : offers_)
        if ((offer.state.load() & 1) &&
            offer.next.load(std::memory_order_relaxed) < offer.count.load(std::memory_order_relaxed))
            return true;
    return false;
}

void OrderedJobs::idle() {
    if (SpinUntil([this] { return workable(); })) return;
    std::unique_lock<std::mutex> lock(mutex_);
    sleepers_.fetch_add(1);
    while (!workable()) workable_.wait(lock);
    sleepers_.fetch_sub(1);
}

// The worker loop: start the next job whose slot is free, else help a job that offers
// the parts of its convolution, else wait for one of the two.
void OrderedJobs::work() {
    WorkerHelpers helpers(*this, offers_[joined_.fetch_add(1)]);
    ScopedConvolutionHelpers scope(&helpers);
    while (!stop_.load()) {
        std::size_t job = 0;
        if (claim(job)) {
            runJob(job);
        } else if (!help()) {
            idle();
        }
    }
    Crew::instance().retire();
    std::lock_guard<std::mutex> lock(mutex_);
    --active_;
    finished_.notify_all();
}

void OrderedJobs::runJob(std::size_t job) {
    Slot& slot = slots_[job % slots_.size()];
    slot.messages.clear();
    slot.failure = nullptr;
    {
        ScopedMessageSink sink(&slot.messages);
        try {
            job_(job, job % slots_.size());
        } catch (...) {
            slot.failure = std::current_exception();
        }
    }
    // As with the sleepers: the caller marks itself asleep before its last look.
    slot.finished.store(job);
    if (callerAsleep_.load()) {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_.notify_all();
    }
}

void OrderedJobs::Offer::runParts(std::size_t parts) {
    for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < parts;) (*part)(i);
}

// Why a helper never touches an offer that has moved on: it counts itself in `helpers`
// before it checks that the offer is still in the state it saw open, and the owner
// closes the offer before it waits for `helpers` to fall to 0; with both in one total
// order, either the helper sees the offer closed and leaves, or the owner waits for
// it. A helper that stays reads the part and the count written before the opening.
bool OrderedJobs::help() {
    for (Offer& offer : offers_) {
        const std::uint64_t state = offer.state.load();
        if (!(state & 1) || offer.next.load(std::memory_order_relaxed) >= offer.count.load(std::memory_order_relaxed))
            continue;
        offer.helpers.fetch_add(1);
        if (offer.state.load() == state) offer.runParts(offer.count.load(std::memory_order_relaxed));
        offer.helpers.fetch_sub(1);
        return true;
    }
    return false;
}

// The owner computes parts too, so an offer never waits for a helper to arrive, only
// for the helpers that took a part to finish it.
void OrderedJobs::spread(Offer& offer, std::size_t count, const std::function<void(std::size_t)>& part) {
    offer.part = &part;
    offer.count.store(count, std::memory_order_relaxed);
    offer.next.store(0, std::memory_order_relaxed);
    offer.state.fetch_add(1);  // open
    wakeSleepers();
    offer.runParts(count);
    offer.state.fetch_add(1);  // closed
    while (offer.helpers.load() != 0) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
}

void OrderedJobs::take(std::size_t i) {
    if (threads_ == 1) {
        job_(i, i % slots_.size());
        return;
    }
    const std::size_t free = i + 1 > keep_ ? i + 1 - keep_ : 0;  // jobs below this one are done with
    if (free > released_.load()) {
        released_.store(free);
        // Sleeping workers are woken for a batch of startable jobs, or for job i itself,
        // not for every slot the caller frees.
        const std::size_t next = next_.load();
        const std::size_t limit = std::min(published_.load(), free + slots_.size());
        if (next <= i || (limit > next && limit - next >= threads_)) wakeSleepers();
    }
    Slot& slot = slots_[i % slots_.size()];
    if (!SpinUntil([&] { return slot.finished.load() == i; })) {
        std::unique_lock<std::mutex> lock(mutex_);
        callerAsleep_.store(true);
        finished_.wait(lock, [&] { return slot.finished.load() == i || active_ == 0; });
        callerAsleep_.store(false);
        if (slot.finished.load() != i) throw Failure("A job was taken after its jobs were stopped.");
    }
    slot.messages.replay();
    if (slot.failure) {
        std::exception_ptr failure = slot.failure;
        slot.failure = nullptr;
        // The caller leaves at this failure: no later job may still run on its data.
        cancel();
        std::rethrow_exception(failure);
    }
}

}  // namespace varnel
