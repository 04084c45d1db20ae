/*
 * Runs all butterfly stages on data that is already in bit-reversed order. RadixTwoStages picks
 * the path: if every table below the span is present, BlockStages finishes each block,
 * ColumnStages continues up to the span, and passes over the whole array do the rest. If one is
 * missing, whole-array passes do every stage from half 1. A stage may touch an element only after
 * all smaller stages have finished with it. Elements and twiddles are (re, im) pairs, hence the
 * factor 2 in the offsets.
 */
#include "dsp/FftSchedule.h"

#include <algorithm>
#include <bit>

namespace varnel {

namespace {

using fft::Butterflies;

constexpr std::size_t kBlock = std::size_t{1} << 12;  // 64 KB of elements
constexpr std::size_t kSpan = fft::kScheduleSpan;
constexpr std::size_t kTile = 4;      // columns of a tile
constexpr std::size_t kChunk = 1024;  // twiddles made at a time

// All stages of half 1 ... count/2 on `count` contiguous elements.
void BlockStages(double* d, std::size_t count, const double* const* table, const Butterflies& k) {
    std::size_t h = 1;
    unsigned level = 0;
    // For count = 4096 this leaves h = 4, 16, 64, 256 and 1024 to rows4. For count = 8 one rows2
    // stage at h = 4 remains, and count = 2 skips this and runs rows2 at h = 1.
    if (count >= 4) {
        k.firstTwo(d, count, table[0], table[1]);
        h = 4;
        level = 2;
    }
    while (h < count) {
        if (4 * h <= count) {
            for (std::size_t b = 0; b < count; b += 4 * h) {
                double* a = d + 2 * b;
                // The stage of half 2h has 2h twiddles, passed as two halves because its columns j
                // and j + h are handled together.
                k.rows4(a, a + 2 * h, a + 4 * h, a + 6 * h, table[level], table[level + 1], table[level + 1] + 2 * h,
                        h);
            }
            h *= 4;
            level += 2;
        } else {
            for (std::size_t b = 0; b < count; b += 2 * h) k.rows2(d + 2 * b, d + 2 * (b + h), table[level], h);
            h *= 2;
            level += 1;
        }
    }
}

// The stages of half kBlock ... span/2 on `span` contiguous elements: each tile of
// kTile columns (elements e0 + m kBlock, m = 0 ... rows - 1) is independent of the
// others through these stages.
void ColumnStages(double* d, std::size_t span, const double* const* table, const Butterflies& k) {
    const std::size_t rows = span / kBlock;
    constexpr unsigned base = std::countr_zero(kBlock);
    // Room for 256 rows of 64 bytes, 16 KB; a span above kSpan would overrun it, so the caller
    // caps the span there.
    alignas(64) double tile[2 * kTile * (kSpan / kBlock)];
    auto row = [&](std::size_t m) { return tile + 2 * kTile * m; };
    for (std::size_t e0 = 0; e0 < kBlock; e0 += kTile) {
        for (std::size_t m = 0; m < rows; ++m) std::copy_n(d + 2 * (m * kBlock + e0), 2 * kTile, row(m));
        std::size_t hm = 1;
        unsigned level = base;
        while (hm < rows) {
            const bool two = 4 * hm <= rows;
            const std::size_t group = two ? 4 * hm : 2 * hm;
            for (std::size_t g = 0; g < rows; g += group) {
                for (std::size_t m = g; m < g + hm; ++m) {
                    // Offset in doubles of the butterfly's twiddle in a stage of half hm * kBlock:
                    // m - g = 1 and e0 = 8 give column 4104, so t = 8208.
                    const std::size_t t = 2 * ((m - g) * kBlock + e0);
                    if (two) {
                        k.rows4(row(m), row(m + hm), row(m + 2 * hm), row(m + 3 * hm), table[level] + t,
                                table[level + 1] + t, table[level + 1] + t + 2 * hm * kBlock, kTile);
                    } else {
                        k.rows2(row(m), row(m + hm), table[level] + t, kTile);
                    }
                }
            }
            hm *= two ? 4 : 2;
            level += two ? 2 : 1;
        }
        for (std::size_t m = 0; m < rows; ++m) std::copy_n(row(m), 2 * kTile, d + 2 * (m * kBlock + e0));
    }
}

// One stage over the whole array, its twiddles from the table or from the source.
void WholeStage(double* d, std::size_t n, std::size_t h, const double* table, fft::TwiddleSource& source,
                const Butterflies& k) {
    if (table) {
        for (std::size_t b = 0; b < n; b += 2 * h) k.rows2(d + 2 * b, d + 2 * (b + h), table, h);
        return;
    }
    double twiddles[2 * kChunk];
    // With chunks outside and groups inside, each twiddle is made once for all groups, and j rises
    // in the order a sequential source needs.
    for (std::size_t j = 0; j < h; j += kChunk) {
        const std::size_t count = std::min(kChunk, h - j);
        source.fill(h, j, count, twiddles);
        for (std::size_t b = 0; b < n; b += 2 * h) k.rows2(d + 2 * (b + j), d + 2 * (b + j + h), twiddles, count);
    }
}

// The stages of half h and 2h over the whole array in one pass, their twiddles from
// the source.
void TwoWholeStages(double* d, std::size_t n, std::size_t h, fft::TwiddleSource& source, const Butterflies& k) {
    double first[2 * kChunk], lowHalf[2 * kChunk], highHalf[2 * kChunk];
    for (std::size_t j = 0; j < h; j += kChunk) {
        const std::size_t count = std::min(kChunk, h - j);
        // These calls switch between two stages and between j and j + h, so the source must accept
        // any order.
        source.fill(h, j, count, first);
        source.fill(2 * h, j, count, lowHalf);
        source.fill(2 * h, j + h, count, highHalf);
        for (std::size_t b = 0; b < n; b += 4 * h) {
            double* a = d + 2 * (b + j);
            k.rows4(a, a + 2 * h, a + 4 * h, a + 6 * h, first, lowHalf, highHalf, count);
        }
    }
}

}  // namespace

void fft::RadixTwoStages(const Butterflies& k, double* data, unsigned bits, const double* const* table,
                         TwiddleSource& source) {
    const std::size_t n = std::size_t{1} << bits;
    bool kept = true;
    for (unsigned s = 0; s < bits && (std::size_t{2} << s) <= kSpan; ++s) kept = kept && table[s];
    std::size_t h = 1;
    if (kept) {
        const std::size_t block = std::min(n, kBlock);
        for (std::size_t b = 0; b < n; b += block) BlockStages(data + 2 * b, block, table, k);
        const std::size_t span = std::min(n, kSpan);
        if (block < span)
            for (std::size_t b = 0; b < n; b += span) ColumnStages(data + 2 * b, span, table, k);
        h = span;
    }
    while (h < n) {
        // For n = 2^23 with tables, h starts at 2^20; one paired pass takes it to 2^22 and a
        // single stage finishes.
        if (source.anyOrder() && 4 * h <= n) {
            TwoWholeStages(data, n, h, source, k);
            h *= 4;
        } else {
            WholeStage(data, n, h, table[std::countr_zero(h)], source, k);
            h *= 2;
        }
    }
}

}  // namespace varnel
