#pragma once
// A summary of a whole spectrogram for drawing it zoomed out: per channel, the largest
// power of every bin over each block of 64 consecutive frames (the last block may be
// shorter). A column that spans a block or more is then drawn as the largest power of
// the blocks under it, so that no short event between the columns' frames goes unseen,
// at the cost of a few block reads per column whatever the recording's length. The
// summary holds floats: it serves the colours, not the numbers.
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "dsp/Spectrogram.h"

namespace varnel {

class SpectrogramSummary {
public:
    static constexpr std::uint64_t kBlock = 64;

    // Every frame's power computed once on `threads` threads; nothing when `cancel` turns
    // true on the way. Throws std::bad_alloc when the blocks cannot be had.
    static std::optional<SpectrogramSummary> Build(const Spectrogram& spectrogram, unsigned threads,
                                                   const std::atomic<bool>* cancel = nullptr);

    std::uint64_t blocks() const { return blocks_; }
    // The largest power of each bin over the blocks that frames [a, b) of the channel
    // touch, into out[0 ... bins - 1].
    void envelope(std::uint32_t channel, std::uint64_t a, std::uint64_t b, double* out) const;

private:
    std::uint64_t blocks_ = 0;
    std::uint32_t bins_ = 0;
    std::vector<float> largest_;  // channel c, block j, bin k at (c x blocks + j) x bins + k
};

}  // namespace varnel
