/*
 * Computes each kernel's step from the level and returns its reciprocal.
 */
#include "dsp/SmoothingWidth.h"

#include <cmath>

#include "dsp/Gauss.h"

namespace varnel {

// The steps are those of GaussKernel::Wide and GaussKernel::Narrow.
double WideGaussSigma(double level, std::uint32_t n) {
    const double a = GaussRadius(1e-256) * 0.125;
    const double ratio = GaussRadius(1e-4) / static_cast<double>(n / 2) / a;
    return 1.0 / (a * std::pow(ratio, level));
}

double NarrowGaussSigma(double level, std::uint32_t n) {
    // Level 0 gives d = 1 and level 1 gives d = n / 2, the offset where the weight is 1e-10.
    const double d = std::pow(static_cast<double>(n / 2), level);
    return d / GaussRadius(1e-10);
}

}  // namespace varnel
