#include "dsp/GaussConvolution.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "dsp/GaussLanes.h"
#include "platform/KernelCap.h"
#include "platform/Progress.h"
#include "platform/TypedArray.h"

// On x86-64 the block loop is also built for AVX and AVX-512; beside them stands the
// AVX-512 loop on the interleaved copy (GaussLanes.h). Additions and multiplications
// give the same doubles at every vector width (nothing is fused), so the choice
// changes only the speed. The loop is picked when a smoothing runs, not by a resolver
// at load time, so it works under every sanitizer.
#if defined(__x86_64__) && defined(__GNUC__)
#define VARNEL_GAUSS_X86 1
#endif

namespace varnel {

namespace {

// Outputs computed together. A fixed count lets the compiler vectorise the inner loops
// without a scalar remainder; the last block of a channel computes a few outputs past
// its end, which are dropped.
constexpr std::size_t kBlock = 256;

// A convolution is spread over helpers when it has at least this many multiply-adds
// (about 50 microseconds of work): below that, waking a helper costs more than it saves.
constexpr std::size_t kSpreadWork = std::size_t{1} << 18;

// Blocks of one round at least, when a bar is stepped between rounds.
constexpr std::size_t kMinRound = 16;

// One block of outputs. centre[i] is x[b + i]; centre[i + k] and centre[i - k] are its
// neighbours at offset k (the extended copy holds them without wrapping). Offsets are
// taken four at a time, but each output adds them one after another in offset order.
// Inlined into one function per instruction set.
__attribute__((always_inline)) inline void BlockSums(const double* __restrict centre, const double* __restrict g,
                                                     std::size_t reach, double* __restrict out) {
    for (std::size_t i = 0; i < kBlock; ++i) out[i] = centre[i];
    std::size_t k = 1;
    for (; k + 3 <= reach; k += 4) {
        const double g1 = g[k - 1], g2 = g[k], g3 = g[k + 1], g4 = g[k + 2];
        const double* p1 = centre + k;
        // One pointer per left neighbour: m1[i - 1] would step before the array at i = 0.
        const double* m1 = centre - k;
        const double* m2 = m1 - 1;
        const double* m3 = m1 - 2;
        const double* m4 = m1 - 3;
        for (std::size_t i = 0; i < kBlock; ++i) {
            out[i] = out[i] + g1 * (p1[i] + m1[i]) + g2 * (p1[i + 1] + m2[i]) + g3 * (p1[i + 2] + m3[i]) +
                     g4 * (p1[i + 3] + m4[i]);
        }
    }
    for (; k <= reach; ++k) {
        const double gk = g[k - 1];
        const double* p = centre + k;
        const double* m = centre - k;
        for (std::size_t i = 0; i < kBlock; ++i) out[i] = out[i] + gk * (p[i] + m[i]);
    }
}

using BlockLoop = void (*)(const double*, const double*, std::size_t, double*);

void PlainBlock(const double* centre, const double* g, std::size_t reach, double* out) {
    BlockSums(centre, g, reach, out);
}

#ifdef VARNEL_GAUSS_X86
__attribute__((target("avx"))) void AvxBlock(const double* centre, const double* g, std::size_t reach,
                                             double* out) {
    BlockSums(centre, g, reach, out);
}

__attribute__((target("avx512f"))) void Avx512Block(const double* centre, const double* g, std::size_t reach,
                                                    double* out) {
    BlockSums(centre, g, reach, out);
}
#endif

BlockLoop BlockLoopOf(GaussLoop loop) {
#ifdef VARNEL_GAUSS_X86
    if (loop == GaussLoop::Avx512) return &Avx512Block;
    if (loop == GaussLoop::Avx) return &AvxBlock;
#endif
    (void)loop;
    return &PlainBlock;
}

bool HasNegativeZero(const double* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (values[i] == 0.0 && std::signbit(values[i])) return true;
    return false;
}

bool AllFinite(const double* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (!std::isfinite(values[i])) return false;
    return true;
}

}  // namespace

bool GaussLoopRuns(GaussLoop loop) {
#ifdef VARNEL_GAUSS_X86
    if (loop == GaussLoop::Avx512) return __builtin_cpu_supports("avx512f") && gauss::LanesRun();
    if (loop == GaussLoop::Avx) return __builtin_cpu_supports("avx");
#endif
    return loop == GaussLoop::Plain;
}

GaussLoop WidestGaussLoop() {
    static const GaussLoop widest =
        GaussLoopRuns(GaussLoop::Avx512) && KernelsAllowed(KernelLevel::Avx512) ? GaussLoop::Avx512
        : GaussLoopRuns(GaussLoop::Avx) && KernelsAllowed(KernelLevel::Avx2)    ? GaussLoop::Avx
                                                                                : GaussLoop::Plain;
    return widest;
}

void GaussBlockSums(GaussLoop loop, const double* centre, const double* g, std::size_t reach, double* out) {
    static_assert(kGaussBlock == kBlock);
    BlockLoopOf(loop)(centre, g, reach, out);
}

void SmoothChannels(double* values, std::uint32_t channels, std::uint32_t n, const GaussKernel& kernel,
                    bool derivative, ProgressBar* bar) {
    SmoothChannelsWith(WidestGaussLoop(), values, channels, n, kernel, derivative, bar, kGaussWindowRows);
}

void SmoothChannelsWith(GaussLoop loop, double* values, std::uint32_t channels, std::uint32_t n,
                        const GaussKernel& kernel, bool derivative, ProgressBar* bar, std::size_t windowRows) {
    static_assert(gauss::kLaneBlock == kBlock);
    const std::size_t length = n;
    const std::size_t size = kernel.size();
    const double* g = kernel.weights();
    std::size_t reach = kernel.reach();
    // With a value that is not finite every offset counts (0 * inf is NaN): the weights
    // are then written out to the last offset, zeros included.
    std::optional<TypedArray<double>> allWeights;
    if (reach < size && !AllFinite(values, static_cast<std::size_t>(channels) * length)) {
        allWeights.emplace(size, "Bad pdGauss memory Allocation");
        for (std::size_t k = 1; k <= size; ++k) (*allWeights)[k - 1] = kernel.weight(static_cast<std::uint32_t>(k));
        g = allWeights->data();
        reach = size;
    }
    const std::size_t padded = (length + kBlock - 1) / kBlock * kBlock;
    const std::size_t extended = reach + padded + reach;
    // A copy of one channel, extended on both sides (or interleaved in lanes, or a
    // window of the lanes that slides over a long channel). The outputs go straight
    // back into the channel: once copied, its values are read from the copy only.
    // Where a sum of -0 may need far neighbours (below), a channel holding -0 takes
    // the whole copy.
    const bool lanes = loop == GaussLoop::Avx512 && gauss::LanesFit(padded, reach);
    const bool slides = lanes && gauss::LaneCopy::Slides(padded, reach, windowRows);
    std::optional<TypedArray<double>> work;
    std::optional<gauss::LaneCopy> laneCopy, window;
    if (slides)
        window.emplace(padded, reach, windowRows, "Bad pdTemp memory Allocation");
    else if (lanes)
        laneCopy.emplace(padded, reach, padded / gauss::kLanes, "Bad pdTemp memory Allocation");
    else
        work.emplace(extended, "Bad pdTemp memory Allocation");
    const BlockLoop blockLoop = BlockLoopOf(loop);
    const double s = kernel.sum();
    const std::size_t interval = std::max<std::size_t>(length / 98, 1);
    ConvolutionHelpers* helpers = CurrentConvolutionHelpers();
    const bool spread = helpers && padded > kBlock && reach * length >= kSpreadWork;
    // The bar's steps for the sample indices b ... end - 1, in order.
    auto stepBar = [&](std::size_t b, std::size_t end) {
        if (bar)
            for (std::size_t i = (b + interval - 1) / interval * interval; i < end; i += interval) bar->stepIt();
    };

    for (std::size_t c = 0; c < channels && length > 0; ++c) {
        const double* x = values + c * length;
        double* copy = nullptr;
        const bool windowed = slides && (reach == size || !HasNegativeZero(x, length));
        const gauss::LaneCopy* rows = nullptr;
        if (windowed) {
            window->keepHead(x, length);
            rows = &*window;
        } else if (lanes) {
            if (!laneCopy) laneCopy.emplace(padded, reach, padded / gauss::kLanes, "Bad pdTemp memory Allocation");
            laneCopy->fill(x, length);
            rows = &*laneCopy;
        } else {
            // copy[reach + j] = x[j mod n] for j = -reach ... padded + reach - 1.
            copy = work->data();
            std::size_t source = (length - reach % length) % length;
            for (std::size_t j = 0; j < extended; ++j) {
                copy[j] = x[source];
                if (++source == length) source = 0;
            }
        }
        double* out = values + c * length;
        // An output's sum, finished where it is -0 (x read from the copy).
        auto finish = [&](double sum, std::size_t i) {
            if (sum == 0.0 && std::signbit(sum) && reach < size) {
                for (std::size_t k = reach + 1; k <= size; ++k) {
                    const std::size_t right = (i + k) % length, left = (i - k + length) % length;
                    const double a = lanes ? laneCopy->at(right) : copy[reach + right];
                    const double b = lanes ? laneCopy->at(left) : copy[reach + left];
                    sum = sum + kernel.weight(static_cast<std::uint32_t>(k)) * (a + b);
                }
            }
            return sum;
        };
        // Block b / kBlock of outputs (those below the length): it reads only the copy
        // and the weights, and writes only its own places in out. Returns the end of
        // the sample indices it stands for in the bar's count.
        auto outputs = [&](std::size_t b) {
            alignas(64) double block[kBlock];
            if (lanes) {
                rows->block(g, b / kBlock, block);
                const std::size_t stride = rows->stride(), first = b / gauss::kLanes;
                for (std::size_t r = 0; r < gauss::kLaneRows; ++r)
                    for (std::size_t l = 0; l < gauss::kLanes; ++l) {
                        const std::size_t i = l * stride + first + r;
                        if (i < length) out[i] = finish(block[r * gauss::kLanes + l], i);
                    }
            } else {
                blockLoop(copy + reach + b, g, reach, block);
                for (std::size_t i = b; i < std::min(b + kBlock, length); ++i) out[i] = finish(block[i - b], i);
            }
            return std::min(b + kBlock, length);
        };
        // Spread over helpers with a bar, the blocks go out in rounds of about one bar
        // step each, and the calling thread steps the bar after each round. A sliding
        // window moves once a round, over the round's rows of lanes.
        const std::size_t blocks = padded / kBlock;
        std::size_t round = spread && bar ? std::max<std::size_t>(interval / kBlock, kMinRound) : blocks;
        if (windowed) round = std::min(round, windowRows / gauss::kLaneRows);
        for (std::size_t first = 0; first < blocks; first += round) {
            const std::size_t count = std::min(round, blocks - first);
            if (windowed) window->slide(x, length, first * gauss::kLaneRows, (first + count) * gauss::kLaneRows);
            if (spread) {
                helpers->spread(count, [&](std::size_t part) { outputs((first + part) * kBlock); });
                stepBar(first * kBlock, std::min((first + count) * kBlock, length));
            } else {
                for (std::size_t b = first * kBlock; b < (first + count) * kBlock; b += kBlock) stepBar(b, outputs(b));
            }
        }

        // temp / S, or the negative forward difference, in place: each difference is
        // taken before its second term is overwritten.
        if (derivative) {
            const double first = out[0];
            for (std::size_t i = 0; i + 1 < length; ++i) out[i] = (out[i] - out[i + 1]) / s;
            out[length - 1] = (out[length - 1] - first) / s;
        } else {
            for (std::size_t i = 0; i < length; ++i) out[i] = out[i] / s;
        }
    }
}

}  // namespace varnel
