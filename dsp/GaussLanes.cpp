#include "dsp/GaussLanes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

LaneCopy::LaneCopy(std::size_t padded, std::size_t reach, std::size_t window, const char* failText)
    : storage_((std::min(window, padded / kLanes) + 2 * reach) * kLanes + kLanes, failText),
      rows_(nullptr),
      stride_(padded / kLanes),
      reach_(reach) {
    // Round the start up to a 64-byte boundary (the doubles start 16-byte aligned).
    const auto address = reinterpret_cast<std::uintptr_t>(storage_.data());
    rows_ = storage_.data() + ((64 - address % 64) % 64) / sizeof(double);
    if (window < stride_) {
        // The rows past S of lanes 0 ... 6 are the first reach rows of the next lane;
        // those of lane 7 wrap to sample padded - n < kLaneBlock of lane 0 on.
        headRows_ = reach + kLaneBlock;
        head_.emplace(headRows_ * kLanes, failText);
    }
}

bool LaneCopy::Slides(std::size_t padded, std::size_t reach, std::size_t window) {
    // With reach + kLaneBlock <= S every row a later window reads past the rows it
    // takes over is either still original in x or one of the head's (and lane 0's rows
    // before 0, read by the first window only, are the end of lane 7 or 6).
    return window >= kLaneRows && window < padded / kLanes && reach + kLaneBlock <= padded / kLanes;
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

void LaneCopy::keepHead(const double* x, std::size_t length) {
    double* head = head_->data();
    for (std::size_t r = 0; r < headRows_; ++r)
        for (std::size_t l = 0; l < kLanes; ++l) {
            const std::size_t i = l * stride_ + r;
            head[r * kLanes + l] = i < length ? x[i] : 0.0;  // lane 7's rows past n are never read
        }
}

void LaneCopy::load(const double* x, std::size_t length, std::ptrdiff_t from, std::size_t count) {
    const double* head = head_->data();
    const std::size_t skip = static_cast<std::size_t>(from + static_cast<std::ptrdiff_t>(reach_));
    for (std::size_t l = 0; l < kLanes; ++l) {
        // Sample l S + from, modulo the length, in row `row` of lane `lane`.
        std::size_t source = (l * stride_ % length + length - reach_ % length + skip % length) % length;
        std::size_t lane = source / stride_, row = source % stride_;
        double* to = rows_ + (skip - first_) * kLanes + l;
        for (std::size_t j = 0; j < count; ++j) {
            to[j * kLanes] = row < headRows_ ? head[row * kLanes + lane] : x[source];
            if (++source == length) {
                source = lane = row = 0;
            } else if (++row == stride_) {
                row = 0;
                ++lane;
            }
        }
    }
}

void LaneCopy::slide(const double* x, std::size_t length, std::size_t from, std::size_t to) {
    if (from == 0) {
        first_ = 0;
        load(x, length, -static_cast<std::ptrdiff_t>(reach_), to + 2 * reach_);
        return;
    }
    // Rows from - reach ... from + reach - 1 end the previous window; the first half are
    // overwritten in x by now.
    std::memmove(rows_, rows_ + (from - first_) * kLanes, 2 * reach_ * kLanes * sizeof(double));
    first_ = from;
    load(x, length, static_cast<std::ptrdiff_t>(from + reach_), to - from);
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
    const double* centre = rows_ + (reach_ + q * kLaneRows - first_) * kLanes;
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
    const double* centre = rows_ + (reach_ + q * kLaneRows - first_) * kLanes;
    for (std::size_t e = 0; e < kLaneBlock; ++e) {
        double sum = centre[e];
        for (std::size_t k = 1; k <= reach_; ++k) sum = sum + g[k - 1] * (centre[e + k * kLanes] + centre[e - k * kLanes]);
        out[e] = sum;
    }
}

#endif

}  // namespace varnel::gauss
