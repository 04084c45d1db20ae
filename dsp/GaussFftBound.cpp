#include "dsp/GaussFftBound.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <new>
#include <optional>
#include <vector>

#include "dsp/AccurateTwiddleFft.h"
#include "dsp/StretchMemo.h"
#include "dsp/Transpose8.h"
#include "dsp/GaussConvolution.h"
#include "platform/ConvolutionHelpers.h"
#include "platform/Failure.h"
#include "platform/TypedArray.h"

// Notation of docs/filtered-smoothing.md: u = 2^-53, gamma_k = k u / (1 - k u). Every
// norm below is a sum of non-negative doubles computed in floating point; Up(v, m)
// enlarges such a sum of m terms past its rounding error.

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VARNEL_BOUND_X86 1
#endif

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

std::size_t TempBoundBlock(std::size_t n, std::size_t reach) {
    std::size_t block = 1024;
    while (static_cast<double>(n / block + 1) * static_cast<double>(reach / block + 1) > 268435456.0) block *= 2;
    return block;
}

namespace {

// The power of two 2^e with 2^e <= v < 2^(e + 1), for a positive finite normal v (0
// below that: an addition whose result is subnormal is exact).
double BinadeOf(double v) { return std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) & 0xFFF0000000000000ull); }

// The outputs whose partial sums PilotSums follows side by side.
constexpr std::size_t kPilots = 8;

// One stretch of PilotSums: offsets k ... end - 1, output l reading x[forward[l] + t]
// and x[backward[l] - t] at offset k + t; high[l] gets the largest |s|.
void PilotStretch(const double* x, const double* g, std::size_t k, std::size_t end, const std::size_t* forward,
                  const std::size_t* backward, double* s, double* high) {
    for (std::size_t t = 0; k + t < end; ++t) {
        const double gk = g[k + t - 1];
        for (std::size_t l = 0; l < kPilots; ++l) {
            s[l] = s[l] + gk * (x[forward[l] + t] + x[backward[l] - t]);
            high[l] = std::max(high[l], std::fabs(s[l]));
        }
    }
}

#ifdef VARNEL_BOUND_X86
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"  // GCC 12 on the undefined vectors of permutes
// PilotStretch with AVX-512, eight offsets at a time: per output two contiguous loads
// (the lower one reversed) and one product give eight terms, a transpose makes one
// vector per offset across the outputs, added in offset order.
__attribute__((target("avx512f"))) void PilotStretchAvx512(const double* x, const double* g, std::size_t k,
                                                             std::size_t end, const std::size_t* forward,
                                                             const std::size_t* backward, double* s, double* high) {
    __m512d sum = _mm512_loadu_pd(s), top = _mm512_loadu_pd(high);
    const __m512i reverse = _mm512_set_epi64(0, 1, 2, 3, 4, 5, 6, 7);
    std::size_t t = 0;
    for (; k + t + 8 <= end; t += 8) {
        const __m512d w = _mm512_loadu_pd(g + k + t - 1);
        __m512d r[kPilots];
#pragma GCC unroll 8
        for (std::size_t l = 0; l < kPilots; ++l) {
            const __m512d up = _mm512_loadu_pd(x + forward[l] + t);
            const __m512d down = _mm512_permutexvar_pd(reverse, _mm512_loadu_pd(x + backward[l] - t - 7));
            r[l] = _mm512_mul_pd(w, _mm512_add_pd(up, down));
        }
        __m512d columns[8];
        Transpose8(r, columns);
#pragma GCC unroll 8
        for (std::size_t c = 0; c < 8; ++c) {
            sum = _mm512_add_pd(sum, columns[c]);
            top = _mm512_max_pd(top, _mm512_abs_pd(sum));
        }
    }
    _mm512_storeu_pd(s, sum);
    _mm512_storeu_pd(high, top);
    if (k + t < end) {
        std::size_t f[kPilots], b[kPilots];
        for (std::size_t l = 0; l < kPilots; ++l) {
            f[l] = forward[l] + t;
            b[l] = backward[l] - t;
        }
        PilotStretch(x, g, k + t, end, f, b, s, high);
    }
}
#pragma GCC diagnostic pop
#endif

