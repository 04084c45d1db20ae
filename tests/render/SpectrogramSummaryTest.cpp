// The spectrogram summary: each block's largest power per bin is the largest of its
// frames' (as floats), a column spanning blocks is drawn from them, a short column from
// its own frame, and a build that is cancelled gives nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "dsp/Spectrogram.h"
#include "render/DrawSpectrogram.h"
#include "render/SpectrogramSummary.h"
#include "support/SignalFixtures.h"

using namespace varnel;

namespace {

// Noise with a click every 5000 samples, which a column's one frame mostly misses.
void Clicks(CVarnel& record) {
    std::vector<std::int16_t> samples(200'000);
    std::uint32_t state = 7;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        samples[i] = static_cast<std::int16_t>(static_cast<int>(state >> 24) - 128 + (i % 5000 == 17 ? 20000 : 0));
    }
    testfx::LoadSignal(record, testfx::PcmHeader(1, 16, static_cast<std::uint32_t>(samples.size() * 2)), samples);
}

}  // namespace

TEST(SpectrogramSummary, BlocksHoldTheLargestPowerOfTheirFrames) {
    CVarnel record;
    Clicks(record);
    const Spectrogram s(*PcmValuesOf(record), {256, 64, SpectrogramWindow::Hann});
    const auto summary = SpectrogramSummary::Build(s, 3);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->blocks(), (s.frames() + 63) / 64);
    std::vector<double> envelope(s.bins()), power(s.bins()), work(256), expected(s.bins(), 0.0);
    for (std::uint64_t f = 64; f < 128; ++f) {
        s.frame(0, f, power.data(), work.data());
        for (std::uint32_t k = 0; k < s.bins(); ++k)
            expected[k] = std::max(expected[k], static_cast<double>(static_cast<float>(power[k])));
    }
    summary->envelope(0, 70, 100, envelope.data());  // inside block 1 only
    EXPECT_EQ(envelope, expected);

    // Zoomed out, a column shows the loudest frame under it: the clicks come through.
    CachedSpectrogramFrames frames(s);
    const Span all{0, s.source().frames};
    std::vector<double> buffer;
    double withSummary = 0, decimated = 0;
    for (int k = 0; k < 40; ++k) {
        const double* p = ColumnPower(s, frames, &*summary, 0, all, k, 40, buffer);
        const double* q = ColumnPower(s, frames, nullptr, 0, all, k, 40, buffer);
        ASSERT_TRUE(p && q);
        withSummary += p[s.bins() / 2];
        decimated += frames.power(0, FrameOfColumn(s, all, k, 40))[s.bins() / 2];
    }
    EXPECT_GT(withSummary, 10 * decimated);
    // Zoomed in to fewer frames than a block per column: the column's own frame.
    const Span narrow{50'000, 51'000};
    const double* p = ColumnPower(s, frames, &*summary, 0, narrow, 3, 100, buffer);
    EXPECT_EQ(p, frames.power(0, FrameOfColumn(s, narrow, 3, 100)));

    std::atomic<bool> cancel{true};
    EXPECT_FALSE(SpectrogramSummary::Build(s, 2, &cancel));
}
