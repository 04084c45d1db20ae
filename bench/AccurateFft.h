#pragma once
// A radix-2 complex FFT with accurately computed twiddle factors, for the double-FFT
// correlation that DoubleFftCorrelation.h keeps as the benchmark's reference (the
// programs' correlation is a number-theoretic transform). Unlike ComplexFFT (whose
// twiddles follow a recurrence, as the smoothing numerics require), each twiddle here
// is a cosine or sine of a reduced angle, so its error stays within a few units in the
// last place and the error bound of that correlation holds. The butterflies run in the
// cache-friendly order of FftSchedule.h.
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

#include "dsp/BitReverse.h"
#include "dsp/FftSchedule.h"
#include "dsp/FftTwiddles.h"
#include "platform/TypedArray.h"

namespace varnel::bench {

class AccurateFft {
public:
    // N a power of two. Throws Failure(failText) when the twiddle tables cannot be had;
    // the transforms then throw nothing, so helper threads may run them.
    AccurateFft(std::uint64_t N, const char* failText) : n_(N) {
        // The stage of half h uses e^(-+2 pi i t/(2h)), the twiddles of size 2h.
        const auto bits = static_cast<unsigned>(std::countr_zero(N));
        for (unsigned s = 0; N >= 2 && s < bits && (std::size_t{2} << s) <= fft::kScheduleSpan; ++s) {
            const std::size_t half = std::size_t{1} << s;
            for (bool inverse : {false, true}) {
                TypedArray<double>& table = stages_.emplace_back(2 * half, failText);
                FillTwiddles(table.data(), 2 * half);
                if (inverse)
                    for (std::size_t t = 0; t < half; ++t) table.data()[2 * t + 1] = -table.data()[2 * t + 1];
                tables_[inverse][s] = table.data();
            }
        }
        if (N > fft::kScheduleSpan) {
            twiddles_.emplace(N, failText);
            FillTwiddles(twiddles_->data(), N);
        }
    }

    // In place on N interleaved complex values: forward X_k = sum_j x_j e^(-2 pi i jk/N),
    // inverse with e^(+2 pi i jk/N); neither divides by N.
    void forward(double* z) const { transform(z, false); }
    void inverse(double* z) const { transform(z, true); }

private:
    struct Complex {
        double re, im;
    };

    // The stages longer than the kept tables take every stride-th twiddle of size N
    // (conjugated for the inverse).
    class StridedSource final : public fft::TwiddleSource {
    public:
        StridedSource(const double* w, std::uint64_t N, bool inverse) : w_(w), n_(N), inverse_(inverse) {}
        void fill(std::size_t h, std::size_t j, std::size_t count, double* out) override {
            const std::size_t stride = n_ / (2 * h);
            for (std::size_t c = 0; c < count; ++c) {
                const double* from = w_ + 2 * (j + c) * stride;
                out[2 * c] = from[0];
                out[2 * c + 1] = inverse_ ? -from[1] : from[1];
            }
        }
        bool anyOrder() const override { return true; }

    private:
        const double* w_;
        std::uint64_t n_;
        bool inverse_;
    };

    // e^(-2 pi i k/N) for k < N/2, interleaved, into w (N >= 2). The first octant from
    // cos and sin of angles up to pi/4; the rest of the first quadrant by swapping them,
    // the second quadrant by w[k + N/4] = -i w[k]. All these are exact, so every
    // twiddle carries only the error of one cos or sin of an angle within 2 ulp.
    static void FillTwiddles(double* w, std::uint64_t N) {
        w[0] = 1.0;
        w[1] = 0.0;
        if (N < 4) return;
        const std::uint64_t quarter = N / 4;
        for (std::uint64_t k = 0; k <= N / 8; ++k) {
            const double angle = 2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(N);
            const double c = std::cos(angle), s = std::sin(angle);
            w[2 * k] = c;
            w[2 * k + 1] = -s;
            w[2 * (quarter - k)] = s;
            w[2 * (quarter - k) + 1] = -c;
        }
        for (std::uint64_t k = 0; k < quarter; ++k) {
            w[2 * (k + quarter)] = w[2 * k + 1];
            w[2 * (k + quarter) + 1] = -w[2 * k];
        }
    }

    void transform(double* z, bool inverse) const {
        const std::uint64_t N = n_;
        if (N < 2) return;
        const auto bits = static_cast<unsigned>(std::countr_zero(N));
        fft::BitReverse(reinterpret_cast<Complex*>(z), bits);
        StridedSource source(twiddles_ ? twiddles_->data() : nullptr, N, inverse);
        fft::RadixTwoStages(fft::ButterfliesForThisMachine(), z, bits, tables_[inverse], source);
    }

    std::uint64_t n_;
    // The stage tables of both directions, stage s at [s], held in stages_.
    std::vector<TypedArray<double>> stages_;
    const double* tables_[2][64] = {};
    // The twiddles of size N, for the stages longer than the stage tables.
    std::optional<TypedArray<double>> twiddles_;
};

}  // namespace varnel::bench