// The pilot sums: the direct loop's recursion s_0 = x_i, s_k = s_(k-1) + g_k (x_(i+k) +
// x_(i-k)) (indices modulo n) at kPilots outputs at[l] side by side; top[l chunks + c] =
// the largest |s_k| over the k >= 1 of chunk c (k / B = c).
void PilotSums(const double* x, std::size_t n, const double* g, std::size_t reach, std::size_t B,
               std::size_t chunks, const std::size_t* at, double* top) {
#ifdef VARNEL_BOUND_X86
    const bool wide = WidestGaussLoop() == GaussLoop::Avx512;
#endif
    double s[kPilots];
    std::size_t forward[kPilots], backward[kPilots];
    for (std::size_t l = 0; l < kPilots; ++l) s[l] = x[at[l]];
    std::fill(top, top + kPilots * chunks, 0.0);
    std::size_t k = 1;
    while (k <= reach) {
        // A stretch of offsets inside one chunk where no index wraps around.
        std::size_t end = std::min(reach + 1, (k / B + 1) * B);
        for (std::size_t l = 0; l < kPilots; ++l) {
            const std::size_t f = at[l] + k;
            forward[l] = f >= n ? f - n : f;  // k <= n / 2: one wrap at most
            backward[l] = at[l] >= k ? at[l] - k : at[l] + n - k;
            end = std::min({end, k + (n - forward[l]), k + backward[l] + 1});
        }
        double high[kPilots] = {};
#ifdef VARNEL_BOUND_X86
        if (wide)
            PilotStretchAvx512(x, g, k, end, forward, backward, s, high);
        else
#endif
            PilotStretch(x, g, k, end, forward, backward, s, high);
        for (std::size_t l = 0; l < kPilots; ++l) top[l * chunks + k / B] = std::max(top[l * chunks + k / B], high[l]);
        k = end;
    }
}

// What the direct sums' bound of one channel needs, block by block (docs/filtered-
// smoothing.md, section 1). Window sums W_j(i) = x_(i-j) + ... + x_(i+j) = Q(i + j + 1)
// - Q(i - j), Q the prefix sums of the channel extended circularly (PrefixBlocks). For
// the outputs of block b and the offsets j of chunk c (both B wide, B a power of two)
// the arguments lie in the q-blocks b + c, b + c + 1 (right) and b - c - 1, b - c
// (left): the pairs of entries b + c + origin and b - c - 1 + origin of the tables.
class SumBounds {
public:
    SumBounds(const double* x, std::size_t n, const GaussKernel& kernel, std::size_t B)
        : x_(x), n_(n), g_(kernel.weights()), reach_(kernel.reach()), B_(B), lg_(static_cast<unsigned>(std::countr_zero(B))),
          chunks_(reach_ / B + 1) {
        const PrefixBlocks* shared = nullptr;
        if (StretchMemo* memo = CurrentStretchMemo()) shared = memo->prefixBlocks(x, n, B);
        if (shared && shared->span >= reach_) {
            q_ = shared;
        } else {
            own_ = MakePrefixBlocks(x, n, B, reach_);
            q_ = &own_;
        }
        M_ = q_->largest;
        errQ_ = q_->errQ;
        origin_ = q_->origin;

        // Per chunk c of offsets: the largest weight g_k (k >= 1) in it, the sum D_c of
        // |g_j - g_(j+1)| over its j < reach (g_0 = 1), the number of its k >= 1, and the
        // largest M (1 + 2 G_k) over them (G_k = g_1 + ... + g_k), all enlarged past
        // their rounding.
        const double slack = 1.0 + 2.0 * Gamma(static_cast<double>(reach_) + 8.0);
        gTop_.assign(chunks_, 0.0);
        dSum_.assign(chunks_, 0.0);
        plain_.assign(chunks_, 0.0);
        terms_.assign(chunks_, 0.0);
        double G = 0.0;
        for (std::size_t j = 0; j <= reach_; ++j) {
            const std::size_t c = j >> lg_;
            const double gj = j == 0 ? 1.0 : g_[j - 1];
            if (j >= 1) {
                G += gj;
                gTop_[c] = std::max(gTop_[c], gj);
                terms_[c] += 1.0;
                plain_[c] = M_ * (1.0 + 2.0 * G * slack) * slack;
            }
            if (j < reach_) dSum_[c] += std::fabs(gj - g_[j]);
        }
        for (double& d : dSum_) d *= slack;
        // The products' rounding: |fl(g_k fl(a + b)) - g_k (a + b)| <= gamma_2 g_k (|a| + |b|).
        products_ = Up((1.0 + kU) * Gamma(2.0) * 2.0 * M_ * Up(G, static_cast<double>(reach_)), 4.0);
        productTerm_ = Up(2.0 * M_ * gTop_[0] * Gamma(2.0), 4.0);
    }

