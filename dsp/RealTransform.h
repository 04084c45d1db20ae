#pragma once
// The power spectrum |X_k|^2, k = 0 ... n/2, of n real values (n a power of two, at
// least 4): one complex transform of n/2 points and the split of its bins, with every
// twiddle factor taken from cos and sin of its own angle rather than a recurrence, so
// that the error of a bin stays within a few units of rounding of the largest bin (the
// weak bins of a windowed frame lie 100 dB and more below it).
#include <cstdint>
#include <vector>

namespace varnel {

class RealTransform {
public:
    explicit RealTransform(std::uint32_t n);
    std::uint32_t length() const { return n_; }
    // data: the n values, overwritten; power: n/2 + 1 doubles.
    void power(double* data, double* power) const;

private:
    std::uint32_t n_;
    std::vector<double> stage_;  // e^(-2 pi i j / (n/2)), j < n/4, as (re, im)
    std::vector<double> split_;  // e^(-2 pi i k / n), k <= n/2, as (re, im)
    std::vector<std::uint32_t> reversed_;
};

}  // namespace varnel
