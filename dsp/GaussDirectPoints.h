#pragma once
// The direct sums of chosen outputs of one channel, for the filtered smoothing's
// recomputation (GaussFiltered.h): temp[i] = x[i] + g_1 (x[i+1] + x[i-1]) + g_2 (...)
// + ... over the kernel's offsets up to its reach, added in offset order exactly as the
// direct loop adds them (GaussConvolution.h), so each is that loop's double.
#include <cstddef>
#include <cstdint>

#include "dsp/GaussKernel.h"

namespace varnel {

class ConvolutionHelpers;

// out[t] = temp[wanted[t]] for t < count; `wanted` holds distinct indices below n in
// increasing order. Outputs that lie close together are summed a block at a time, the
// others eight side by side; the parts run on `helpers` (may be null) beside the
// calling thread. x must hold no -0 and only finite values (the direct loop then needs
// no term past the reach). Throws Failure("Bad pdTemp memory Allocation").
void DirectSumsAt(const double* x, std::size_t n, const GaussKernel& kernel, const std::uint32_t* wanted,
                  std::size_t count, double* out, ConvolutionHelpers* helpers);

// Estimated cost of DirectSumsAt in multiply-adds of the block loop, for the cost model.
double DirectSumsCost(std::size_t n, std::size_t reach, const std::uint32_t* wanted, std::size_t count);

}  // namespace varnel
