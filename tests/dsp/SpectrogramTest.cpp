// The spectrogram engine: which frames fit, the windows, the sample values of 8- and
// 16-bit signals, and the power of frames whose transform is known in closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "dsp/Spectrogram.h"
#include "support/SignalFixtures.h"

using namespace varnel;

TEST(Spectrogram, FramesThatFitWhole) {
    struct Case {
        std::uint64_t samples;
        std::uint32_t length, hop;
        std::uint64_t frames;
    } const cases[] = {
        {0, 16, 4, 0}, {15, 16, 4, 0}, {16, 16, 4, 1}, {19, 16, 4, 1}, {20, 16, 4, 2},
        {1024, 1024, 256, 1}, {44100, 1024, 256, 169}, {100, 16, 100, 1}, {116, 16, 100, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameCount(c.samples, {c.length, c.hop, SpectrogramWindow::Hann}), c.frames)
            << c.samples << " " << c.length << " " << c.hop;
}

TEST(Spectrogram, ParametersOutsideTheirRangeAreNamed) {
    EXPECT_EQ(SpectrogramParameterProblem({}), "");
    EXPECT_EQ(SpectrogramParameterProblem({65536, 1, SpectrogramWindow::Rect}), "");
    for (std::uint32_t length : {0u, 8u, 100u, 131072u})
        EXPECT_NE(SpectrogramParameterProblem({length, 4, SpectrogramWindow::Hann}), "") << length;
    EXPECT_NE(SpectrogramParameterProblem({1024, 0, SpectrogramWindow::Hann}), "");
    for (auto w : {SpectrogramWindow::Hann, SpectrogramWindow::Hamming, SpectrogramWindow::Rect})
        EXPECT_EQ(WindowOfName(WindowName(w)), w);
    EXPECT_FALSE(WindowOfName("blackman"));
}

TEST(Spectrogram, WindowsArePeriodic) {
    const auto hann = WindowValues(16, SpectrogramWindow::Hann);
    const auto hamming = WindowValues(16, SpectrogramWindow::Hamming);
    EXPECT_EQ(hann[0], 0.0);
    EXPECT_DOUBLE_EQ(hann[8], 1.0);
    EXPECT_DOUBLE_EQ(hann[4], 0.5);   // periodic: w(N/4) = 0.5, not the symmetric window's value
    EXPECT_DOUBLE_EQ(hamming[0], 0.08);
    EXPECT_DOUBLE_EQ(hamming[8], 1.0);
    for (double w : WindowValues(16, SpectrogramWindow::Rect)) EXPECT_EQ(w, 1.0);
}

// A constant frame under the rect window puts (N v)^2 into bin 0 and nothing elsewhere;
// a cosine of bin m under hann gives (N/4)^2 A^2 at m and (N/8)^2 A^2 at m +- 1.
TEST(Spectrogram, PowersOfKnownFrames) {
    CVarnel record;
    std::vector<std::uint8_t> bytes(64, 128 + 5);  // 8-bit: the value is byte - 128
    testfx::LoadSignal(record, testfx::PcmHeader(1, 8, 64), bytes);
    const auto values = PcmValuesOf(record);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->at(3, 0), 5.0);
    Spectrogram rect(*values, {32, 32, SpectrogramWindow::Rect});
    ASSERT_EQ(rect.frames(), 2u);
    std::vector<double> power(rect.bins()), work(32);
    rect.frame(0, 1, power.data(), work.data());
    EXPECT_DOUBLE_EQ(power[0], 160.0 * 160.0);
    for (std::uint32_t k = 1; k < rect.bins(); ++k) EXPECT_NEAR(power[k], 0.0, 1e-18) << k;

    const std::uint32_t n = 256, m = 10;
    std::vector<std::int16_t> samples(2 * n);  // stereo: channel 1 the cosine, channel 0 silent
    for (std::uint32_t j = 0; j < n; ++j)
        samples[2 * j + 1] = static_cast<std::int16_t>(std::lround(8192 * std::cos(2 * std::numbers::pi * m * j / n)));
    CVarnel stereo;
    testfx::LoadSignal(stereo, testfx::PcmHeader(2, 16, 4 * n), samples);
    Spectrogram hann(*PcmValuesOf(stereo), {n, n, SpectrogramWindow::Hann});
    power.assign(hann.bins(), 0);
    work.assign(n, 0);
    hann.frame(1, 0, power.data(), work.data());
    const double a = 8192 * n / 4.0;
    EXPECT_NEAR(power[m], a * a, a * a * 1e-4);
    EXPECT_NEAR(power[m + 1], a * a / 4, a * a * 1e-4);
    EXPECT_NEAR(power[m - 1], a * a / 4, a * a * 1e-4);
    EXPECT_LT(power[m + 5], a * a * 1e-4);
    hann.frame(0, 0, power.data(), work.data());
    for (double p : power) EXPECT_EQ(p, 0.0);
    EXPECT_DOUBLE_EQ(hann.frequencyOf(1), 11025.0 / n);
}

TEST(Spectrogram, OnlySignalsOfEightOrSixteenBitsHaveValues) {
    CVarnel empty;
    EXPECT_FALSE(PcmValuesOf(empty));
    CVarnel cut;  // the header claims more samples than the buffer holds
    testfx::LoadSignal(cut, testfx::PcmHeader(1, 16, 200), std::vector<std::int16_t>(50));
    EXPECT_FALSE(PcmValuesOf(cut));
}
