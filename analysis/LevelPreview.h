#pragma once
// A first, approximate picture of a stretch smoothed at a level, for scale scrubbing
// while the exact smoothing (SmoothLevelValues) is still being computed: the stretch's
// block means (blocks of about a quarter of the Gaussian's width, at most 2^20 blocks a
// channel), less the mean of all values, smoothed circularly with the level's Gaussian
// sampled at the blocks (the weights below 1e-6 of the centre's left out) and scaled to
// a peak of 2147483647 as the smoothing is normalised. It costs a pass over the samples
// and a few dozen multiply-adds a block, whatever the level; it is not the level's
// doubles and is shown only as a preview of them.
#include <cstdint>
#include <vector>

#include "core/Varnel.h"

namespace varnel {

class LevelPreview {
public:
    LevelPreview() = default;
    // The preview of `record` (8- or 16-bit PCM) at `level`; empty without samples.
    LevelPreview(const CVarnel& record, double level);

    bool empty() const { return points_ == 0; }
    std::uint64_t points() const { return points_; }  // blocks a channel (of n / points samples)
    // The normalised value at stretch position k of channel c: linear between the
    // centres of the blocks, circularly.
    double at(std::uint32_t channel, std::uint64_t k) const;

    // Whether a preview is worth making first: the exact smoothing of this record at
    // this level would take more than a few milliseconds.
    static bool Pays(const CVarnel& record, double level);

private:
    std::uint64_t n_ = 0, points_ = 0;
    std::uint32_t channels_ = 0;
    std::vector<double> values_;  // channel-major, points_ a channel
};

}  // namespace varnel