    std::size_t chunks() const { return chunks_; }

    // Abel's summation sigma_k = g_k W_k + sum_(j < k) (g_j - g_(j+1)) W_j: for k in chunk
    // c, |sigma_k| <= (gTop_c + D_c) Wmax_c + sum_(c' < c) D_c' Wmax_c' (Wmax_c the
    // largest |W_j(i)| of the block and the chunk), or M (1 + 2 G_k). sigma[c] gets the
    // bound of chunk c; returns E0, the running error analysis's bound of every |e_k|.
    double abel(std::size_t b, double* sigma) const {
        double before = 0.0, total = 0.0;
        for (std::size_t c = 0; c < chunks_; ++c) {
            const std::size_t right = b + c + origin_, left = b + origin_ - c - 1;
            const double w = Up(std::max(high(right) - low(left), high(left) - low(right)), 2.0) + 2.0 * errQ_;
            const double here = std::min(plain_[c], Up((gTop_[c] + dSum_[c]) * w + before, 4.0));
            before = Up(before + dSum_[c] * w, 4.0);
            sigma[c] = here;
            total += terms_[c] * here;
        }
        const double denominator = 1.0 - kU * static_cast<double>(reach_);
        return Up((products_ + kU * Up(total, static_cast<double>(chunks_) + 4.0)) / denominator, 8.0);
    }

    // The bound from partial-sum bounds per chunk (each |sigma_k| <= sigma[c], every
    // |e_k| <= e0): each addition rounds by at most u times the binade of |s_(k-1) + p_k|
    // <= |sigma_k| + e0 + the product's error.
    double binades(const double* sigma, double e0) const {
        double sum = 0.0;
        for (std::size_t c = 0; c < chunks_; ++c)
            if (terms_[c] > 0) sum += terms_[c] * BinadeOf(Up(sigma[c] + e0 + productTerm_, 4.0));
        return Up(products_ + kU * Up(sum, static_cast<double>(chunks_) + 4.0), 8.0);
    }

    // The pilot output i0 of block b, with top[c] the largest |s_k(i0)| of chunk c:
    // |sigma_k(i)| <= |s_k(i0)| + e0 + |sigma_k(i) - sigma_k(i0)|, the last by Abel's
    // summation on W_j(i) - W_j(i0), whose two prefix sums on either side lie in the same
    // pair of blocks. Overwrites sigma.
    double piloted(std::size_t b, const double* top, double e0, double* sigma) const {
        double change = 0.0;
        for (std::size_t c = 0; c < chunks_; ++c) {
            const std::size_t right = b + c + origin_, left = b + origin_ - c - 1;
            const double dw = Up(Up(high(right) - low(right), 2.0) + Up(high(left) - low(left), 2.0), 2.0) +
                              4.0 * errQ_;
            sigma[c] = Up(top[c] + e0 + Up((gTop_[c] + dSum_[c]) * dw + change, 4.0), 4.0);
            change = Up(change + dSum_[c] * dw, 4.0);
        }
        return binades(sigma, e0);
    }

