// convlv against a plain circular convolution, its messages and its failure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "dsp/Fft.h"
#include "dsp/SignalOps.h"
#include "platform/Failure.h"
#include "platform/HeapBlock.h"
#include "platform/Services.h"
#include "platform/headless/ConsoleMessages.h"

namespace {

using signalfx::RandomValues;

// Works straight from the definition: output i sums signal[(i - k) mod n] * response[k]. Adding n
// before subtracting k keeps the unsigned index from wrapping below zero: with n = 8, i = 0 and k
// = 1 it reads signal[7]. The response needs at least as many values as the signal.
std::vector<double> PlainCircular(const std::vector<double>& signal, const std::vector<double>& response) {
    const std::size_t n = signal.size();
    std::vector<double> out(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < n; ++k) out[i] += signal[(i + n - k) % n] * response[k];
    return out;
}

// Hands convlv a result buffer of 2n doubles and keeps only the first n as the answer. An isign of
// 1 convolves and -1 divides the response out again; both inputs are passed with the signal's
// length.
std::vector<double> Convolve(const std::vector<double>& signal, const std::vector<double>& response, int isign) {
    const auto n = static_cast<std::uint32_t>(signal.size());
    std::vector<double> result(2 * n, 0.0);
    varnel::convlv(signal.data(), n, response.data(), n, isign, result.data());
    result.resize(n);
    return result;
}

TEST(Convlv, MatchesPlainCircularConvolution) {
    for (std::uint32_t n : {1u, 2u, 8u, 64u, 256u}) {
        SCOPED_TRACE(n);
        const std::vector<double> signal = RandomValues(n, n);
        // A seed other than the signal's keeps the two inputs from being the same sequence.
        const std::vector<double> response = RandomValues(n, n + 1000);
        const std::vector<double> want = PlainCircular(signal, response);
        const std::vector<double> got = Convolve(signal, response, 1);
        // The tolerance grows with the length, as rounding error does: 1e-10 for one value,
        // 2.56e-8 for 256.
        for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(got[i], want[i], 1e-10 * n) << i;
    }
}

TEST(Convlv, IdentityAndShiftResponses) {
    const std::vector<double> signal = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<double> identity(8, 0.0), shift(8, 0.0);
    identity[0] = 1.0;
    shift[1] = 1.0;
    const std::vector<double> same = Convolve(signal, identity, 1);
    const std::vector<double> shifted = Convolve(signal, shift, 1);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(same[i], signal[i], 1e-12) << i;
        // A one at index 1 delays the signal by one place, and the wrap brings the last value to
        // the front: shifted[0] is signal[7], which is 8.
        EXPECT_NEAR(shifted[i], signal[(i + 7) % 8], 1e-12) << i;
    }
}

TEST(Convlv, DeconvolutionUndoesConvolution) {
    const std::vector<double> signal = RandomValues(32, 1);
    std::vector<double> response(32, 0.0);
    response[0] = 1.0;
    response[1] = 0.25;
    // Index 31 is position -1 on the circle, so the response is symmetric and its spectrum is 1 +
    // 0.5 cos(2 pi k / 32). That stays between 0.5 and 1.5, so the division in the second call
    // meets no bin near zero.
    response[31] = 0.25;
    const std::vector<double> back = Convolve(Convolve(signal, response, 1), response, -1);
    for (std::size_t i = 0; i < 32; ++i) EXPECT_NEAR(back[i], signal[i], 1e-12) << i;
}

TEST(Convlv, MessagesDoNotStopTheComputation) {
    varnel::ConsoleMessages console(nullptr);
    varnel::ScopedMessageSink sink(&console);
    const std::vector<double> signal = {1, 2, 3, 4};

    // With both inputs silent, |R_k| is exactly 0 in every one of the 3 bins.
    const std::vector<double> zeros(4, 0.0);
    const std::vector<double> inf = Convolve(zeros, zeros, -1);
    EXPECT_EQ(console.shown(), std::vector<std::string>(3, "Deconvolving at response zero in convlv"));
    EXPECT_FALSE(std::isfinite(inf[0]));

    // Without this the messages of the first part would be counted in the next comparison.
    console.clear();
    // Only the messages matter here, so the result is dropped. Four values have 4 / 2 + 1 = 3
    // bins, hence three messages.
    Convolve(signal, {1, 0, 0, 0}, 0);
    EXPECT_EQ(console.shown(), std::vector<std::string>(3, "No meaning for  isign in convlv"));
}

TEST(Convlv, WorkArrayFailureThrowsItsText) {
    const std::vector<double> signal = {1, 2, 3, 4};
    std::vector<double> result(8, 0.0);
    // Set only after both vectors exist, right before the call whose work array is to fail.
    varnel::HeapBlock::failAfter(0);
    try {
        varnel::convlv(signal.data(), 4, signal.data(), 4, 1, result.data());
        FAIL() << "the allocation was meant to fail";
    } catch (const varnel::Failure& failure) {
        EXPECT_STREQ(failure.what(), "Bad FFT Allocation");
    }
    // The handler has swallowed the failure, so control arrives here and the injected failure is
    // switched off before the test ends.
    varnel::HeapBlock::failAfter(-1);
}

}  // namespace
