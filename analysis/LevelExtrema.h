#pragma once
// The extrema of one channel of a smoothed stretch, for marking them on the drawing: a
// sample is a maximum when it is above the one before it and not below the one after
// it, a minimum the other way round (neighbours taken circularly). Kept as one bit a
// sample with a count per 64 samples, so that the extrema of any stretch of positions
// are counted and listed at once however many there are; found in slices on the
// calling thread's convolution helpers.
#include <cstdint>
#include <vector>

namespace varnel {

class LevelExtrema {
public:
    LevelExtrema() = default;
    LevelExtrema(const double* values, std::uint64_t n);

    // Extrema at positions from ... to - 1.
    std::uint64_t countIn(std::uint64_t from, std::uint64_t to) const;
    // Their positions, in increasing order.
    std::vector<std::uint64_t> in(std::uint64_t from, std::uint64_t to) const;

private:
    std::uint64_t n_ = 0;
    std::vector<std::uint64_t> bits_;
    std::vector<std::uint64_t> before_;          // extrema in the words before word w
    std::uint64_t below(std::uint64_t k) const;  // extrema at positions below k
};

}  // namespace varnel
