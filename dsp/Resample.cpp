// Resample stretches every channel of a double buffer to a new length by cubic
// interpolation; Resample2n uses it to bring a signal to the next power of two.
#include <cmath>

#include "core/SignalCheck.h"
#include "core/Varnel.h"
#include "dsp/PowerOfTwoSignal.h"
#include "dsp/SignalResults.h"

using namespace varnel;

namespace varnel {

void ResampleChannel(const double* x, std::uint32_t a, std::uint32_t m, std::uint32_t first, std::uint32_t count,
                     double* y) {
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t j = first + k;
        const double b = static_cast<double>(std::uint64_t{j} * a) / m;
        const std::uint64_t i = static_cast<std::uint64_t>(std::floor(b));
        const double t = b - static_cast<double>(i);
        if (t - 0.5 < -0.4999 || t - 0.5 > 0.4999) {
            // Within 0.0001 of a sample: take the nearest one.
            const std::uint64_t nearest = i + static_cast<std::uint64_t>(std::ceil(t - 0.5));
            y[k] = x[nearest % a];
            continue;
        }
        // Cubic Hermite interpolation with central-difference tangents, neighbours
        // taken cyclically within the channel.
        const double pm = x[(i + a - 1) % a];
        const double p0 = x[i];
        const double p1 = x[(i + 1) % a];
        const double p2 = x[(i + 2) % a];
        const double m0 = (p1 - pm) / 2;
        const double m1 = (p2 - p0) / 2;
        const double cc = 1 - t;
        y[k] = p0 * cc * cc * (1 + 2 * t) + p1 * t * t * (1 + 2 * cc) + m0 * t * cc * cc - m1 * cc * t * t;
    }
}

}  // namespace varnel

void CVarnel::Resample(const std::uint8_t* source, double* destination, std::uint32_t a, std::uint32_t m) {
    if (a == 0 || m == 0) return;
    const std::uint32_t channels = HeaderOf(source)->channels;
    const double* all = DoublesOf(source);
    for (std::uint32_t c = 0; c < channels; ++c)
        ResampleChannel(all + std::uint64_t{c} * a, a, m, 0, m, destination + std::uint64_t{c} * m);
}

HeapBlock varnel::Resample2nResult(CVarnel& record) {
    if (!RequireSamples(record)) return {};
    return SignalAtPowerOfTwo(record).block;
}

void CVarnel::Resample2n() {
    pvdData.release();
    KeepValues(*this, Resample2nResult(*this));
}
