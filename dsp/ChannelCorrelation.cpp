// The sums behind ChannelCorrelation, exact, scaled to doubles in the output's memory.
#include "dsp/ChannelCorrelation.h"

#include <cstring>

#include "dsp/ExactCorrelation.h"
#include "platform/Progress.h"

namespace varnel {

void CorrelationSums(const std::uint8_t* payload, std::uint16_t bits, std::uint32_t n, double* out,
                     ProgressBar* bar) {
    // The integers go into the output's own memory (8 bytes each, as the doubles) and
    // are replaced one by one by their scaled values: no second array of n values.
    static_assert(sizeof(std::int64_t) == sizeof(double));
    ExactChannelCorrelation(payload, bits, n, reinterpret_cast<std::int64_t*>(out));
    const double scale = CorrelationScale(bits);
    const std::uint32_t every = n / 120 ? n / 120 : 1;
    for (std::uint32_t i = 0; i < n; ++i) {
        std::int64_t sum;
        std::memcpy(&sum, out + i, sizeof sum);
        out[i] = static_cast<double>(sum) * scale;
        if (bar && i % every == 0) bar->stepIt();
    }
}

}  // namespace varnel