    std::size_t pilotOf(std::size_t b) const { return std::min(b * B_ + B_ / 2, n_ - 1); }

    void pilots(const std::size_t* at, double* top) const { PilotSums(x_, n_, g_, reach_, B_, chunks_, at, top); }

private:
    double high(std::size_t t) const { return q_->high[t]; }
    double low(std::size_t t) const { return q_->low[t]; }

    const double* x_;
    std::size_t n_;
    const double* g_;
    std::size_t reach_, B_;
    unsigned lg_;  // B = 2^lg
    std::size_t chunks_, origin_ = 0;
    double M_ = 0.0, errQ_ = 0.0, products_ = 0.0, productTerm_ = 0.0;
    PrefixBlocks own_;
    const PrefixBlocks* q_ = nullptr;
    std::vector<double> gTop_, dSum_, plain_, terms_;
};

// Runs part(p, scratch) for p < parts on helpers (when worth it) with a scratch of
// `size` doubles of its own; allocated first, as a part must not throw.
template <typename Part>
void SpreadWithScratch(std::size_t parts, std::size_t size, bool spread, ConvolutionHelpers* helpers,
                       const Part& part) {
    const std::size_t slots = std::min<std::size_t>(parts, 64);
    std::vector<std::vector<double>> scratch(slots, std::vector<double>(size));
    std::vector<std::atomic<bool>> busy(slots);
    auto run = [&](std::size_t p) {
        std::size_t slot = p % slots;
        while (busy[slot].exchange(true)) slot = (slot + 1) % slots;
        part(p, scratch[slot].data());
        busy[slot] = false;
    };
    if (helpers && spread && parts > 1)
        helpers->spread(parts, run);
    else
        for (std::size_t p = 0; p < parts; ++p) run(p);
}

}  // namespace

PrefixBlocks MakePrefixBlocks(const double* x, std::size_t n, std::size_t B, std::size_t span) {
    PrefixBlocks p;
    p.block = B;
    p.span = span;
    p.origin = span / B + 2;  // above every chunk count of a reach up to span
    const unsigned lg = static_cast<unsigned>(std::countr_zero(B));
    for (std::size_t i = 0; i < n; ++i) p.largest = std::max(p.largest, std::fabs(x[i]));
    const std::size_t qBlocks = (n + span) / B + p.origin + 3;
    p.high.assign(qBlocks, -HUGE_VAL);
    p.low.assign(qBlocks, HUGE_VAL);
    const std::size_t L = n + 2 * span + 1, base = p.origin * B - span;
    double q = 0.0, e1 = 0.0;
    std::size_t source = (n - span % n) % n;
    for (std::size_t m = 0; m < L; ++m) {  // Q(m - span)
        const std::size_t t = (m + base) >> lg;
        p.high[t] = std::max(p.high[t], q);
        p.low[t] = std::min(p.low[t], q);
        const double v = x[source];
        q += v;
        e1 += std::fabs(v);
        if (++source == n) source = 0;
    }
    // |computed Q - Q| <= gamma_L sum |x| (recursive summation, Higham section 4.2).
    p.errQ = Gamma(static_cast<double>(L)) * Up(e1, static_cast<double>(L));
    for (std::size_t t = 0; t + 1 < qBlocks; ++t) {  // pairs of q-blocks t, t + 1
        p.high[t] = std::max(p.high[t], p.high[t + 1]);
        p.low[t] = std::min(p.low[t], p.low[t + 1]);
    }
    return p;
}

