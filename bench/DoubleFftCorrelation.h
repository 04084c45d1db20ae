#pragma once
// The channel correlation's integers as they were computed before the number-theoretic
// transform, kept for the benchmark's ratio only: a double-precision FFT of size N with
// the samples split into digits and an error bound that makes the rounding exact.
//
// Cyclic structure. When n is a power of two the FFT of size n computes the cyclic
// correlation directly. Otherwise a is zero-padded and b is repeated twice (2n values)
// in a transform of size N >= 2n: for lags i < n and j < n the index j + i stays below
// 2n - 1 < N, so the FFT's own wrap-around never occurs and b's repetition supplies the
// wrap at n.
//
// Digits. Each sample is written in balanced base 2^w (w = ceil(bits / D)):
// v = d_0 + d_1 2^w + ... + d_(D-1) 2^(w(D-1)), lower digits in [-2^(w-1), 2^(w-1)),
// so the correlation is sum over s of 2^(ws) g_s with g_s = sum over p + q = s of
// corr(a_p, b_q). Each g_s is an integer of magnitude <= D M^2 n (M the largest
// digit magnitude); it is computed in floating point, rounded to the nearest integer
// and the g_s are combined in 64 bits (|result| <= n 2^30 < 2^62).
//
// Error bound. For a cyclic convolution of x and y by a radix-2 FFT of size N = 2^k in
// double precision (eps = 2^-53) with twiddles accurate to beta, every output is within
//   |x|_2 |y|_2 ((1 + eps)^(3k) (1 + eps sqrt 5)^(3k + 1) (1 + beta)^(3k) - 1)
// of the exact value (C. Percival, "Rapid multiplication modulo the sum and difference
// of highly composite numbers", Math. Comp. 72 (2003), theorem 5.1). Here
// |a_p|_2 <= M sqrt(n), |b_q|_2 <= M sqrt(nb) with nb = n or 2n values, a g_s sums at
// most D such convolutions, and the twiddles (cos and sin of an angle of at most pi/4
// carrying 2 ulp) have beta <= 3 eps. Two real sequences share every forward
// transform and two g_s share every inverse one; the norms of the packed pairs add a
// factor sqrt 2 on each side, and the unpacking adds a few roundings of relative size
// eps to each bin, far below the 3k stages: a factor 4 covers both. So
//   error(g_s) <= 4 D M^2 sqrt(n nb) F(k),   F(k) = the bracket above.
// The digit count is the smallest whose bound is below 0.25, half the distance to the
// next integer. Examples (16-bit samples): n = 2^16 needs D = 2 (M = 128, bound
// 2.8e-4); a 10-minute stereo recording at 11025 Hz, n = 6.6e6 and N = 2^24, needs
// D = 2 (bound 0.062); D = 3 (M = 32) takes over beyond about 3e7 frames, D = 4 (M = 8)
// keeps the bound below 0.02 for every size a heap block can hold (N <= 2^28).
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "bench/AccurateFft.h"
#include "dsp/GaussConvolution.h"
#include "dsp/HugePages.h"
#include "platform/TypedArray.h"

namespace varnel::bench::doublefft {


constexpr const char* kAllocationFailed = "Bad correlation memory Allocation";
constexpr int kMaxDigits = 4;
constexpr double kAllowedError = 0.25;

struct DigitSplit {
    int count;
    int width;

    DigitSplit(int digits, int bits) : count(digits), width((bits + digits - 1) / digits) {}

    // The digits of v, lowest first.
    void split(std::int32_t v, std::int32_t* digits) const {
        const std::int32_t half = std::int32_t{1} << (width - 1);
        const std::int32_t mask = (std::int32_t{1} << width) - 1;
        for (int p = 0; p < count - 1; ++p) {
            const std::int32_t d = ((v + half) & mask) - half;
            digits[p] = d;
            v = (v - d) >> width;  // exact: v - d is a multiple of 2^width
        }
        digits[count - 1] = v;
    }

