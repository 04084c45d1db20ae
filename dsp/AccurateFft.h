#pragma once
// A radix-2 complex FFT with accurately computed twiddle factors, for the double-FFT
// correlation that bench/DoubleFftCorrelation.h keeps as the benchmark's reference
// (the programs' correlation is a number-theoretic transform). Unlike ComplexFFT
// (whose twiddles follow a recurrence, as the smoothing numerics require), each
// twiddle here is a cosine or sine of a reduced angle, so its error stays within a few
// units in the last place and the error bound of that correlation holds. The butterflies run in the cache-friendly order of FftSchedule.h.
#include <cstdint>
#include <optional>

#include "platform/TypedArray.h"

namespace varnel {

class AccurateFft {
public:
    // N a power of two. Throws Failure(failText) when the twiddle tables cannot be had;
    // the transforms then throw nothing, so helper threads may run them.
    AccurateFft(std::uint64_t N, const char* failText);

    // In place on N interleaved complex values: forward X_k = sum_j x_j e^(-2 pi i jk/N),
    // inverse with e^(+2 pi i jk/N); neither divides by N.
    void forward(double* z) const { transform(z, false); }
    void inverse(double* z) const { transform(z, true); }

    // e^(-2 pi i k/N) for k < N/2, interleaved, into w (N >= 2).
    static void FillTwiddles(double* w, std::uint64_t N);

private:
    void transform(double* z, bool inverse) const;

    std::uint64_t n_;
    // The kept stage tables (FftTwiddles.h) of both directions, stage s at [s].
    const double* tables_[2][64] = {};
    // The twiddles of size N, for the stages longer than the kept tables (FftTwiddles.h).
    std::optional<TypedArray<double>> twiddles_;
};

}  // namespace varnel