void DirectSumBounds(const double* x, std::size_t n, const GaussKernel& kernel, std::size_t B, double* out,
                     ConvolutionHelpers* helpers) {
    const std::size_t outBlocks = (n + B - 1) / B;
    if (kernel.reach() == 0 || n == 0) {
        std::fill(out, out + outBlocks, 0.0);
        return;
    }
    const SumBounds sums(x, n, kernel, B);
    const std::size_t chunks = sums.chunks(), parts = std::min<std::size_t>(outBlocks, 64);
    SpreadWithScratch(parts, chunks, static_cast<double>(outBlocks) * static_cast<double>(chunks) > 1e6, helpers,
                      [&](std::size_t p, double* sigma) {
                          for (std::size_t b = outBlocks * p / parts; b < outBlocks * (p + 1) / parts; ++b)
                              out[b] = sums.binades(sigma, sums.abel(b, sigma));
                      });
}

void NarrowTempBounds(const double* x, std::size_t n, const GaussKernel& kernel, std::uint32_t channel,
                      const std::uint32_t* blocks, std::size_t count, TempBounds& bounds, ConvolutionHelpers* helpers) {
    if (count == 0 || kernel.reach() == 0) return;
    try {
        const SumBounds sums(x, n, kernel, bounds.block);
        const std::size_t chunks = sums.chunks(), parts = (count + kPilots - 1) / kPilots;
        double* values = bounds.values.data() + std::size_t{channel} * bounds.blocks;
        const double transform = bounds.transform[channel];
        SpreadWithScratch(parts, (kPilots + 1) * chunks, true, helpers, [&](std::size_t p, double* scratch) {
            double* sigma = scratch + kPilots * chunks;
            std::size_t at[kPilots];
            for (std::size_t l = 0; l < kPilots; ++l) at[l] = sums.pilotOf(blocks[std::min(p * kPilots + l, count - 1)]);
            sums.pilots(at, scratch);
            for (std::size_t l = 0; l < kPilots && p * kPilots + l < count; ++l) {
                const std::size_t b = blocks[p * kPilots + l];
                const double e0 = sums.abel(b, sigma);
                values[b] = std::min(values[b], Up(transform + sums.piloted(b, scratch + l * chunks, e0, sigma), 8.0));
            }
        });
    } catch (const std::bad_alloc&) {
        throw Failure(kFail);
    }
}

namespace {

// Sets z[j] for j < 2N to the part of the transform's input the parts compute (ranges
// of j), spread over the helpers for a long transform: the first touch of its memory
// and the copies run on all threads.
template <typename Set>
void FillInput(double* z, std::size_t N, ConvolutionHelpers* helpers, const Set& set) {
    constexpr std::size_t parts = 16;
    const std::size_t total = 2 * N, per = (total + parts - 1) / parts;
    auto part = [&](std::size_t p) {
        for (std::size_t j = p * per; j < std::min(total, (p + 1) * per); ++j) z[j] = set(j);
    };
    if (helpers && N >= (std::size_t{1} << 20))
        helpers->spread(parts, part);
    else
        for (std::size_t p = 0; p < parts; ++p) part(p);
}

}  // namespace

