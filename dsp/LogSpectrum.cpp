// Log-magnitude spectrum: a radix-2 decimation-in-frequency transform of the
// zero-padded values, then log10 of each magnitude. The butterflies are those of the
// straightforward loop (FftReference.cpp), with its twiddle factors (FftTwiddles.h) and
// operations, in a cache-friendly order: the stages longer than the kept tables one
// pass each, then the stages down to kBlock in column tiles of a span, then the short
// stages block by block. The magnitudes are taken before the bit-reversal reordering,
// which then moves only one array: each value is computed from its own bin alone, so
// the order changes no double.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <utility>

#include "dsp/BitReverse.h"
#include "dsp/Butterfly.h"
#include "dsp/Fft.h"
#include "dsp/FftKernels.h"
#include "dsp/FftTwiddles.h"
#include "platform/Failure.h"

namespace varnel {

namespace {

template <typename Action>
void orFail(const char* text, Action action) {
    try {
        action();
    } catch (const std::bad_alloc&) {
        throw Failure(text);
    } catch (const std::length_error&) {
        throw Failure(text);
    }
}

constexpr std::size_t kBlock = std::size_t{1} << 12;
constexpr std::size_t kSpan = 2 * fft::kMaxTableHalf;
constexpr std::size_t kTile = 8;  // one cache line of each array per row
constexpr std::size_t kChunk = 1024;

// The stages of half count/2 ... 1 on one block; table[level] is the stage of half
// count/2 >> level.
void BlockStages(double* xr, double* xi, std::size_t count, const double* const* table, const fft::Butterflies& k) {
    std::size_t level = 0;
    std::size_t h = count / 2;
    for (; h >= 4; h /= 2, ++level) {
        const double* ur = table[level];
        for (std::size_t b = 0; b < count; b += 2 * h)
            k.spectrumRows(xr + b, xi + b, xr + b + h, xi + b + h, ur, ur + h, h);
    }
    for (; h >= 1; h /= 2, ++level) {
        const double* ur = table[level];
        for (std::size_t b = 0; b < count; b += 2 * h)
            for (std::size_t c = 0; c < h; ++c)
                fft::SpectrumButterfly(xr[b + c], xi[b + c], xr[b + h + c], xi[b + h + c], ur[c], ur[h + c]);
    }
}

// A stage of half h without a kept table: its twiddles made kChunk at a time.
void MadeStage(double* xr, double* xi, std::size_t count, std::size_t h, const fft::Butterflies& k) {
    fft::SpectrumRecurrence recurrence(h);
    double ur[kChunk], ui[kChunk];
    for (std::size_t j = 0; j < h; j += kChunk) {
        const std::size_t len = std::min(kChunk, h - j);
        recurrence.fill(ur, ui, len);
        for (std::size_t b = j; b < count; b += 2 * h)
            k.spectrumRows(xr + b, xi + b, xr + b + h, xi + b + h, ur, ui, len);
    }
}

// The stages of half span/2 ... kBlock on `span` contiguous elements, in tiles of
// kTile columns (elements e0 + m kBlock), which are independent through these stages.
void ColumnStages(double* xr, double* xi, std::size_t span, const double* const* table, const fft::Butterflies& k) {
    const std::size_t rows = span / kBlock;
    alignas(64) double re[kTile * (kSpan / kBlock)];
    alignas(64) double im[kTile * (kSpan / kBlock)];
    for (std::size_t e0 = 0; e0 < kBlock; e0 += kTile) {
        for (std::size_t m = 0; m < rows; ++m) {
            std::copy_n(xr + m * kBlock + e0, kTile, re + m * kTile);
            std::copy_n(xi + m * kBlock + e0, kTile, im + m * kTile);
        }
        for (std::size_t hm = rows / 2, level = 0; hm >= 1; hm /= 2, ++level) {
            const double* ur = table[level];
            const double* ui = ur + hm * kBlock;
            for (std::size_t g = 0; g < rows; g += 2 * hm) {
                for (std::size_t m = g; m < g + hm; ++m) {
                    const std::size_t j = (m - g) * kBlock + e0;
                    k.spectrumRows(re + m * kTile, im + m * kTile, re + (m + hm) * kTile, im + (m + hm) * kTile, ur + j,
                                   ui + j, kTile);
                }
            }
        }
        for (std::size_t m = 0; m < rows; ++m) {
            std::copy_n(re + m * kTile, kTile, xr + m * kBlock + e0);
            std::copy_n(im + m * kTile, kTile, xi + m * kBlock + e0);
        }
    }
}

// The transform of N (a power of two) values, xi holding zeros.
void Transform(double* xr, double* xi, std::size_t N) {
    const fft::Butterflies& k = fft::ButterfliesForThisMachine();
    std::size_t h = N / 2;
    for (; h >= kSpan; h /= 2) MadeStage(xr, xi, N, h, k);
    const std::size_t span = std::min(N, kSpan);
    const std::size_t block = std::min(N, kBlock);
    if (span > block) {
        // table[level] for the stage of half span/2 >> level.
        const double* table[64] = {};
        bool kept = true;
        std::size_t levels = 0;
        for (std::size_t hm = span / 2; hm >= block; hm /= 2) {
            table[levels] = fft::SpectrumTable(hm);
            kept = kept && table[levels];
            ++levels;
        }
        if (kept) {
            for (std::size_t b = 0; b < N; b += span) ColumnStages(xr + b, xi + b, span, table, k);
        } else {
            for (std::size_t hh = span / 2; hh >= block; hh /= 2) MadeStage(xr, xi, N, hh, k);
        }
    }
    const double* table[64] = {};
    bool kept = true;
    std::size_t level = 0;
    for (std::size_t hh = block / 2; hh >= 1; hh /= 2, ++level) kept = (table[level] = fft::SpectrumTable(hh)) && kept;
    for (std::size_t b = 0; b < N; b += block) {
        if (kept) {
            BlockStages(xr + b, xi + b, block, table, k);
        } else {
            for (std::size_t hh = block / 2; hh >= 1; hh /= 2) MadeStage(xr + b, xi + b, block, hh, k);
        }
    }
}

}  // namespace

void LogSpectrum(std::vector<double>& data) {
    const std::size_t n = data.size();
    if (n == 0) return;
    std::size_t N = 1;
    unsigned bits = 0;
    while (N < n) {
        N *= 2;
        ++bits;
    }

    orFail("Bad input memory ReAllocation", [&] { data.resize(N, 0.0); });
    std::vector<double> imag;
    orFail("Bad imag memory Allocation", [&] { imag.assign(N, 0.0); });
    double* xr = data.data();
    double* xi = imag.data();

    Transform(xr, xi, N);
    for (std::size_t i = 0; i < N; ++i) xr[i] = std::log10(std::sqrt(xr[i] * xr[i] + xi[i] * xi[i]) + 1e-10);
    imag = std::vector<double>();
    fft::BitReverse(xr, bits);

    orFail("Bad input memory Back ReAllocation", [&] {
        data.resize(n);
        data.shrink_to_fit();
    });
}

}  // namespace varnel
