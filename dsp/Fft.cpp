// The radix-2 transforms. ComplexFFT computes the butterflies of the textbook loop
// (FftReference.cpp) with the same twiddle factors (FftTwiddles.h) and the same
// operations, in the cache-friendly order of FftSchedule.h, so it gives the same
// doubles.
#include "dsp/Fft.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "dsp/BitReverse.h"
#include "dsp/FftKernels.h"
#include "dsp/FftReference.h"
#include "dsp/FftSchedule.h"
#include "dsp/FftTwiddles.h"

namespace varnel {

namespace {

constexpr std::size_t kChunk = 1024;  // RealFFT twiddles made at a time

struct Complex {
    double re, im;
};

// The twiddles of the stages without a kept table, by the recurrence, chunk after chunk.
class RecurrenceSource final : public fft::TwiddleSource {
public:
    explicit RecurrenceSource(int sign) : sign_(sign), recurrence_(fft::AngleRecurrence::Stage(sign, 1)) {}
    void fill(std::size_t h, std::size_t j, std::size_t count, double* out) override {
        if (j == 0) recurrence_ = fft::AngleRecurrence::Stage(sign_, h);
        recurrence_.fill(out, count);
    }
    bool anyOrder() const override { return false; }

private:
    int sign_;
    fft::AngleRecurrence recurrence_;
};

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
    for (unsigned s = 0; s < bits; ++s) table[s] = fft::StageTable(sign, std::size_t{1} << s);
    RecurrenceSource source(sign);
    fft::RadixTwoStages(k, data, bits, table, source);
}

void TwoRealFFT(const double* first, const double* second, double* spectrum1, double* spectrum2, std::uint32_t n) {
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
        const auto [sr, dr, si, di] = SplitBins(spectrum1, a, b);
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
