// LogSpectrum: zero padding to a power of two, the transform it takes the log of, and
// the short inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "dsp/Fft.h"

namespace {

// Direct sum over the samples as a reference for the fast transform. The zeros that pad x to N add
// nothing, so the inner loop stops at x.size(); N only sets the angle step. Of the N bins only the
// first x.size() are kept.
std::vector<double> PlainLogSpectrum(const std::vector<double>& x, std::size_t N) {
    std::vector<double> out(x.size());
    for (std::size_t k = 0; k < x.size(); ++k) {
        std::complex<double> sum = 0;
        for (std::size_t m = 0; m < x.size(); ++m)
            sum += x[m] * std::polar(1.0, -6.283185307179586 * static_cast<double>((m * k) % N) / static_cast<double>(N));
        out[k] = std::log10(std::abs(sum) + 1e-10);
    }
    return out;
}

TEST(LogSpectrum, WorksOnTheNextPowerOfTwoAndKeepsTheLength) {
    struct Case {
        std::vector<double> values;
        // Smallest power of two that holds the values: 5 gives 8 and 12 gives 16, while 2 and 8
        // stay as they are.
        std::size_t N;
    };
    const Case cases[] = {
        {{1.0, -2.0, 0.5, 3.0, -1.0}, 8},
        {{0.25, 1.0}, 2},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 16},
        {{3, 1, 4, 1, 5, 9, 2, 6}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.size());
        std::vector<double> data = c.values;
        varnel::LogSpectrum(data);
        ASSERT_EQ(data.size(), c.values.size());
        const std::vector<double> want = PlainLogSpectrum(c.values, c.N);
        for (std::size_t k = 0; k < data.size(); ++k) EXPECT_NEAR(data[k], want[k], 1e-9) << k;
    }
}

// Every bin of silence is 0, so only the 1e-10 inside the logarithm is left, and log10(1e-10) is
// -10.
TEST(LogSpectrum, SilenceGivesMinusTen) {
    std::vector<double> data(5, 0.0);
    varnel::LogSpectrum(data);
    ASSERT_EQ(data.size(), 5u);
    for (double v : data) EXPECT_EQ(v, -10.0);
}

TEST(LogSpectrum, ShortInputs) {
    // A negative value shows that the magnitude is taken before the logarithm.
    std::vector<double> one = {-100.0};
    varnel::LogSpectrum(one);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], std::log10(100.0 + 1e-10));  // the 1-point transform is the value itself

    std::vector<double> none;
    varnel::LogSpectrum(none);
    EXPECT_TRUE(none.empty());
}

}  // namespace
