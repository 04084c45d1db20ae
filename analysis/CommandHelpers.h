#pragma once
// Helper threads for the long convolution of a whole-signal command (Smooth Level):
// the command's own thread computes blocks beside them and steps the progress bar
// (dsp/GaussConvolution.h), so the doubles and the bar are those of a run on one
// thread.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/ConvolutionHelpers.h"
#include "platform/EngineSettings.h"

namespace varnel {

class CommandHelpers final : public ConvolutionHelpers {
public:
    // Up to `threads` - 1 helper threads, started at the first spread (as many as the
    // system lets it start; with none, the caller computes every part).
    explicit CommandHelpers(unsigned threads) : wanted_(threads > 1 ? threads - 1 : 0) {}
    ~CommandHelpers();
    CommandHelpers(const CommandHelpers&) = delete;
    CommandHelpers& operator=(const CommandHelpers&) = delete;

    void spread(std::size_t count, const std::function<void(std::size_t)>& part) override;

private:
    void serve();
    void runParts(const std::function<void(std::size_t)>& part, std::size_t count);

    unsigned wanted_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(std::size_t)>* part_ = nullptr;
    std::size_t count_ = 0;  // 0 between spreads
    std::atomic<std::size_t> next_{0};
    std::size_t remaining_ = 0;  // parts not finished
    unsigned inside_ = 0;        // helpers working on the current spread
    unsigned long generation_ = 0;
    bool quit_ = false;
};

// CommandHelpers with the thread count of the settings (those of the command's record)
// for the calling thread's convolutions, for the lifetime of the object (nothing with
// one thread).
class ScopedCommandHelpers {
public:
    explicit ScopedCommandHelpers(const EngineSettings& settings);

private:
    std::optional<CommandHelpers> helpers_;
    std::optional<ScopedConvolutionHelpers> scope_;
};

// Runs part(begin, end) over [0, count) in slices of `slice` on the calling thread's
// convolution helpers (all of it on the calling thread without helpers). The slices
// are independent: whatever runs each one, the result is the same.
void InSlices(std::uint64_t count, const std::function<void(std::uint64_t, std::uint64_t)>& part,
              std::uint64_t slice = std::uint64_t{1} << 18);

}  // namespace varnel
