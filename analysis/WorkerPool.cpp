#include "analysis/WorkerPool.h"

#include <cstdlib>

#include "platform/Services.h"

namespace varnel {

unsigned WorkerThreads() {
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
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void OrderedJobs::start(Job job) {
    job_ = std::move(job);
    if (threads_ == 1) return;
    std::size_t workers = count_ < threads_ ? count_ : threads_;
    workers_.reserve(workers);
    for (std::size_t w = 0; w < workers; ++w) workers_.emplace_back([this] { work(); });
}

void OrderedJobs::work() {
    for (;;) {
        std::size_t job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return stop_ || next_ >= count_ || next_ < released_ + slots_.size(); });
            if (stop_ || next_ >= count_) return;
            job = next_++;
        }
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
        {
            std::lock_guard<std::mutex> lock(mutex_);
            slot.finished = job;
        }
        changed_.notify_all();
    }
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
            changed_.notify_all();
        }
        changed_.wait(lock, [&] { return slot.finished == i; });
    }
    slot.messages.replay();
    if (slot.failure) {
        std::exception_ptr failure = slot.failure;
        slot.failure = nullptr;
        std::rethrow_exception(failure);
    }
}

}  // namespace varnel
