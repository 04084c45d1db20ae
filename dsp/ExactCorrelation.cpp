// Exact circular correlation by a number-theoretic transform.
//
// Cyclic structure. With a'_m = a_(-m mod N), the correlation sum over j of
// a_j b_(j + i) is the cyclic convolution sum over m of a'_m b_(i - m). When n is a
// power of two the transform of size n computes it directly. Otherwise a is
// zero-padded and b is repeated twice (2n values) in a transform of size N >= 2n: for
// lags i < n and j < n the index j + i stays below 2n - 1 < N, so the transform's own
// wrap-around never occurs and b's repetition supplies the wrap at n.
//
// Exactness. The convolution is taken modulo p = 2^64 - 2^32 + 1 (forward transforms
// of both sequences, their product value by value, one inverse transform, a
// multiplication by 1/N), with no rounding anywhere. Each true value has
// |c_i| <= n 2^15 2^15 < 2^32 2^30 = 2^62 < p / 2 (16-bit samples, n < 2^32), so the residue in (-p/2, p/2) is c_i
// itself.
#include "dsp/ExactCorrelation.h"

#include <bit>
#include <functional>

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

}  // namespace

std::uint64_t CorrelationTransformSize(std::uint32_t n) {
    if (n <= 1 || std::has_single_bit(n)) return n;
    return std::bit_ceil(2 * std::uint64_t{n});
}

void ExactCircularCorrelation(const std::int16_t* a, const std::int16_t* b, std::uint32_t n, std::int64_t* out) {
    if (n == 0) return;
    const std::uint64_t N = CorrelationTransformSize(n);
    const std::uint64_t nb = N != n ? 2 * std::uint64_t{n} : n;  // values of b, repeated when padded
    NumberTheoreticTransform transform(N, kAllocationFailed);
    TypedArray<std::uint64_t> x(N, kAllocationFailed), y(N, kAllocationFailed);
    AdviseHugePages(x.data(), N * sizeof(std::uint64_t));
    AdviseHugePages(y.data(), N * sizeof(std::uint64_t));

    std::uint64_t* const xs = x.data();
    std::uint64_t* const ys = y.data();
    InPieces(N, [&](std::uint64_t from, std::uint64_t to) {
        for (std::uint64_t m = from; m < to; ++m) {
            const std::uint64_t j = (N - m) & (N - 1);
            xs[m] = j < n ? field::FromInteger(a[j]) : 0;
            ys[m] = m < nb ? field::FromInteger(b[m < n ? m : m - n]) : 0;
        }
    });
    transform.forward(xs);
    transform.forward(ys);
    InPieces(N, [&](std::uint64_t from, std::uint64_t to) {
        for (std::uint64_t k = from; k < to; ++k) xs[k] = field::Mul(xs[k], ys[k]);
    });
    transform.inverse(xs);
    const std::uint64_t scale = field::Pow(N % field::kPrime, field::kPrime - 2);  // 1/N
    InPieces(n, [&](std::uint64_t from, std::uint64_t to) {
        for (std::uint64_t i = from; i < to; ++i) out[i] = field::ToInteger(field::Mul(xs[i], scale));
    });
}

}  // namespace varnel
