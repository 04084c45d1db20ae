// The fast transforms against the straightforward loops (FftReference.h): the same
// bytes for every length, both directions, values of both signs and many magnitudes,
// signed zeros among them (a reordered or fused operation would show in their signs
// or last bits).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "dsp/Fft.h"
#include "dsp/FftKernels.h"
#include "dsp/FftReference.h"

namespace {

std::vector<double> MixedValues(std::size_t count, unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> exponent(-3.0, 3.0);
    std::vector<double> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = unit(engine) * std::pow(10.0, exponent(engine));
        if (i % 17 == 5) out[i] = (i % 2) ? -0.0 : 0.0;
    }
    return out;
}

bool SameBytes(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Lengths 2^1 ... 2^17 all, then a few long ones: past the tiles' span (2^20) the last
// stages make their twiddles as they go.
std::vector<unsigned> Powers() {
    std::vector<unsigned> out;
    for (unsigned b = 1; b <= 17; ++b) out.push_back(b);
    for (unsigned b : {19u, 20u, 21u}) out.push_back(b);
    return out;
}

TEST(FftExact, ComplexFFTMatchesTheStraightforwardLoopWithEveryButterflySet) {
    std::vector<const varnel::fft::Butterflies*> sets{&varnel::fft::PlainButterflies()};
    if (varnel::fft::AvxButterflies() && __builtin_cpu_supports("avx")) sets.push_back(varnel::fft::AvxButterflies());
    for (unsigned bits : Powers()) {
        const std::uint32_t n = std::uint32_t{1} << bits;
        // A sign other than +-1 has no kept tables: every stage makes its own twiddles.
        for (int sign : {1, -1, 2}) {
            if (sign == 2 && bits > 12) continue;
            const std::vector<double> input = MixedValues(2 * std::size_t{n}, bits * 7 + (sign + 2));
            std::vector<double> want = input;
            varnel::ComplexFFTReference(want.data(), n, sign);
            for (const auto* set : sets) {
                std::vector<double> got = input;
                varnel::fft::ComplexFFTWith(*set, got.data(), n, sign);
                EXPECT_TRUE(SameBytes(got, want))
                    << "N 2^" << bits << " sign " << sign << (set == sets[0] ? " plain" : " avx");
            }
        }
    }
}

TEST(FftExact, RealFFTMatchesTheStraightforwardLoopBothWays) {
    std::vector<unsigned> powers = Powers();
    powers.push_back(22);
    for (unsigned bits : powers) {
        const std::uint32_t n = std::uint32_t{1} << bits;
        for (int sign : {1, -1}) {
            const std::vector<double> input = MixedValues(n, bits * 11 + (sign + 2));
            std::vector<double> want = input, got = input;
            varnel::RealFFTReference(want.data(), n, sign);
            varnel::RealFFT(got.data(), n, sign);
            EXPECT_TRUE(SameBytes(got, want)) << "n 2^" << bits << " sign " << sign;
        }
    }
}

TEST(FftExact, LogSpectrumMatchesTheStraightforwardLoop) {
    for (std::size_t n : {1u, 2u, 3u, 5u, 64u, 1000u, 4096u, 4097u, 70000u, 1u << 20, (1u << 21) + 3}) {
        const std::vector<double> input = MixedValues(n, static_cast<unsigned>(n));
        std::vector<double> want = input, got = input;
        varnel::LogSpectrumReference(want);
        varnel::LogSpectrum(got);
        EXPECT_TRUE(SameBytes(got, want)) << "n " << n;
    }
}

}  // namespace
