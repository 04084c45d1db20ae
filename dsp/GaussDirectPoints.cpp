#include "dsp/GaussDirectPoints.h"

#include <algorithm>
#include <vector>

#include "dsp/GaussConvolution.h"
#include "platform/TypedArray.h"

namespace varnel {

namespace {

// An output summed on its own (eight side by side) costs about as much as this many
// outputs of the block loop: about 4 while the channel stays in the cache, 6 beyond
// (measured by bench/smooth_filtered.cpp). A block of outputs is summed whole when
// more of its outputs are wanted than a block's worth of those.
double LooseCost(std::size_t n) { return n <= (std::size_t{1} << 21) ? 4.0 : 6.0; }
std::size_t Dense(std::size_t n) { return static_cast<std::size_t>(static_cast<double>(kGaussBlock) / LooseCost(n)); }
constexpr std::size_t kSide = 8;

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
        for (std::size_t l = 0; l < kSide; ++l) {
            at[l] = centre + wanted[looseAt[first + std::min(l, lanes - 1)]];
            sum[l] = at[l][0];
        }
        for (std::size_t k = 1; k <= reach; ++k) {
            const double gk = g[k - 1];
            for (std::size_t l = 0; l < kSide; ++l) sum[l] = sum[l] + gk * (at[l][k] + at[l][-static_cast<std::ptrdiff_t>(k)]);
        }
        for (std::size_t l = 0; l < lanes; ++l) out[looseAt[first + l]] = sum[l];
    };
    const std::size_t parts = blocks.size() + groups;
    if (helpers && parts > 1)
        helpers->spread(parts, part);
    else
        for (std::size_t p = 0; p < parts; ++p) part(p);
}

}  // namespace varnel
