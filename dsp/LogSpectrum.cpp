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

// The transform length of n values is 2^PaddedBits(n), the smallest power of two >= n.
unsigned PaddedBits(std::size_t n) {
    unsigned bits = 0;
    while ((std::size_t{1} << bits) < n) ++bits;
    return bits;
}

double LogMagnitude(double re, double im) { return std::log10(std::sqrt(re * re + im * im) + 1e-10); }

}  // namespace

void LogSpectrum(std::vector<double>& data) {
    const std::size_t n = data.size();
    if (n == 0) return;
    const unsigned bits = PaddedBits(n);
    const std::size_t N = std::size_t{1} << bits;

    orFail("Bad input memory ReAllocation", [&] { data.resize(N, 0.0); });
    std::vector<double> imag;
    orFail("Bad imag memory Allocation", [&] { imag.assign(N, 0.0); });
    double* xr = data.data();
    double* xi = imag.data();

    Transform(xr, xi, N);
    for (std::size_t i = 0; i < N; ++i) xr[i] = LogMagnitude(xr[i], xi[i]);
    imag = std::vector<double>();
    fft::BitReverse(xr, bits);

    orFail("Bad input memory Back ReAllocation", [&] {
        data.resize(n);
        data.shrink_to_fit();
    });
}

// Sub-transform r of `pieces` = 2^p: the first p stages of the whole transform, taken
// only along the butterflies that lead to the elements r L ... r L + L - 1 (L = N /
// pieces), then Transform on those L elements. At stage s (half h = N / 2^(s+1)) the
// elements still wanted are j + m L, m < 2 half with half = pieces / 2^(s+1), relative
// to a block of 2h; element m pairs with m + half under the twiddle of index j + m L,
// and bit p - 1 - s of r tells which of the two outputs is kept. The kept elements
// then hold the very doubles the whole transform has there, and its bins
// k pieces + reverse_p(r) are the bins k of the piece after its bit reversal.
void LogSpectrumBins(SpectrumSource& source, std::size_t n, std::size_t pieces, std::size_t shown, double* bins) {
    if (n == 0) return;
    const unsigned bits = PaddedBits(n);
    const std::size_t N = std::size_t{1} << bits;
    unsigned p = 0;
    while ((std::size_t{1} << p) < pieces && p < bits && p < 6) ++p;
    pieces = std::size_t{1} << p;
    const std::size_t L = N >> p;

    std::vector<double> real, imag;
    orFail("Bad input memory ReAllocation", [&] { real.resize(L); });
    orFail("Bad imag memory Allocation", [&] { imag.resize(L); });
    // Rows of kChunk elements, stream m's real parts in row m and its imaginary parts
    // in row pieces + m; the twiddles of pair t in rows 2t (real) and 2t + 1. A row
    // takes kRow doubles, a little more than kChunk, so that the rows do not all fall
    // into the same cache sets.
    constexpr std::size_t kRow = kChunk + 8;
    std::vector<double> rows, twiddles;
    orFail("Bad input memory ReAllocation", [&] { rows.resize(2 * pieces * kRow); });
    orFail("Bad input memory ReAllocation", [&] { twiddles.resize(2 * pieces * kRow); });
    auto re = [&](std::size_t m) { return rows.data() + m * kRow; };
    auto im = [&](std::size_t m) { return rows.data() + (pieces + m) * kRow; };

    // The twiddle recurrences of stage s, pair m, started at index m L: stage s has
    // pieces / 2^(s+1) pairs, stored after those of the stages before it.
    std::vector<fft::SpectrumRecurrence> starts, recurrences;
    orFail("Bad input memory ReAllocation", [&] {
        starts.reserve(pieces);
        recurrences.reserve(pieces);
    });
    for (unsigned s = 0; s < p; ++s) {
        fft::SpectrumRecurrence recurrence(N >> (s + 1));
        for (std::size_t m = 0; m < (pieces >> (s + 1)); ++m) {
            starts.push_back(recurrence);
            double skipped[2];
            for (std::size_t j = 0; j < L; ++j) recurrence.next(skipped[0], skipped[1]);
        }
    }

    const fft::Butterflies& k = fft::ButterfliesForThisMachine();
    for (std::size_t r = 0; r < pieces; ++r) {
        source.rewind();
        recurrences.assign(starts.begin(), starts.end());
        for (std::size_t j0 = 0; j0 < L; j0 += kChunk) {
            const std::size_t len = std::min(kChunk, L - j0);
            for (std::size_t m = 0; m < pieces; ++m) {
                const std::size_t first = m * L + j0;
                const std::size_t given = first < n ? std::min(len, n - first) : 0;
                if (given) source.read(m, given, re(m));
                std::fill(re(m) + given, re(m) + len, 0.0);
                std::fill(im(m), im(m) + len, 0.0);
            }
            fft::SpectrumRecurrence::FillSideBySide(recurrences.data(), recurrences.size(), twiddles.data(), kRow,
                                                    len);
            // Whole butterflies row by row; kept[m] is the row that holds slot m.
            std::size_t kept[64];
            for (std::size_t m = 0; m < pieces; ++m) kept[m] = m;
            std::size_t t = 0;
            for (unsigned s = 0; s < p; ++s) {
                const std::size_t half = pieces >> (s + 1);
                const bool lower = (r >> (p - 1 - s)) & 1;
                for (std::size_t m = 0; m < half; ++m, ++t) {
                    const std::size_t a = kept[m], b = kept[m + half];
                    k.spectrumRows(re(a), im(a), re(b), im(b), twiddles.data() + 2 * t * kRow,
                                   twiddles.data() + (2 * t + 1) * kRow, len);
                    kept[m] = lower ? b : a;
                }
            }
            std::copy_n(re(kept[0]), len, real.data() + j0);
            std::copy_n(im(kept[0]), len, imag.data() + j0);
        }
        Transform(real.data(), imag.data(), L);
        for (std::size_t i = 0; i < L; ++i) real[i] = LogMagnitude(real[i], imag[i]);
        fft::BitReverse(real.data(), bits - p);
        const std::size_t offset = fft::ReverseBits(r, p);
        for (std::size_t b = 0; b * pieces + offset < shown && b < L; ++b) bins[b * pieces + offset] = real[b];
    }
}

}  // namespace varnel
