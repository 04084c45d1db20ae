// Exact circular correlation by a number-theoretic transform.
//
// Cyclic structure (a = L, b = R). With a'_m = a_(-m mod N), the correlation sum over
// j of a_j b_(j + i) is the cyclic convolution sum over m of a'_m y_(i - m). When n is
// a power of two the transform of size n computes it directly with y = b. Otherwise a
// is zero-padded and the lags i0 <= i < i0 + H take y_m = b_((i0 + m) mod n) for
// m < n + H - 1 (zero beyond) in a transform of size N >= n + H - 1: for i - i0 < H
// and j < n the index j + i - i0 stays below n + H - 1, so the transform's own
// wrap-around never occurs and the window of b supplies the wrap at n. Either all n
// lags at once (N >= 2n - 1), or, where that halves N, the lags in two halves
// (N >= n + ceil(n / 2) - 1), each against its own window of b: five transforms of
// half the size instead of three, less work and half the memory.
//
// Exactness. The convolution is taken modulo p = 2^64 - 2^32 + 1 (forward transforms
// of both sequences, their product value by value, one inverse transform, a
// multiplication by 1/N), with no rounding anywhere. Each true value has
// |c_i| <= n 2^15 2^15 < 2^32 2^30 = 2^62 < p / 2 (16-bit samples, n < 2^32), so the
// residue in (-p/2, p/2) is c_i itself.
#include "dsp/ExactCorrelation.h"

#include <bit>
#include <functional>

#include "dsp/ChannelCorrelation.h"
#include "dsp/GaussConvolution.h"
#include "dsp/HugePages.h"
#include "dsp/NumberTheoreticTransform.h"
#include "dsp/PrimeField.h"
#include "platform/TypedArray.h"

namespace varnel {

namespace {

constexpr const char* kAllocationFailed = "Bad correlation memory Allocation";

// [0, total) cut into pieces for the helper threads, if any.
void InPieces(std::uint64_t total, const std::function<void(std::uint64_t, std::uint64_t)>& range) {
    constexpr std::size_t kPieces = 64;
    auto part = [&](std::size_t p) { range(total * p / kPieces, total * (p + 1) / kPieces); };
    ConvolutionHelpers* helpers = CurrentConvolutionHelpers();
    if (helpers)
        helpers->spread(kPieces, part);
    else
        for (std::size_t p = 0; p < kPieces; ++p) part(p);
}

// Whether the lags in two halves fit a transform of size `half`.
bool HalvesFit(std::uint32_t n, std::uint64_t half) { return std::uint64_t{n} + (n + 1) / 2 - 1 <= half; }

}  // namespace

std::uint64_t CorrelationTransformSize(std::uint32_t n) {
    if (n <= 1 || std::has_single_bit(n)) return n;
    const std::uint64_t whole = std::bit_ceil(2 * std::uint64_t{n});  // >= 2n - 1
    return HalvesFit(n, whole / 2) ? whole / 2 : whole;
}

void ExactChannelCorrelation(const std::uint8_t* payload, std::uint16_t bits, std::uint32_t n, std::int64_t* out) {
    if (n == 0) return;
    const std::uint64_t N = CorrelationTransformSize(n);
    const unsigned parts = N != n && N < 2 * std::uint64_t{n} ? 2 : 1;
    NumberTheoreticTransform transform(N, kAllocationFailed);
    TypedArray<std::uint64_t> x(N, kAllocationFailed), y(N, kAllocationFailed);
    AdviseHugePages(x.data(), N * sizeof(std::uint64_t));
    AdviseHugePages(y.data(), N * sizeof(std::uint64_t));

    std::uint64_t* const xs = x.data();
    std::uint64_t* const ys = y.data();
    InPieces(N, [&](std::uint64_t from, std::uint64_t to) {
        for (std::uint64_t m = from; m < to; ++m) {
            const std::uint64_t j = (N - m) & (N - 1);
            xs[m] = j < n ? field::FromInteger(StereoSample(payload, bits, 2 * j)) : 0;
        }
    });
    transform.forward(xs);
    const std::uint64_t scale = field::Pow(N % field::kPrime, field::kPrime - 2);  // 1/N
    for (unsigned part = 0; part < parts; ++part) {
        const std::uint64_t i0 = std::uint64_t{n} * part / parts, lags = std::uint64_t{n} * (part + 1) / parts - i0;
        const std::uint64_t window = N == n ? n : n + lags - 1;  // <= N
        InPieces(N, [&](std::uint64_t from, std::uint64_t to) {
            for (std::uint64_t m = from; m < to; ++m) {
                const std::uint64_t j = i0 + m < n ? i0 + m : i0 + m - n;  // i0 + m < 2n
                ys[m] = m < window ? field::FromInteger(StereoSample(payload, bits, 2 * j + 1)) : 0;
            }
        });
        transform.forward(ys);
        InPieces(N, [&](std::uint64_t from, std::uint64_t to) {
            for (std::uint64_t k = from; k < to; ++k) ys[k] = field::Mul(xs[k], ys[k]);
        });
        transform.inverse(ys);
        InPieces(lags, [&](std::uint64_t from, std::uint64_t to) {
            for (std::uint64_t i = from; i < to; ++i) out[i0 + i] = field::ToInteger(field::Mul(ys[i], scale));
        });
    }
}

}  // namespace varnel
