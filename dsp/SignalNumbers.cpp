/*
 * Turns histogram counts, spectrum magnitudes and correlation sums into the columns of a
 * ResultNumbers. Where there are channels, the rows of one are complete before the next begins,
 * and channels are numbered from 1. The spectrum is filled in two steps: StartSpectrum makes the
 * columns and fills those known beforehand, then KeepSpectrumChannel adds the magnitudes of one
 * channel. Columns are addressed by position, so the order in which they are added fixes the
 * indices used later.
 */
#include "dsp/SignalNumbers.h"

#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

// The values that fall into class q (-128 ... 127) when the class is the value divided
// by `divisor` and truncated toward zero, clipped to the values that can occur; a
// class no value reaches comes out with low > high.
void ClassRange(std::int64_t q, std::int64_t divisor, std::int64_t lowest, std::int64_t highest, double& low,
                double& high) {
    // Truncation toward zero makes class 0 nearly twice as wide as its neighbours: with divisor
    // 256 it holds -255 ... 255, class 1 holds 256 ... 511 and class -1 holds -511 ... -256.
    std::int64_t from = divisor * q, to = divisor * q;
    if (q >= 0) to += divisor - 1;
    if (q <= 0) from -= divisor - 1;
    // Clipping leaves class -128 of 16-bit samples just -32768; for 16-bit differences it gives
    // low = -65535 above high = -65536, the empty case.
    low = static_cast<double>(std::max(from, lowest));
    high = static_cast<double>(std::min(to, highest));
}

}  // namespace

void KeepHistogram(ResultNumbers& keep, const double* bins, std::uint32_t channels, std::uint16_t bits,
                   bool signal, bool logScale) {
    constexpr std::uint32_t kClasses = 256;
    const std::uint64_t rows = std::uint64_t{channels} * kClasses;
    keep.operation = logScale ? "histogram-log" : "histogram";
    const bool bytes = bits == 8;
    // The value classified, its divisor and range; 8-bit samples are the bytes as stored.
    const std::int64_t divisor = signal ? (bytes ? 1 : 256) : (bytes ? 2 : 512);
    const std::int64_t highest = signal ? (bytes ? 255 : 32767) : (bytes ? 255 : 65535);
    const std::int64_t lowest = signal ? (bytes ? 0 : -32768) : -highest;
    const std::string unit = signal ? "sample" : "sample difference";
    keep.column("channel", "", true, rows);
    keep.column("class", "", true, rows);
    keep.column("low", unit, true, rows);
    keep.column("high", unit, true, rows);
    keep.column("count", "", true, rows);
    if (logScale) keep.column("log2_count", "", false, rows);
    for (std::uint64_t r = 0; r < rows; ++r) {
        const std::uint64_t c = r / kClasses, slot = r % kClasses;
        // 8-bit samples count from bin 0 by their byte; everything else from bin 1024
        // by a signed class.
        const std::int64_t q = (signal && bytes) ? static_cast<std::int64_t>(slot) : static_cast<std::int64_t>(slot) - 128;
        // Slot s starts at bin 8s, so signed class 0 is slot 128 at bin 1024.
        const double count = bins[c * 2048 + 8 * slot];
        keep.columns[0].values[r] = static_cast<double>(c + 1);
        keep.columns[1].values[r] = static_cast<double>(q);
        ClassRange(q, divisor, lowest, highest, keep.columns[2].values[r], keep.columns[3].values[r]);
        keep.columns[4].values[r] = count;
        // The small addend keeps the logarithm of an empty class finite, at about -16.6.
        if (logScale) keep.columns[5].values[r] = std::log(count + 0.00001) / std::log(2.0);
    }
}

void StartSpectrum(ResultNumbers& keep, std::uint32_t channels, std::uint32_t shown, std::uint64_t N,
                   std::uint32_t sampleRate) {
    const std::uint64_t rows = std::uint64_t{channels} * shown;
    keep.operation = "spectrum";
    keep.column("channel", "", true, rows);
    keep.column("bin", "", true, rows);
    keep.column("frequency", "Hz", false, rows);
    keep.column("log10_magnitude", "", false, rows);
    keep.column("power", "dB", false, rows);
    for (std::uint64_t r = 0; r < rows; ++r) {
        // Row r = shown is bin 0 of channel 2. With N = 2048 at 48000 Hz, bin 1 lies at 23.4375
        // Hz.
        const std::uint64_t k = r % shown;
        keep.columns[0].values[r] = static_cast<double>(r / shown + 1);
        keep.columns[1].values[r] = static_cast<double>(k);
        keep.columns[2].values[r] = static_cast<double>(k) * sampleRate / static_cast<double>(N);
    }
    keep.figures.push_back({"transform_points", static_cast<double>(N)});
}

void KeepSpectrumChannel(ResultNumbers& keep, std::uint32_t c, const double* log10Magnitude,
                         std::uint32_t shown) {
    // StartSpectrum must have run with the same `shown`, since channel c owns the rows from c *
    // shown.
    const std::uint64_t at = std::uint64_t{c} * shown;
    for (std::uint32_t k = 0; k < shown; ++k) {
        keep.columns[3].values[at + k] = log10Magnitude[k];
        keep.columns[4].values[at + k] = 20.0 * log10Magnitude[k];  // 10 log10 |X|^2
    }
}

void KeepCorrelation(ResultNumbers& keep, const double* sums, std::uint32_t n, std::uint32_t sampleRate) {
    keep.operation = "correlation";
    keep.column("lag", "samples", true, n);
    keep.column("lag_time", "s", false, n);
    keep.column("correlation", "", false, n);
    for (std::uint32_t i = 0; i < n; ++i) {
        keep.columns[0].values[i] = i;
        keep.columns[1].values[i] = static_cast<double>(i) / sampleRate;
        keep.columns[2].values[i] = sums[i];
    }
}

}  // namespace varnel
