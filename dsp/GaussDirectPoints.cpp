#include "dsp/GaussDirectPoints.h"

#include <algorithm>
#include <vector>

#include "dsp/GaussConvolution.h"
#include "dsp/Transpose8.h"
#include "platform/TypedArray.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VARNEL_POINTS_X86 1
#endif

namespace varnel {

namespace {

constexpr std::size_t kSide = 8;

// The sums of kSide outputs side by side, at[l] the centre of output l in an extended
// copy: sum[l] = at[l][0], then sum[l] = sum[l] + g_k (at[l][k] + at[l][-k]) for k = 1
// ... reach, the direct loop's operations in its order.
void LooseSums(const double* const* at, const double* g, std::size_t reach, double* sum) {
    for (std::size_t l = 0; l < kSide; ++l) sum[l] = at[l][0];
    for (std::size_t k = 1; k <= reach; ++k) {
        const double gk = g[k - 1];
        for (std::size_t l = 0; l < kSide; ++l) sum[l] = sum[l] + gk * (at[l][k] + at[l][-static_cast<std::ptrdiff_t>(k)]);
    }
}

#ifdef VARNEL_POINTS_X86
// GCC 12 takes the undefined vectors its permutes and unpacks start from for
// uninitialised values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// LooseSums with AVX-512, eight offsets at a time: for each output the eight products
// g_k (at[k] + at[-k]) come from two contiguous loads (the one below reversed) and one
// multiplication, an 8 x 8 transpose turns them into one vector per offset across the
// outputs, and the sums add those in offset order. Each output's operations are the
// same as above, so are its doubles.
__attribute__((target("avx512f"))) void LooseSumsAvx512(const double* const* at, const double* g, std::size_t reach,
                                                          double* sum) {
    __m512d s = _mm512_set_pd(at[7][0], at[6][0], at[5][0], at[4][0], at[3][0], at[2][0], at[1][0], at[0][0]);
    const __m512i reverse = _mm512_set_epi64(0, 1, 2, 3, 4, 5, 6, 7);
    std::size_t k = 1;
    for (; k + 7 <= reach; k += 8) {
        const __m512d w = _mm512_loadu_pd(g + k - 1);  // g_k ... g_(k+7)
        __m512d r[kSide];
#pragma GCC unroll 8
        for (std::size_t l = 0; l < kSide; ++l) {
            const __m512d up = _mm512_loadu_pd(at[l] + k);
            const __m512d down = _mm512_permutexvar_pd(reverse, _mm512_loadu_pd(at[l] - k - 7));
            r[l] = _mm512_mul_pd(w, _mm512_add_pd(up, down));
        }
        __m512d columns[8];
        Transpose8(r, columns);  // columns[j]: offset k + j across the outputs
#pragma GCC unroll 8
        for (std::size_t c = 0; c < 8; ++c) s = _mm512_add_pd(s, columns[c]);
    }
    _mm512_storeu_pd(sum, s);
    for (; k <= reach; ++k) {
        const double gk = g[k - 1];
        for (std::size_t l = 0; l < kSide; ++l) sum[l] = sum[l] + gk * (at[l][k] + at[l][-static_cast<std::ptrdiff_t>(k)]);
    }
}
#pragma GCC diagnostic pop
#endif

// An output summed on its own (eight side by side) costs about as much as this many
// outputs of the block loop: with AVX-512 between 1.0 and 1.8 at n = 2^18 to 2^23 (on
// a shared machine); with the plain loop about 4 while the channel stays in the cache,
// 6 beyond.
// A block of outputs is summed whole when more of its outputs are wanted than a
// block's worth of those.
double LooseCost(std::size_t n) {
    if (WidestGaussLoop() == GaussLoop::Avx512) return 1.5;
    return n <= (std::size_t{1} << 21) ? 4.0 : 6.0;
}
std::size_t Dense(std::size_t n) { return static_cast<std::size_t>(static_cast<double>(kGaussBlock) / LooseCost(n)); }

struct Part {
    std::size_t first, last;  // wanted[first ... last - 1]
    bool block;
};

}  // namespace

double DirectSumsCost(std::size_t n, std::size_t reach, const std::uint32_t* wanted, std::size_t count) {
    const std::size_t dense = Dense(n);
    double cost = 0.0;
    std::size_t t = 0;
    while (t < count) {
        const std::size_t block = wanted[t] / kGaussBlock;
        std::size_t end = t;
        while (end < count && wanted[end] / kGaussBlock == block) ++end;
        cost += (end - t >= dense ? static_cast<double>(kGaussBlock) : static_cast<double>(end - t) * LooseCost(n)) * static_cast<double>(reach + 1);
        t = end;
    }
    return cost;
}

void DirectSumsAt(const double* x, std::size_t n, const GaussKernel& kernel, const std::uint32_t* wanted,
                  std::size_t count, double* out, ConvolutionHelpers* helpers) {
    if (count == 0) return;
    const std::size_t reach = kernel.reach();
    const double* g = kernel.weights();
    // ext[reach + j] = x[j mod n] for j = -reach ... n + kGaussBlock + reach - 1.
    const std::size_t extended = reach + n + kGaussBlock + reach;
    TypedArray<double> ext(extended, "Bad pdTemp memory Allocation");
    {
        std::size_t source = (n - reach % n) % n;
        for (std::size_t j = 0; j < extended; ++j) {
            ext[j] = x[source];
            if (++source == n) source = 0;
        }
    }
    const double* centre = ext.data() + reach;

    std::vector<Part> blocks;
    std::vector<std::uint32_t> looseAt;  // indices into wanted of the outputs summed one by one
    {
        std::size_t t = 0;
        while (t < count) {
            const std::size_t block = wanted[t] / kGaussBlock;
            std::size_t end = t;
            while (end < count && wanted[end] / kGaussBlock == block) ++end;
            if (end - t >= Dense(n))
                blocks.push_back(Part{t, end, true});
            else
                for (std::size_t u = t; u < end; ++u) looseAt.push_back(static_cast<std::uint32_t>(u));
            t = end;
        }
    }
    const std::size_t groups = (looseAt.size() + kSide - 1) / kSide;
    const GaussLoop loop = WidestGaussLoop();
    auto part = [&](std::size_t p) {
        if (p < blocks.size()) {
            const Part& b = blocks[p];
            const std::size_t start = wanted[b.first] / kGaussBlock * kGaussBlock;
            alignas(64) double sums[kGaussBlock];
            GaussBlockSums(loop, centre + start, g, reach, sums);
            for (std::size_t u = b.first; u < b.last; ++u) out[u] = sums[wanted[u] - start];
            return;
        }
        const std::size_t first = (p - blocks.size()) * kSide;
        const std::size_t lanes = std::min(kSide, looseAt.size() - first);
        const double* at[kSide];
        double sum[kSide];
        for (std::size_t l = 0; l < kSide; ++l) at[l] = centre + wanted[looseAt[first + std::min(l, lanes - 1)]];
#ifdef VARNEL_POINTS_X86
        if (loop == GaussLoop::Avx512)
            LooseSumsAvx512(at, g, reach, sum);
        else
#endif
            LooseSums(at, g, reach, sum);
        for (std::size_t l = 0; l < lanes; ++l) out[looseAt[first + l]] = sum[l];
    };
    const std::size_t parts = blocks.size() + groups;
    if (helpers && parts > 1)
        helpers->spread(parts, part);
    else
        for (std::size_t p = 0; p < parts; ++p) part(p);
}

}  // namespace varnel
