#include "dsp/GaussKernel.h"

#include <cmath>

#include "dsp/Gauss.h"

namespace varnel {

GaussKernel::GaussKernel(std::uint32_t size, std::uint32_t stored)
    : weights_(stored, "Bad pdGauss memory Allocation"), size_(size), stored_(stored) {
    for (std::uint32_t k = 0; k < stored; ++k) weights_[k] = 0.0;
}

// The sum adds 2 g_k in offset order, as the stored analyses did.
void GaussKernel::set(std::uint32_t k, double weight) {
    weights_[k - 1] = weight;
    sum_ += 2 * weight;
    if (weight != 0.0) reach_ = k;
}

GaussKernel GaussKernel::Wide(double level, std::uint32_t n) {
    const std::uint32_t half = n / 2;
    const double a = GaussRadius(1e-256) * 0.125;
    const double ratio = GaussRadius(1e-4) / static_cast<double>(half) / a;
    const double step = a * std::pow(ratio, level);
    // The weights up to the first one below 1e-256 are set; the rest stay 0.
    std::uint32_t last = 0;
    while (last < half && !(GaussValue(++last * step) < 1e-256)) {
    }
    GaussKernel kernel(half, last);
    for (std::uint32_t k = 1; k <= last; ++k) kernel.set(k, GaussValue(k * step));
    return kernel;
}

GaussKernel GaussKernel::Narrow(double level, std::uint32_t n) {
    const double d = std::pow(static_cast<double>(n / 2), level);
    // trunc(d); a level beyond 1 could ask for more offsets than the signal has (or
    // than 32 bits hold): a kernel longer than the period is cut at the period.
    std::uint32_t count = 0;
    if (d >= 1.0) count = d < static_cast<double>(n) ? static_cast<std::uint32_t>(d) : n;
    GaussKernel kernel(count, count);
    const double step = GaussRadius(1e-10) / d;
    for (std::uint32_t k = 1; k <= count; ++k) kernel.set(k, GaussValue(k * step));
    return kernel;
}

}  // namespace varnel
