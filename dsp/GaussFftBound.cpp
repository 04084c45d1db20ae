#include "dsp/GaussFftBound.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <vector>

#include "dsp/AccurateTwiddleFft.h"
#include "platform/TypedArray.h"

// Notation of docs/filtered-smoothing.md: u = 2^-53, gamma_k = k u / (1 - k u). Every
// norm below is a sum of non-negative doubles computed in floating point; Up(v, m)
// enlarges such a sum of m terms past its rounding error.

namespace varnel {

namespace {

constexpr double kU = 1.1102230246251565e-16;  // 2^-53
constexpr const char* kFail = "Bad pdTemp memory Allocation";

double Gamma(double k) { return k * kU / (1.0 - k * kU); }

// A computed sum of m non-negative terms (or a product or square root of such sums)
// enlarged so that it bounds the exact value: relative error below gamma_(m + 4).
double Up(double v, double m) { return v * (1.0 + 2.0 * Gamma(m + 4.0)); }

}  // namespace

std::size_t FilteredTransformLength(std::size_t n, std::size_t reach) {
    if (n < 2 || 2 * reach > n) return 0;
    if (std::has_single_bit(n)) return n <= (std::size_t{1} << 31) ? n : 0;
    const std::size_t N = std::bit_ceil(n + 2 * reach);
    return N <= (std::size_t{1} << 31) ? N : 0;
}

double DirectSumBound(const double* x, std::size_t n, const GaussKernel& kernel) {
    const std::size_t reach = kernel.reach();
    if (reach == 0 || n == 0) return 0.0;
    const double* g = kernel.weights();
    double M = 0.0;
    for (std::size_t i = 0; i < n; ++i) M = std::max(M, std::fabs(x[i]));

    // Rloc bounds |W(i, j)|, the sum of x over the window i - j ... i + j, for every i
    // and j <= reach: the range of the prefix sums Q of the extended channel over the
    // window, taken over blocks of B prefix sums that cover it.
    const std::size_t L = n + 2 * reach + 2;  // prefix sums Q(-reach) ... Q(n + reach + 1)
    const std::size_t B = std::max<std::size_t>(64, (reach + 1) / 8);
    const std::size_t blocks = (L + B - 1) / B;
    std::vector<double> high(blocks, -HUGE_VAL), low(blocks, HUGE_VAL);
    double q = 0.0, e1 = 0.0;
    std::size_t source = (n - reach % n) % n;
    for (std::size_t m = 0; m < L; ++m) {
        high[m / B] = std::max(high[m / B], q);
        low[m / B] = std::min(low[m / B], q);
        const double v = x[source];
        q += v;
        e1 += std::fabs(v);
        if (++source == n) source = 0;
    }
    const double errQ = Gamma(static_cast<double>(L)) * Up(e1, static_cast<double>(L));
    // A window of 2 reach + 2 prefix sums starting anywhere lies within W consecutive blocks.
    const std::size_t W = (2 * reach + 2 + B - 1) / B + 1;
    double range = 0.0;
    for (std::size_t b = 0; b < blocks; ++b) {
        double hi = -HUGE_VAL, lo = HUGE_VAL;
        for (std::size_t c = b; c < std::min(blocks, b + W); ++c) {
            hi = std::max(hi, high[c]);
            lo = std::min(lo, low[c]);
        }
        range = std::max(range, hi - lo);
    }
    // |Y_j| = |W(i, j) - x_i| <= Rloc + M.
    const double Y = Up(Up(range, 2.0) + 2.0 * errQ + M, 4.0);

    // Partial sums sigma_k: |sigma_k| <= min(M (1 + 2 G_k), M + V_k Y), G_k the sum of
    // the first k weights and V_k = g_k + sum_(j < k) |g_j - g_(j+1)| (Abel's summation).
    double G = 0.0, V = 0.0, sigmas = 0.0;
    const double slack = 1.0 + 2.0 * Gamma(static_cast<double>(reach) + 4.0);
    for (std::size_t k = 1; k <= reach; ++k) {
        G += g[k - 1];
        if (k > 1) V += std::fabs(g[k - 2] - g[k - 1]);
        const double Gk = G * slack, Vk = (V + g[k - 1]) * slack;
        sigmas += std::min(M * (1.0 + 2.0 * Gk), M + Vk * Y);
    }
    sigmas = Up(sigmas, static_cast<double>(reach));
    const double products = (1.0 + kU) * Gamma(2.0) * 2.0 * M * Up(G, static_cast<double>(reach));
    const double denominator = 1.0 - kU * static_cast<double>(reach);
    return Up((products + kU * sigmas) / denominator, 8.0);
}

void FftTemps(const double* x, std::uint32_t channels, std::size_t n, const GaussKernel& kernel, double* temp,
              double* bound, ConvolutionHelpers* helpers) {
    const std::size_t reach = kernel.reach();
    const std::size_t N = FilteredTransformLength(n, reach);
    const bool folds = N != n;
    const double* g = kernel.weights();
    const auto Nd = static_cast<double>(N);
    const double L = std::log2(Nd);
    // Higham's bound for the radix-2 transform: ||fl(F v) - F v||_2 <= c ||F v||_2.
    const double eta = kTwiddleError + Gamma(4.0) * (std::sqrt(2.0) + kTwiddleError);
    const double c = L * eta / (1.0 - L * eta);

    TypedArray<double> work(2 * N, kFail);
    std::optional<TypedArray<double>> spectrum;  // released once the last pair has used it
    spectrum.emplace(N / 2 + 1, kFail);
    double* z = work.data();
    // The kernel in wrap-around order; two offsets that meet at N / 2 add up.
    for (std::size_t j = 0; j < 2 * N; ++j) z[j] = 0.0;
    z[0] = 1.0;
    double h2 = 1.0;
    for (std::size_t k = 1; k <= reach; ++k) {
        z[2 * k] += g[k - 1];
        z[2 * (N - k)] += g[k - 1];
    }
    for (std::size_t j = 1; j < N; ++j) h2 += z[2 * j] * z[2 * j];
    const double hNorm = std::sqrt(Up(h2, Nd));
    AccurateComplexFFT(z, N, 1, kFail, helpers);
    double hs2 = 0.0;
    for (std::size_t j = 0; j <= N / 2; ++j) {
        (*spectrum)[j] = z[2 * j];
        hs2 += (j == 0 || j == N / 2 ? 1.0 : 2.0) * z[2 * j] * z[2 * j];
    }
    const double spectrumNorm = std::sqrt(Up(hs2, Nd));  // ||H^||_2 over all N bins

    for (std::uint32_t c0 = 0; c0 < channels; c0 += 2) {
        const bool pair = c0 + 1 < channels;
        const double* x1 = x + std::size_t{c0} * n;
        const double* x2 = pair ? x1 + n : nullptr;
        double z2 = 0.0;
        for (std::size_t j = 0; j < 2 * N; ++j) z[j] = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            z[2 * i] = x1[i];
            z2 += x1[i] * x1[i];
            if (pair) {
                z[2 * i + 1] = x2[i];
                z2 += x2[i] * x2[i];
            }
        }
        const double zNorm = std::sqrt(Up(z2, 2.0 * static_cast<double>(n)));
        AccurateComplexFFT(z, N, 1, kFail, helpers);
        double cross = 0.0, p2 = 0.0;  // sum |X^_j| |H^_j| and ||P^||_2^2
        for (std::size_t j = 0; j < N; ++j) {
            const double h = (*spectrum)[std::min(j, N - j)];
            const double re = z[2 * j], im = z[2 * j + 1];
            cross += std::hypot(re, im) * std::fabs(h);
            z[2 * j] = re * h;
            z[2 * j + 1] = im * h;
            p2 += z[2 * j] * z[2 * j] + z[2 * j + 1] * z[2 * j + 1];
        }
        cross = Up(cross, Nd);
        const double pNorm = std::sqrt(Up(p2, 2.0 * Nd));
        if (c0 + 2 >= channels) spectrum.reset();
        AccurateComplexFFT(z, N, -1, kFail, helpers);
        const double sqrtN = std::sqrt(Nd);
        // N |y^_i - y_i| <= c sqrt(N) ||P^|| + u sum |X^||H^| + c sqrt(N) ||z|| ||H^||
        //                   + sqrt(2) c N ||z|| ||h||.
        const double fftBound =
            Up((c * sqrtN * pNorm + kU * cross + c * sqrtN * zNorm * spectrumNorm +
                std::sqrt(2.0) * c * Nd * zNorm * hNorm) /
                   Nd,
               16.0);
        for (std::uint32_t part = 0; part < (pair ? 2u : 1u); ++part) {
            double* out = temp + std::size_t{c0 + part} * n;
            double largest = 0.0;  // of the transform outputs a fold adds
            for (std::size_t i = 0; i < n; ++i) {
                double v = z[2 * i + part] / Nd;
                largest = std::max(largest, std::fabs(v));
                if (folds) {
                    if (i < reach) {
                        const double w = z[2 * (i + n) + part] / Nd;
                        largest = std::max(largest, std::fabs(w));
                        v = v + w;
                    }
                    if (i + reach >= n) {
                        const double w = z[2 * (N + i - n) + part] / Nd;
                        largest = std::max(largest, std::fabs(w));
                        v = v + w;
                    }
                }
                out[i] = v;
            }
            // A folded output adds up to three transform outputs, each within fftBound of
            // its exact value, with two roundings of at most u (3 largest) (1 + u) each.
            const double foldBound = folds ? 3.0 * fftBound + 2.0 * (1.0 + kU) * kU * 3.0 * largest : fftBound;
            bound[c0 + part] = Up(foldBound + DirectSumBound(x + std::size_t{c0 + part} * n, n, kernel), 8.0);
        }
    }
}

}  // namespace varnel
