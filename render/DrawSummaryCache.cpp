/*
 * Keeps one summary and decides whether to reuse it, build it at once or hand the build to a
 * worker thread. The worker writes only built_ and finished_, under the mutex; a later call to
 * summary() joins it and moves the result into summary_, which the worker never touches.
 */
#include "render/DrawSummaryCache.h"

#include <new>
#include <system_error>

namespace varnel {

SummaryCache::~SummaryCache() { stop(); }

void SummaryCache::stop() {
    if (!worker_.joinable()) return;
    cancel_ = true;
    worker_.join();
    // Cleared only after the join, or the next build would stop at its first block.
    cancel_ = false;
    finished_ = false;
    built_.reset();
}

void SummaryCache::samplesChanging() {
    stop();
    known_ = false;
    summary_.reset();
}

const SampleSummary* SummaryCache::summary(const CVarnel& record, std::uint64_t generation,
                                           std::function<void()> ready) {
    const PcmSamples samples = PcmSamplesOf(record);
    if (!samples.payload) return nullptr;
    // A failed build also matches here, so it is not retried until the generation or the samples
    // change.
    if (known_ && generation == generation_ && samples == samples_) {
        if (worker_.joinable()) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (!finished_) return nullptr;
            }
            // The join also waits for ready to return, so ready must not call summary() itself
            // from the worker.
            worker_.join();
            finished_ = false;
            summary_ = std::move(built_);
            built_.reset();
        }
        return summary_ ? &*summary_ : nullptr;
    }
    samplesChanging();
    known_ = true;
    generation_ = generation;
    samples_ = samples;
    if (samples.frames * samples.channels <= kBackgroundSamples) {
        try {
            summary_ = SampleSummary::Build(samples);
        } catch (const std::bad_alloc&) {
            summary_.reset();
        }
        return summary_ ? &*summary_ : nullptr;
    }
    auto build = [this, samples, ready = std::move(ready)] {
        std::optional<SampleSummary> built;
        try {
            built = SampleSummary::Build(samples, &cancel_);
        } catch (const std::bad_alloc&) {
            built.reset();
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            built_ = std::move(built);
            finished_ = true;
        }
        // Called after the lock is released, so a summary() call it prompts elsewhere finds
        // finished_ set.
        if (ready && !cancel_) ready();
    };
    try {
        worker_ = std::thread(std::move(build));
    } catch (const std::system_error&) {
        // No thread to be had: the summary is built here instead.
        try {
            summary_ = SampleSummary::Build(samples);
        } catch (const std::bad_alloc&) {
            summary_.reset();
        }
        return summary_ ? &*summary_ : nullptr;
    }
    return nullptr;
}

}  // namespace varnel
