#include "dsp/GaussConvolution.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/Progress.h"
#include "platform/Sanitizers.h"
#include "platform/TypedArray.h"

// On x86-64 the block loop is also built for AVX and AVX-512 and picked at run time.
// Additions and multiplications give the same doubles at every vector width (nothing
// is fused), so the choice changes only the speed. Not under ThreadSanitizer, whose
// runtime is not up yet when the loader runs the resolver that picks.
#if defined(__x86_64__) && defined(__GNUC__) && defined(__ELF__) && !defined(VARNEL_TSAN)
#define VARNEL_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx", "default")))
#else
#define VARNEL_VECTOR_CLONES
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

thread_local ConvolutionHelpers* t_helpers = nullptr;

// One block of outputs. centre[i] is x[b + i]; centre[i + k] and centre[i - k] are its
// neighbours at offset k (the extended copy holds them without wrapping). Offsets are
// taken four at a time, but each output adds them one after another in offset order.
VARNEL_VECTOR_CLONES
void SmoothBlock(const double* __restrict centre, const double* __restrict g, std::size_t reach,
                 double* __restrict out) {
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

bool AllFinite(const double* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (!std::isfinite(values[i])) return false;
    return true;
}

// The terms past the reach, added as the straightforward loop adds them, to an output
// whose sum is -0: 0 * (a + b) is +0 when a + b is not negative, and -0 + +0 is +0.
void FinishNegativeZero(double& sum, const double* x, std::size_t i, std::size_t length, const double* g,
                        std::size_t from, std::size_t size) {
    for (std::size_t k = from + 1; k <= size; ++k)
        sum = sum + g[k - 1] * (x[(i + k) % length] + x[(i - k + length) % length]);
}

}  // namespace

ScopedConvolutionHelpers::ScopedConvolutionHelpers(ConvolutionHelpers* helpers) : previous_(t_helpers) {
    t_helpers = helpers;
}

ScopedConvolutionHelpers::~ScopedConvolutionHelpers() { t_helpers = previous_; }

void SmoothChannels(double* values, std::uint32_t channels, std::uint32_t n, const GaussKernel& kernel,
                    bool derivative, ProgressBar* bar) {
    const std::size_t length = n;
    const std::size_t size = kernel.size();
    const double* g = kernel.weights();
    std::size_t reach = kernel.reach();
    if (reach < size && !AllFinite(values, static_cast<std::size_t>(channels) * length)) reach = size;
    const std::size_t padded = (length + kBlock - 1) / kBlock * kBlock;
    const std::size_t extended = reach + padded + reach;
    // The extended copy of one channel. The outputs go straight back into the channel:
    // once copied, its values are read from the copy only.
    TypedArray<double> work(extended, "Bad pdTemp memory Allocation");
    double* copy = work.data();
    const double s = kernel.sum();
    const std::size_t interval = std::max<std::size_t>(length / 98, 1);
    ConvolutionHelpers* helpers = t_helpers;
    const bool spread = helpers && padded > kBlock && reach * length >= kSpreadWork;
    // The bar's steps for the sample indices b ... end - 1, in order.
    auto stepBar = [&](std::size_t b, std::size_t end) {
        if (bar)
            for (std::size_t i = (b + interval - 1) / interval * interval; i < end; i += interval) bar->stepIt();
    };

    for (std::size_t c = 0; c < channels && length > 0; ++c) {
        const double* x = values + c * length;
        // copy[reach + j] = x[j mod n] for j = -reach ... padded + reach - 1.
        std::size_t source = (length - reach % length) % length;
        for (std::size_t j = 0; j < extended; ++j) {
            copy[j] = x[source];
            if (++source == length) source = 0;
        }
        const double* xs = copy + reach;  // x[j] for j < n
        double* out = values + c * length;
        // Outputs b ... b + kBlock - 1 (those below the length): they read only the
        // copy and the weights, and write only their own places in out.
        auto outputs = [&](std::size_t b) {
            alignas(32) double block[kBlock];
            SmoothBlock(copy + reach + b, g, reach, block);
            const std::size_t end = std::min(b + kBlock, length);
            for (std::size_t i = b; i < end; ++i) {
                double sum = block[i - b];
                if (sum == 0.0 && std::signbit(sum) && reach < size)
                    FinishNegativeZero(sum, xs, i, length, g, reach, size);
                out[i] = sum;
            }
            return end;
        };
        if (spread) {
            // With a bar, the blocks go out in rounds of about one bar step each, and
            // the calling thread steps the bar after each round.
            const std::size_t blocks = padded / kBlock;
            const std::size_t round = bar ? std::max<std::size_t>(interval / kBlock, kMinRound) : blocks;
            for (std::size_t first = 0; first < blocks; first += round) {
                const std::size_t count = std::min(round, blocks - first);
                helpers->spread(count, [&](std::size_t part) { outputs((first + part) * kBlock); });
                stepBar(first * kBlock, std::min((first + count) * kBlock, length));
            }
        } else {
            for (std::size_t b = 0; b < length; b += kBlock) stepBar(b, outputs(b));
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
