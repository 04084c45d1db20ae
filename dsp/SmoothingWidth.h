#pragma once
// The Gaussian width (standard deviation, in samples of the smoothed stretch) that a
// smoothing level gives over n samples: the weights exp(-(k * step)^2 / 2) of the
// kernels have sigma = 1 / step.
#include <cstdint>

namespace varnel {

// SmoothGauss (the tree histogram, the full histogram and the full tree).
double WideGaussSigma(double level, std::uint32_t n);
// SmoothGaussNarrow (the maxima tree and skeleton).
double NarrowGaussSigma(double level, std::uint32_t n);

}  // namespace varnel