    // The largest digit magnitude over all |v| <= 2^(bits - 1). Lower digits reach
    // 2^(w-1); the top digit grows with v, so its extremes sit at the range's ends.
    double maxMagnitude(int bits) const {
        std::int32_t d[kMaxDigits];
        const std::int32_t limit = std::int32_t{1} << (bits - 1);
        double m = count > 1 ? std::ldexp(1.0, width - 1) : 0.0;
        for (std::int32_t v : {-limit, limit}) {
            split(v, d);
            m = std::fmax(m, std::fabs(static_cast<double>(d[count - 1])));
        }
        return m;
    }
};

inline double StageFactor(std::uint64_t N) {
    const double eps = 0x1p-53;
    const double k = std::log2(static_cast<double>(N));
    const double beta = 3 * eps;
    return std::expm1(3 * k * std::log1p(eps) + (3 * k + 1) * std::log1p(std::sqrt(5.0) * eps) +
                      3 * k * std::log1p(beta));
}

// Spectrum of real sequence t at bin k, from the transform Z of the array that holds
// it (even t in the real parts, odd t in the imaginary parts); zm is Z at N - k.
inline void Unpack(const double* zk, const double* zm, bool odd, double& re, double& im) {
    if (!odd) {
        re = (zk[0] + zm[0]) / 2;
        im = (zk[1] - zm[1]) / 2;
    } else {
        re = (zk[1] + zm[1]) / 2;
        im = (zm[0] - zk[0]) / 2;
    }
}

// Pieces of the loops over the bins and values, for the helper threads.
constexpr std::size_t kPieces = 64;

// The integer nearest to g, which lies within 0.25 of one: adding and taking away
// 1.5 x 2^52 rounds it exactly when |g| < 2^51, llround beyond.
inline std::int64_t NearestInteger(double g) {
    constexpr double kShift = 0x1.8p52;
    if (std::fabs(g) < 0x1p51) return static_cast<std::int64_t>((g + kShift) - kShift);
    return std::llround(g);
}

inline std::uint64_t DoubleFftTransformSize(std::uint32_t n) {
    if (n <= 1 || std::has_single_bit(n)) return n;
    return std::bit_ceil(2 * std::uint64_t{n});
}

inline double DoubleFftErrorBound(std::uint32_t n, std::uint64_t N, int bits, int digits) {
    const DigitSplit split(digits, bits);
    const double m = split.maxMagnitude(bits);
    const double nb = N == n ? n : 2.0 * n;
    return 4.0 * digits * m * m * std::sqrt(static_cast<double>(n) * nb) * StageFactor(N);
}

inline int DoubleFftDigits(std::uint32_t n, int bits) {
    const std::uint64_t N = DoubleFftTransformSize(n);
    for (int digits = 1; digits < kMaxDigits; ++digits)
        if (DoubleFftErrorBound(n, N, bits, digits) < kAllowedError) return digits;
    return kMaxDigits;
}

inline void DoubleFftCorrelation(const std::int32_t* a, const std::int32_t* b, std::uint32_t n, int bits,
                                 std::int64_t* out) {
    if (n == 0) return;
    const std::uint64_t N = DoubleFftTransformSize(n);
    const std::uint64_t nb = N != n ? 2 * std::uint64_t{n} : n;  // values of b, repeated when padded
    const int D = DoubleFftDigits(n, bits);
    const DigitSplit split(D, bits);

    // 2D real sequences (a's digits, then b's) packed two by two into D complex arrays;
    // after the products the same arrays hold the 2D - 1 sums g_s, two by two.
    std::vector<TypedArray<double>> arrays;
    arrays.reserve(D);
    for (int t = 0; t < D; ++t) arrays.emplace_back(2 * N, kAllocationFailed);
    const AccurateFft fft(N, kAllocationFailed);
    double* z[kMaxDigits];
    for (int t = 0; t < D; ++t) {
        z[t] = arrays[t].data();
        AdviseHugePages(z[t], 2 * N * sizeof(double));
    }

    // Independent pieces of work go to the helper threads where there are some; every
    // piece computes the same doubles wherever it runs.
    ConvolutionHelpers* helpers = CurrentConvolutionHelpers();
    auto spread = [&](std::size_t count, const std::function<void(std::size_t)>& part) {
        if (helpers && count > 1)
            helpers->spread(count, part);
        else
            for (std::size_t p = 0; p < count; ++p) part(p);
    };
    // [0, total) cut into kPieces ranges.
    auto pieces = [&](std::uint64_t total, const std::function<void(std::uint64_t, std::uint64_t)>& range) {
        spread(kPieces, [&](std::size_t p) { range(total * p / kPieces, total * (p + 1) / kPieces); });
    };

    // Sequence t at index j sits in array t / 2, real part for even t, imaginary for odd.
    pieces(N, [&](std::uint64_t from, std::uint64_t to) {
        std::int32_t d[kMaxDigits];
        for (std::uint64_t j = from; j < to; ++j) {
            double value[2 * kMaxDigits] = {};
            if (j < n) {
                split.split(a[j], d);
                for (int p = 0; p < D; ++p) value[p] = d[p];
            }
            if (j < nb) {
                split.split(b[j < n ? j : j - n], d);
                for (int q = 0; q < D; ++q) value[D + q] = d[q];
            }
            for (int u = 0; u < D; ++u) {
                z[u][2 * j] = value[2 * u];
                z[u][2 * j + 1] = value[2 * u + 1];
            }
        }
    });
    spread(D, [&](std::size_t t) { fft.forward(z[t]); });

    // Bin by bin, k together with N - k: conj(A_p) B_q summed over p + q = s gives the
    // spectrum of g_s; the pair (g_2u, g_2u+1) goes back into array u as g_2u + i g_2u+1.
    pieces(N / 2 + 1, [&](std::uint64_t from, std::uint64_t to) {
        for (std::uint64_t k = from; k < to; ++k) {
            const std::uint64_t m = (N - k) & (N - 1);
            double re[2 * kMaxDigits], im[2 * kMaxDigits];
            for (int t = 0; t < 2 * D; ++t) Unpack(z[t / 2] + 2 * k, z[t / 2] + 2 * m, (t & 1) != 0, re[t], im[t]);
            double gr[2 * kMaxDigits] = {}, gi[2 * kMaxDigits] = {};
            for (int p = 0; p < D; ++p)
                for (int q = 0; q < D; ++q) {
                    const double ar = re[p], ai = im[p], br = re[D + q], bi = im[D + q];
                    gr[p + q] += ar * br + ai * bi;
                    gi[p + q] += ar * bi - ai * br;
                }
            for (int u = 0; u < D; ++u) {
                double* w = z[u];
                const double g0r = gr[2 * u], g0i = gi[2 * u], g1r = gr[2 * u + 1], g1i = gi[2 * u + 1];
                w[2 * k] = g0r - g1i;
                w[2 * k + 1] = g0i + g1r;
                w[2 * m] = g0r + g1i;
                w[2 * m + 1] = g1r - g0i;
            }
        }
    });
    spread(D, [&](std::size_t t) { fft.inverse(z[t]); });

    const double scale = 1.0 / static_cast<double>(N);  // exact: N is a power of two
    pieces(n, [&](std::uint64_t from, std::uint64_t to) {
        for (std::uint64_t i = from; i < to; ++i) {
            std::int64_t sum = 0;
            for (int s = 0; s < 2 * D - 1; ++s) {
                const double g = z[s / 2][2 * i + (s & 1)] * scale;
                sum += NearestInteger(g) * (std::int64_t{1} << (split.width * s));
            }
            out[i] = sum;
        }
    });
}

}  // namespace varnel::bench::doublefft
