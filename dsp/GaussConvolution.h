#pragma once
// The circular convolution shared by SmoothGauss and SmoothGaussNarrow, followed by the
// write-back: for every channel c and sample i,
//   temp[i] = x[i] + sum over k = 1 ... K of g_k * (x[(i + k) mod n] + x[(i - k + n) mod n]),
// each sum added in offset order; then values = temp / S, or with `derivative` the
// negative forward difference (temp[i] - temp[(i + 1) mod n]) / S.
//
// Only the offsets up to the kernel's last non-zero weight are added, the neighbours
// come from a copy of the channel extended on both sides instead of a modulo, and
// blocks of outputs are computed together so that the additions run across outputs in
// vector registers. Every output still adds the same terms in the same order as the
// straightforward loop (GaussSmoothReference.h), so the doubles are identical. The
// terms left out, 0 * (a + b), could change a sum only where it is -0 (they may turn it
// into +0) or where a value is not finite (0 * inf is NaN): those outputs, and those
// channels, get the remaining terms too.
//
// The blocks of outputs are independent of each other, so a convolution may spread
// them over helper threads (platform/ConvolutionHelpers.h): each block is computed by
// the same code from the same extended copy, whichever thread computes it, and the
// doubles do not change.
#include <cstddef>
#include <cstdint>

#include "dsp/GaussKernel.h"
#include "platform/ConvolutionHelpers.h"

namespace varnel {

class ProgressBar;

// values: channels x n doubles, channel-major, smoothed in place. `bar`, when given, is
// stepped once for each sample index that is a multiple of n div 98 (of every sample
// when n < 98), in order and on the calling thread, also when helpers compute the
// blocks. Throws Failure("Bad pdTemp memory Allocation").
void SmoothChannels(double* values, std::uint32_t channels, std::uint32_t n, const GaussKernel& kernel,
                    bool derivative, ProgressBar* bar);

// The block loops: one output at a time (SSE2 on x86-64), AVX, and AVX-512 (on the
// interleaved copy of GaussLanes.h where its memory is affordable, else the block loop
// built for AVX-512). All give the same doubles; SmoothChannels runs the widest.
enum class GaussLoop { Plain, Avx, Avx512 };

// Whether this processor runs `loop`, and the widest loop it runs within the kernel
// cap (platform/KernelCap.h).
bool GaussLoopRuns(GaussLoop loop);
GaussLoop WidestGaussLoop();

// The sums of kGaussBlock consecutive outputs with the block loop of `loop`, which this
// processor must run: out[i] = centre[i] + the terms of offsets 1 ... reach in order,
// the neighbours read at centre[i + k] and centre[i - k] (g[k - 1] the weight of
// offset k). The same doubles as every other loop.
inline constexpr std::size_t kGaussBlock = 256;
void GaussBlockSums(GaussLoop loop, const double* centre, const double* g, std::size_t reach, double* out);

// Rows of lanes (8 outputs each) per window of the AVX-512 loop on a long channel: the
// window holds them and the reach on either side, about 2 MB beside the kernel's rows.
inline constexpr std::size_t kGaussWindowRows = std::size_t{1} << 15;

// SmoothChannels with the given loop, which this processor must run, and windows of
// windowRows rows (a multiple of 32) where the AVX-512 loop slides one over a channel
// longer than that (the tests and the benchmark compare the loops and the windows).
void SmoothChannelsWith(GaussLoop loop, double* values, std::uint32_t channels, std::uint32_t n,
                        const GaussKernel& kernel, bool derivative, ProgressBar* bar,
                        std::size_t windowRows = kGaussWindowRows);

}  // namespace varnel