void FftTemps(const double* x, std::uint32_t channels, std::size_t n, const GaussKernel& kernel, double* temp,
              TempBounds& bounds, ConvolutionHelpers* helpers) {
    const std::size_t reach = kernel.reach();
    const std::size_t N = FilteredTransformLength(n, reach);
    const bool folds = N != n;
    const double* g = kernel.weights();
    const auto Nd = static_cast<double>(N);
    const double L = std::log2(Nd);
    // Higham's bound for the radix-2 transform: ||fl(F v) - F v||_2 <= c ||F v||_2.
    const double eta = kTwiddleError + Gamma(4.0) * (std::sqrt(2.0) + kTwiddleError);
    const double c = L * eta / (1.0 - L * eta);

    // The direct sums' share first, block by block (before the transform's memory).
    bounds.block = TempBoundBlock(n, reach);
    bounds.shift = static_cast<unsigned>(std::countr_zero(bounds.block));
    bounds.blocks = (n + bounds.block - 1) / bounds.block;
    try {
        bounds.values.assign(std::size_t{channels} * bounds.blocks, 0.0);
        bounds.transform.assign(channels, 0.0);
        for (std::uint32_t ch = 0; ch < channels; ++ch)
            DirectSumBounds(x + std::size_t{ch} * n, n, kernel, bounds.block,
                            bounds.values.data() + std::size_t{ch} * bounds.blocks, helpers);
    } catch (const std::bad_alloc&) {
        throw Failure(kFail);
    }

    TypedArray<double> work(2 * N, kFail);
    std::optional<TypedArray<double>> spectrum;  // released once the last pair has used it
    spectrum.emplace(N / 2 + 1, kFail);
    double* z = work.data();
    // The kernel in wrap-around order; two offsets that meet at N / 2 add up.
    FillInput(z, N, helpers, [](std::size_t) { return 0.0; });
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
        FillInput(z, N, helpers, [&](std::size_t j) {
            const std::size_t i = j / 2;
            return i >= n ? 0.0 : j % 2 == 0 ? x1[i] : pair ? x2[i] : 0.0;
        });
        double z2 = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            z2 += x1[i] * x1[i];
            if (pair) z2 += x2[i] * x2[i];
        }
        const double zNorm = std::sqrt(Up(z2, 2.0 * static_cast<double>(n)));
        AccurateComplexFFT(z, N, 1, kFail, helpers);
        double s2 = 0.0, p2 = 0.0;  // ||X^||_2^2 and ||P^||_2^2
        for (std::size_t j = 0; j < N; ++j) {
            const double h = (*spectrum)[std::min(j, N - j)];
            const double re = z[2 * j], im = z[2 * j + 1];
            s2 += re * re + im * im;
            z[2 * j] = re * h;
            z[2 * j + 1] = im * h;
            p2 += z[2 * j] * z[2 * j] + z[2 * j + 1] * z[2 * j + 1];
        }
        // sum |X^_j| |H^_j| <= ||X^||_2 ||H^||_2 (Cauchy-Schwarz): no modulus per bin.
        const double cross = Up(std::sqrt(Up(s2, 2.0 * Nd)) * spectrumNorm, 4.0);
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
            // The outputs in parts over the helpers; the largest magnitude (of the
            // transform outputs a fold adds) is the same in any order.
            constexpr std::size_t kOutParts = 16;
            double partLargest[kOutParts] = {};
            const std::size_t per = (n + kOutParts - 1) / kOutParts;
            auto outputs = [&](std::size_t p) {
                double largest = 0.0;
                for (std::size_t i = p * per; i < std::min(n, (p + 1) * per); ++i) {
                    double v = z[2 * i + part] / Nd;
                    largest = std::max(largest, std::fabs(v));
                    if (folds) {
                        if (i < reach) {
                            const double w = z[2 * (i + n) + part] / Nd;
                            largest = std::max(largest, std::fabs(w));
                            v = v + w;
                        } else if (i + reach >= n) {
                            const double w = z[2 * (N + i - n) + part] / Nd;
                            largest = std::max(largest, std::fabs(w));
                            v = v + w;
                        }
                    }
                    out[i] = v;
                }
                partLargest[p] = largest;
            };
            if (helpers && N >= (std::size_t{1} << 20))
                helpers->spread(kOutParts, outputs);
            else
                for (std::size_t p = 0; p < kOutParts; ++p) outputs(p);
            const double largest = *std::max_element(partLargest, partLargest + kOutParts);
            // A folded output adds two transform outputs (i < reach and i + reach >= n never
            // hold together, as 2 reach <= n), each within fftBound of its exact value,
            // with one rounding of at most u (2 largest) (1 + u).
            const double foldBound = folds ? 2.0 * fftBound + (1.0 + kU) * kU * 2.0 * largest : fftBound;
            bounds.transform[c0 + part] = foldBound;
            double* blockBounds = bounds.values.data() + std::size_t{c0 + part} * bounds.blocks;
            for (std::size_t b = 0; b < bounds.blocks; ++b) blockBounds[b] = Up(foldBound + blockBounds[b], 8.0);
        }
    }
}

}  // namespace varnel
