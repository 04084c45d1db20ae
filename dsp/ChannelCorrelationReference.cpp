#include <vector>

#include "dsp/ChannelCorrelation.h"

namespace varnel {

void DirectCorrelationSums(const std::uint8_t* payload, std::uint16_t bits, std::uint32_t n, double* out) {
    std::vector<std::int32_t> left(n), right(n);
    for (std::uint32_t j = 0; j < n; ++j) {
        left[j] = StereoSample(payload, bits, 2 * std::uint64_t{j});
        right[j] = StereoSample(payload, bits, 2 * std::uint64_t{j} + 1);
    }
    const double scale = CorrelationScale(bits);
    for (std::uint32_t i = 0; i < n; ++i) {
        double r = 0.0;
        // j + i < n first, then the wrapped part: the same order as j = 0 ... n - 1.
        for (std::uint32_t j = 0; j < n - i; ++j) r += static_cast<double>(left[j] * right[j + i]) * scale;
        for (std::uint32_t j = n - i; j < n; ++j) r += static_cast<double>(left[j] * right[j + i - n]) * scale;
        out[i] = r;
    }
}

}  // namespace varnel
