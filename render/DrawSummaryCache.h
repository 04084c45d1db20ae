#pragma once
// The min/max summary of one document's samples, kept while they stay as they are. It
// is rebuilt when the document's sample generation (a number its owner changes
// whenever the samples change) is not the one it was built for: at once for short
// signals, on a background thread for long ones, so that opening a long recording
// does not wait for it. The owner stops a build (samplesChanging) before it changes
// the samples the build reads.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "render/DrawSummary.h"

class CVarnel;

namespace varnel {

class SummaryCache {
public:
    // Signals of more samples (frames x channels) than this are summarised in the background.
    static constexpr std::uint64_t kBackgroundSamples = std::uint64_t{1} << 22;

    SummaryCache() = default;
    SummaryCache(const SummaryCache&) = delete;
    SummaryCache& operator=(const SummaryCache&) = delete;
    ~SummaryCache();

    // The summary of the record's samples at `generation`; null for a record without
    // PCM samples, while a background build runs (`ready` is called from its thread
    // when it ends) and when the summary could not be built.
    const SampleSummary* summary(const CVarnel& record, std::uint64_t generation, std::function<void()> ready = {});

    // Stops a build in progress and forgets the summary.
    void samplesChanging();
    bool building() const { return worker_.joinable(); }

private:
    void stop();

    bool known_ = false;  // generation_ and samples_ name what is or is being summarised
    std::uint64_t generation_ = 0;
    PcmSamples samples_;
    std::optional<SampleSummary> summary_;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::mutex mutex_;                   // guards what the worker hands over
    bool finished_ = false;
    std::optional<SampleSummary> built_;
};

}  // namespace varnel
