// The radix-2 transforms. ComplexFFT computes the butterflies of the textbook loop
// (FftReference.cpp) with the same twiddle factors (FftTwiddles.h) and the same
// operations, in an order that keeps the data in cache: all stages of a block of
// kBlock elements, then the stages up to kSpan in column tiles copied out of a span,
// then the remaining stages one pass each. A butterfly reads only what the previous
// stages wrote to its two elements, so the order changes no double.
#include "dsp/Fft.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "dsp/BitReverse.h"
#include "dsp/FftKernels.h"
#include "dsp/FftReference.h"
#include "dsp/FftTwiddles.h"

namespace varnel {

namespace {

using fft::Butterflies;

constexpr std::size_t kBlock = std::size_t{1} << 12;              // 64 KB of elements
constexpr std::size_t kSpan = 2 * fft::kMaxTableHalf;             // stages with kept tables
constexpr std::size_t kTile = 4;                                  // columns of a tile
constexpr std::size_t kChunk = 1024;                              // twiddles made at a time

struct Complex {
    double re, im;
};

// All stages of half 1 ... count/2 on `count` contiguous elements.
void BlockStages(double* d, std::size_t count, const double* const* table, const Butterflies& k) {
    std::size_t h = 1;
    unsigned level = 0;
    if (count >= 4) {
        k.firstTwo(d, count, table[0], table[1]);
        h = 4;
        level = 2;
    }
    while (h < count) {
        if (4 * h <= count) {
            for (std::size_t b = 0; b < count; b += 4 * h) {
                double* a = d + 2 * b;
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
    alignas(64) double tile[2 * kTile * (kSpan / kBlock)];
    auto row = [&](std::size_t m) { return tile + 2 * kTile * m; };
    for (std::size_t e0 = 0; e0 < kBlock; e0 += kTile) {
        for (std::size_t m = 0; m < rows; ++m)
            std::copy_n(d + 2 * (m * kBlock + e0), 2 * kTile, row(m));
        std::size_t hm = 1;
        unsigned level = base;
        while (hm < rows) {
            const bool two = 4 * hm <= rows;
            const std::size_t group = two ? 4 * hm : 2 * hm;
            for (std::size_t g = 0; g < rows; g += group) {
                for (std::size_t m = g; m < g + hm; ++m) {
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
        for (std::size_t m = 0; m < rows; ++m)
            std::copy_n(row(m), 2 * kTile, d + 2 * (m * kBlock + e0));
    }
}

// One stage over the whole array, its twiddles from the table or, without one, made
// kChunk at a time by the recurrence.
void WholeStage(double* d, std::size_t n, std::size_t h, int sign, const double* table, const Butterflies& k) {
    if (table) {
        for (std::size_t b = 0; b < n; b += 2 * h) k.rows2(d + 2 * b, d + 2 * (b + h), table, h);
        return;
    }
    fft::AngleRecurrence recurrence = fft::AngleRecurrence::Stage(sign, h);
    double twiddles[2 * kChunk];
    for (std::size_t j = 0; j < h; j += kChunk) {
        const std::size_t count = std::min(kChunk, h - j);
        recurrence.fill(twiddles, count);
        for (std::size_t b = 0; b < n; b += 2 * h) k.rows2(d + 2 * (b + j), d + 2 * (b + j + h), twiddles, count);
    }
}

}  // namespace

void ComplexFFT(double* data, std::uint32_t N, int sign) {
    fft::ComplexFFTWith(fft::ButterfliesForThisMachine(), data, N, sign);
}

void fft::ComplexFFTWith(const Butterflies& k, double* data, std::uint32_t N, int sign) {
    if (N < 2) return;
    if (!std::has_single_bit(N)) {
        // Outside the contract: kept exactly as the straightforward loop behaves.
        ComplexFFTReference(data, N, sign);
        return;
    }
    const std::size_t n = N;
    const unsigned bits = static_cast<unsigned>(std::countr_zero(n));
    fft::BitReverse(reinterpret_cast<Complex*>(data), bits);

    const double* table[64] = {};
    bool kept = true;
    for (unsigned s = 0; s < bits; ++s) {
        table[s] = fft::StageTable(sign, std::size_t{1} << s);
        if (std::size_t{2} << s <= kSpan) kept = kept && table[s];
    }
    std::size_t h = 1;
    if (kept) {
        const std::size_t block = std::min(n, kBlock);
        for (std::size_t b = 0; b < n; b += block) BlockStages(data + 2 * b, block, table, k);
        const std::size_t span = std::min(n, kSpan);
        if (block < span)
            for (std::size_t b = 0; b < n; b += span) ColumnStages(data + 2 * b, span, table, k);
        h = span;
    }
    for (; h < n; h *= 2) WholeStage(data, n, h, sign, table[std::countr_zero(h)], k);
}

void TwoRealFFT(const double* first, const double* second, double* spectrum1, double* spectrum2,
                std::uint32_t n) {
    if (n == 0) return;
    for (std::size_t k = 0; k < n; ++k) {
        spectrum1[2 * k] = first[k];
        spectrum1[2 * k + 1] = second[k];
    }
    ComplexFFT(spectrum1, n, 1);
    spectrum2[0] = spectrum1[1];
    spectrum2[1] = 0.0;
    spectrum1[1] = 0.0;
    for (std::size_t k = 1; k <= n / 2; ++k) {
        const std::size_t a = 2 * k;
        const std::size_t b = 2 * (n - k);
        const double sr = (spectrum1[a] + spectrum1[b]) / 2;
        const double dr = (spectrum1[a] - spectrum1[b]) / 2;
        const double si = (spectrum1[a + 1] + spectrum1[b + 1]) / 2;
        const double di = (spectrum1[a + 1] - spectrum1[b + 1]) / 2;
        spectrum1[a] = sr;
        spectrum1[a + 1] = di;
        spectrum1[b] = sr;
        spectrum1[b + 1] = -di;
        spectrum2[a] = si;
        spectrum2[a + 1] = -dr;
        spectrum2[b] = si;
        spectrum2[b + 1] = dr;
    }
}

// The untangling loop of the straightforward RealFFT, its twiddles from the kept table
// (or made kChunk at a time by the same recurrence).
void RealFFT(double* data, std::uint32_t n, int sign) {
    // A single value is its own spectrum; position 2 below would be outside the array.
    if (n < 2) return;
    const double a = 0.5;
    const double b = sign == 1 ? -0.5 : 0.5;
    if (sign == 1) ComplexFFT(data, n / 2, 1);
    const std::size_t quarter = n / 4;
    auto untangle = [&](std::size_t i, const double* w) {
        double& d1 = data[2 * i - 2];
        double& d2 = data[2 * i - 1];
        double& d3 = data[n + 2 - 2 * i];
        double& d4 = data[n + 3 - 2 * i];
        const double er = a * (d1 + d3);
        const double ei = a * (d2 - d4);
        const double orr = -b * (d2 + d4);
        const double oi = b * (d1 - d3);
        d1 = er + w[0] * orr - w[1] * oi;
        d2 = ei + w[0] * oi + w[1] * orr;
        d3 = er - w[0] * orr + w[1] * oi;
        d4 = -ei + w[0] * oi + w[1] * orr;
    };
    if (const double* table = fft::RealTable(sign, n)) {
        for (std::size_t i = 2; i <= quarter; ++i) untangle(i, table + 2 * (i - 2));
    } else if (quarter >= 2) {
        fft::AngleRecurrence recurrence = fft::AngleRecurrence::Real(sign, n);
        double twiddles[2 * kChunk];
        for (std::size_t i = 2; i <= quarter; i += kChunk) {
            const std::size_t count = std::min(kChunk, quarter + 1 - i);
            recurrence.fill(twiddles, count);
            for (std::size_t c = 0; c < count; ++c) untangle(i + c, twiddles + 2 * c);
        }
    }
    const double first = data[0];
    if (sign == 1) {
        data[0] = first + data[1];
        data[1] = first - data[1];
    } else {
        data[0] = a * (first + data[1]);
        data[1] = a * (first - data[1]);
        ComplexFFT(data, n / 2, -1);
    }
}

}  // namespace varnel
