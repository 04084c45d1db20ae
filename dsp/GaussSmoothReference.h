#pragma once
// The straightforward form of the smoothing loop: every offset 1 ... K of the kernel
// (its zero weights included), neighbours taken modulo n, one output after another.
// The fast loop (GaussConvolution.h) must give the same doubles; tests and the
// benchmark hold the two side by side.
#include <cstdint>

#include "dsp/GaussKernel.h"

namespace varnel {

class ProgressBar;

// Same contract as SmoothChannels.
void SmoothChannelsReference(double* values, std::uint32_t channels, std::uint32_t n, const GaussKernel& kernel,
                             bool derivative, ProgressBar* bar);

}  // namespace varnel
