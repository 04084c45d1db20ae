// Arithmetic modulo p = 2^64 - 2^32 + 1 against 128-bit remainders, the roots of unity,
// and the number-theoretic transform's round trip on every size class.
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "dsp/NumberTheoreticKernels.h"
#include "dsp/NumberTheoreticTransform.h"
#include "dsp/PrimeField.h"

using namespace varnel;
using field::kPrime;

TEST(PrimeField, OperationsAreTheResiduesOfTheIntegerOnes) {
    using field::Wide;
    std::vector<std::uint64_t> values = {0, 1, 2, field::kEpsilon, field::kEpsilon + 1, std::uint64_t{1} << 63,
                                         kPrime / 2, kPrime / 2 + 1, kPrime - 2, kPrime - 1};
    std::mt19937_64 random(5);
    for (int k = 0; k < 200; ++k) values.push_back(random() % kPrime);
    for (std::uint64_t a : values)
        for (std::uint64_t b : values) {
            ASSERT_EQ(field::Mul(a, b), static_cast<std::uint64_t>(Wide{a} * b % kPrime)) << a << " * " << b;
            ASSERT_EQ(field::Add(a, b), static_cast<std::uint64_t>((Wide{a} + b) % kPrime)) << a << " + " << b;
            ASSERT_EQ(field::Sub(a, b), static_cast<std::uint64_t>((Wide{a} + kPrime - b) % kPrime)) << a << " - " << b;
        }
    for (std::int64_t v :
         {std::int64_t{0}, std::int64_t{-1}, std::int64_t{1} << 62, -(std::int64_t{1} << 62), std::int64_t{-32768}})
        EXPECT_EQ(field::ToInteger(field::FromInteger(v)), v);
}

TEST(PrimeField, RootsOfUnityHaveTheirOrder) {
    for (unsigned bits : {1u, 2u, 24u, 32u}) {
        const std::uint64_t g = field::RootOfUnity(bits);
        EXPECT_EQ(field::Pow(g, std::uint64_t{1} << (bits - 1)), kPrime - 1) << bits;
    }
}

// inverse(forward(x)) = N x on sizes that run as one row and as rows and columns,
// with the plain kernels and the AVX2 and AVX-512 ones (where the processor has them),
// which give the same residues.
TEST(NumberTheoreticTransform, InverseUndoesForwardTimesNWithEitherKernels) {
    std::vector<std::pair<const char*, const ntt::Kernels*>> kernels = {{"plain", &ntt::PlainKernels()}};
    if (ntt::Avx2Kernels()) kernels.emplace_back("AVX2", ntt::Avx2Kernels());
    if (ntt::Avx512Kernels()) kernels.emplace_back("AVX-512", ntt::Avx512Kernels());
    std::mt19937_64 random(9);
    for (unsigned bits = 0; bits <= 17; ++bits) {
        const std::uint64_t N = std::uint64_t{1} << bits;
        std::vector<std::uint64_t> x(N);
        for (auto& v : x) v = random() % kPrime;
        std::vector<std::uint64_t> first;
        for (auto [name, k] : kernels) {
            SCOPED_TRACE(::testing::Message() << "N = " << N << ", " << name);
            std::vector<std::uint64_t> y = x;
            NumberTheoreticTransform transform(N, "test", k);
            transform.forward(y.data());
            if (first.empty()) first = y;
            ASSERT_EQ(y, first);
            transform.inverse(y.data());
            for (std::uint64_t j = 0; j < N; ++j) ASSERT_EQ(y[j], field::Mul(x[j], N % kPrime)) << j;
        }
    }
}
