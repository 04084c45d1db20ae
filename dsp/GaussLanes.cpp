#include "dsp/GaussLanes.h"

#include <algorithm>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VARNEL_LANES_X86 1
#endif

namespace varnel::gauss {

namespace {

// Offsets taken per pass over the block's rows: the 2 (kChunk + kLaneRows) rows a pass
// reads stay in the second-level cache.
constexpr std::size_t kChunk = 512;

// Rows summed together, one register each: enough independent sums to cover the
// latency of an addition.
constexpr std::size_t kGroup = 8;

}  // namespace

bool LanesFit(std::size_t padded, std::size_t reach) {
    return 14 * reach <= std::max<std::size_t>(padded / 16, std::size_t{1} << 20);
}

LaneCopy::LaneCopy(std::size_t padded, std::size_t reach, const char* failText)
    : storage_((padded / kLanes + 2 * reach) * kLanes + kLanes, failText),
      rows_(nullptr),
      stride_(padded / kLanes),
      reach_(reach) {
    // Round the start up to a 64-byte boundary (the doubles start 16-byte aligned).
    const auto address = reinterpret_cast<std::uintptr_t>(storage_.data());
    rows_ = storage_.data() + ((64 - address % 64) % 64) / sizeof(double);
}

void LaneCopy::fill(const double* x, std::size_t length) {
    const std::size_t rows = stride_ + 2 * reach_;
    for (std::size_t l = 0; l < kLanes; ++l) {
        // Row 0 of the copy is sample l S - reach, modulo the length.
        std::size_t source = (l * stride_ % length + length - reach_ % length) % length;
        double* to = rows_ + l;
        for (std::size_t j = 0; j < rows; ++j) {
            to[j * kLanes] = x[source];
            if (++source == length) source = 0;
        }
    }
}

#ifdef VARNEL_LANES_X86

bool LanesRun() { return __builtin_cpu_supports("avx512f"); }

namespace {

// w (p + m) for the rows at p and m.
__attribute__((target("avx512f"), always_inline)) inline __m512d Term(const double* p, const double* m, __m512d w) {
    return _mm512_mul_pd(w, _mm512_add_pd(_mm512_load_pd(p), _mm512_load_pd(m)));
}

// kGroup rows from `base` on (kGroup x 8 outputs) summed over the offsets from ... to - 1.
// Offsets go two at a time so that the rows they share are loaded once; each sum still
// adds offset k before offset k + 1.
__attribute__((target("avx512f"))) void GroupSums(const double* base, const double* g, std::size_t from,
                                                    std::size_t to, double* tile) {
    __m512d s[kGroup];
    // The rows unrolled, so that the sums stay in registers.
#pragma GCC unroll 8
    for (std::size_t r = 0; r < kGroup; ++r) s[r] = _mm512_load_pd(tile + r * kLanes);
    std::size_t k = from;
    for (; k + 1 < to; k += 2) {
        const __m512d w1 = _mm512_set1_pd(g[k - 1]), w2 = _mm512_set1_pd(g[k]);
        const double* p = base + k * kLanes;
        const double* m = base - k * kLanes;
#pragma GCC unroll 8
        for (std::size_t r = 0; r < kGroup; ++r) {
            const std::size_t at = r * kLanes;
            s[r] = _mm512_add_pd(s[r], Term(p + at, m + at, w1));
            s[r] = _mm512_add_pd(s[r], Term(p + at + kLanes, m + at - kLanes, w2));
        }
    }
    if (k < to) {
        const __m512d w = _mm512_set1_pd(g[k - 1]);
        const double* p = base + k * kLanes;
        const double* m = base - k * kLanes;
#pragma GCC unroll 8
        for (std::size_t r = 0; r < kGroup; ++r) s[r] = _mm512_add_pd(s[r], Term(p + r * kLanes, m + r * kLanes, w));
    }
#pragma GCC unroll 8
    for (std::size_t r = 0; r < kGroup; ++r) _mm512_store_pd(tile + r * kLanes, s[r]);
}

}  // namespace

void LaneCopy::block(const double* g, std::size_t q, double* out) const {
    alignas(64) double tile[kLaneBlock];
    const double* centre = rows_ + (reach_ + q * kLaneRows) * kLanes;
    std::copy(centre, centre + kLaneBlock, tile);
    for (std::size_t from = 1; from <= reach_; from += kChunk) {
        const std::size_t to = std::min(from + kChunk, reach_ + 1);
        for (std::size_t r = 0; r < kLaneRows; r += kGroup)
            GroupSums(centre + r * kLanes, g, from, to, tile + r * kLanes);
    }
    std::copy(tile, tile + kLaneBlock, out);
}

#else

bool LanesRun() { return false; }

void LaneCopy::block(const double* g, std::size_t q, double* out) const {
    const double* centre = rows_ + (reach_ + q * kLaneRows) * kLanes;
    for (std::size_t e = 0; e < kLaneBlock; ++e) {
        double sum = centre[e];
        for (std::size_t k = 1; k <= reach_; ++k) sum = sum + g[k - 1] * (centre[e + k * kLanes] + centre[e - k * kLanes]);
        out[e] = sum;
    }
}

#endif

}  // namespace varnel::gauss
