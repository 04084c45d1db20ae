// The transforms against a plain DFT written out here: sign convention, scale and the
// packed layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "dsp/Fft.h"
#include "dsp/SignalOps.h"

namespace {

using signalfx::RandomValues;

using Complex = std::complex<double>;
constexpr double kTwoPi = 6.283185307179586;

// The defining sum, unscaled: element j is the sum of x[k] * exp(sign * 2 pi i * j * k / n). A
// sign of 1 therefore means a positive exponent. The cost is quadratic, which is why the lengths
// in these tests stay small.
std::vector<Complex> PlainDft(const std::vector<Complex>& x, int sign) {
    const std::size_t n = x.size();
    std::vector<Complex> out(n);
    for (std::size_t j = 0; j < n; ++j) {
        Complex sum = 0;
        // Reducing j * k modulo n leaves the angle within one turn, so the sine and cosine don't
        // lose digits to large arguments.
        for (std::size_t k = 0; k < n; ++k)
            sum += x[k] * std::polar(1.0, sign * kTwoPi * static_cast<double>((j * k) % n) / static_cast<double>(n));
        out[j] = sum;
    }
    return out;
}

// Pairs up doubles 2k and 2k + 1 as the real and imaginary part of element k.
std::vector<Complex> Interleaved(const std::vector<double>& data) {
    std::vector<Complex> out(data.size() / 2);
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = {data[2 * k], data[2 * k + 1]};
    return out;
}

// The fatal size check leaves only this helper, but it does so before the loop could index past a
// shorter vector.
void ExpectNear(const std::vector<Complex>& got, const std::vector<Complex>& want, double tolerance) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_NEAR(got[k].real(), want[k].real(), tolerance) << "element " << k;
        EXPECT_NEAR(got[k].imag(), want[k].imag(), tolerance) << "element " << k;
    }
}

TEST(ComplexFFT, MatchesPlainDftForBothSigns) {
    for (std::uint32_t n : {1u, 2u, 4u, 8u, 32u, 256u}) {
        for (int sign : {1, -1}) {
            SCOPED_TRACE(::testing::Message() << "N " << n << " sign " << sign);
            std::vector<double> data = RandomValues(2 * n, n);
            // The expected values must be taken first, because ComplexFFT overwrites its input.
            const std::vector<Complex> want = PlainDft(Interleaved(data), sign);
            varnel::ComplexFFT(data.data(), n, sign);
            ExpectNear(Interleaved(data), want, 1e-10 * n);
        }
    }
}

TEST(ComplexFFT, Impulses) {
    std::vector<double> atZero(16, 0.0);
    atZero[0] = 1.0;
    varnel::ComplexFFT(atZero.data(), 8, 1);
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(atZero[2 * k], 1.0);
        EXPECT_EQ(atZero[2 * k + 1], 0.0);
    }

    std::vector<double> atOne(16, 0.0);
    // Index 2 is the real part of element 1. Its transform is exp(2 pi i j / 8), so j = 2 gives 0
    // + 1i; the opposite sign convention would give -1i and fail on the sine.
    atOne[2] = 1.0;
    varnel::ComplexFFT(atOne.data(), 8, 1);
    for (std::size_t j = 0; j < 8; ++j) {
        EXPECT_NEAR(atOne[2 * j], std::cos(kTwoPi * static_cast<double>(j) / 8), 1e-13) << j;
        EXPECT_NEAR(atOne[2 * j + 1], std::sin(kTwoPi * static_cast<double>(j) / 8), 1e-13) << j;
    }
}

TEST(RealFFT, ForwardGivesThePackedSpectrum) {
    for (std::uint32_t n : {2u, 4u, 8u, 64u, 512u}) {
        SCOPED_TRACE(n);
        std::vector<double> data = RandomValues(n, 7 + n);
        std::vector<Complex> asComplex(data.begin(), data.end());
        const std::vector<Complex> want = PlainDft(asComplex, 1);
        varnel::RealFFT(data.data(), n, 1);
        const double tolerance = 1e-10 * n;
        EXPECT_NEAR(data[0], want[0].real(), tolerance);
        // For real input, bins 0 and n / 2 have no imaginary part, so the real part of bin n / 2
        // takes the slot where bin 0's imaginary part would be. With n = 8 the layout is bin 0,
        // bin 4, then bins 1 to 3 as pairs; with n = 2 the loop below has nothing to do.
        EXPECT_NEAR(data[1], want[n / 2].real(), tolerance);
        for (std::size_t k = 1; k < n / 2; ++k) {
            EXPECT_NEAR(data[2 * k], want[k].real(), tolerance) << k;
            EXPECT_NEAR(data[2 * k + 1], want[k].imag(), tolerance) << k;
        }
    }
}

TEST(RealFFT, RoundTripScalesByHalfTheLength) {
    for (std::uint32_t n : {2u, 4u, 16u, 1024u}) {
        SCOPED_TRACE(n);
        const std::vector<double> input = RandomValues(n, 99 + n);
        std::vector<double> data = input;
        varnel::RealFFT(data.data(), n, 1);
        varnel::RealFFT(data.data(), n, -1);
        // Neither direction divides, so a round trip multiplies by n / 2: by 1 for n = 2 and by
        // 512 for n = 1024.
        for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(data[i], input[i] * (n / 2), 1e-10 * n) << i;
    }
}

TEST(RealFFT, SingleValueIsLeftAlone) {
    // Only data[0] exists: the transform must not touch anything past it.
    std::vector<double> data = {3.5, 42.0};
    varnel::RealFFT(data.data(), 1, 1);
    varnel::RealFFT(data.data(), 1, -1);
    EXPECT_EQ(data[0], 3.5);
    EXPECT_EQ(data[1], 42.0);
}

TEST(TwoRealFFT, GivesTheSpectraOfBothInputs) {
    for (std::uint32_t n : {1u, 2u, 4u, 16u, 128u}) {
        SCOPED_TRACE(n);
        const std::vector<double> first = RandomValues(n, 3 * n);
        const std::vector<double> second = RandomValues(n, 5 * n + 1);
        // The filler shows up in the comparison if any of the 2n doubles is left unwritten; unlike
        // RealFFT's packed form, each spectrum holds all n bins.
        std::vector<double> spectrum1(2 * n, -7.0), spectrum2(2 * n, -7.0);
        varnel::TwoRealFFT(first.data(), second.data(), spectrum1.data(), spectrum2.data(), n);
        const double tolerance = 1e-10 * n;
        ExpectNear(Interleaved(spectrum1), PlainDft({first.begin(), first.end()}, 1), tolerance);
        ExpectNear(Interleaved(spectrum2), PlainDft({second.begin(), second.end()}, 1), tolerance);
        // Bin 0 of a real input is a plain sum, so its imaginary part has to be exactly zero, not
        // merely close.
        EXPECT_EQ(spectrum1[1], 0.0);
        EXPECT_EQ(spectrum2[1], 0.0);
    }
}

}  // namespace
