// The preview of a level: close to the level's exact doubles at every position, at any
// level, on each channel; made first only where the exact smoothing is long.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "analysis/LevelPreview.h"
#include "analysis/LevelStretch.h"
#include "support/SignalFixtures.h"

using namespace varnel;

// Two sines of different speed plus noise give the smoothing something to remove at every tested
// level. The peak is at most 6000 + 3000 + 1000 + 700 = 10700, so the cast to 16 bits cannot
// overflow.
TEST(LevelPreview, FollowsTheExactLevelWithinAFewPercentOfFullScale) {
    struct Case {
        std::uint16_t channels;
        std::uint32_t frames;
        double level;
        double within;  // of full scale
    };
    for (const Case& c : {Case{1, 65536, 0.3, 0.03}, Case{1, 65536, 0.6, 0.02}, Case{2, 32768, 0.5, 0.02},
                          Case{1, 65536, 0.95, 0.02}}) {
        std::vector<std::int16_t> samples(std::size_t{c.frames} * c.channels);
        std::uint32_t state = 11;
        for (std::size_t i = 0; i < c.frames; ++i)
            for (std::size_t ch = 0; ch < c.channels; ++ch) {
                // The generator advances once per sample and channel, so the channels get
                // different noise, and its fixed start makes the signal the same on each run.
                state = state * 1103515245u + 12345u;
                const double t = static_cast<double>(i);
                samples[i * c.channels + ch] =
                    static_cast<std::int16_t>(6000 * std::sin(t * (ch ? 0.0007 : 0.0003)) + 3000 * std::sin(t * 0.01) +
                                              static_cast<double>((state >> 16) % 2001) - 1000.0 + (ch ? 700 : 0));
            }
        CVarnel record;
        testfx::LoadSignal(record, testfx::PcmHeader(c.channels, 16, static_cast<std::uint32_t>(samples.size() * 2)),
                           samples);
        record.settings.ditherSeed = 1;
        // The reference holds one channel after the other, at ch x frames + k, whereas the samples
        // above are interleaved.
        const SmoothedStretch exact = SmoothLevelValues(record, c.level);
        const LevelPreview preview(record, c.level);
        ASSERT_FALSE(preview.empty());
        double worst = 0;
        for (std::uint32_t ch = 0; ch < c.channels; ++ch)
            for (std::uint32_t k = 0; k < c.frames; ++k)
                worst =
                    std::max(worst, std::fabs(preview.at(ch, k) - exact.values()[std::uint64_t{ch} * c.frames + k]));
        // The doubles are measured against a full scale of 2^31, so 0.02 allows a deviation of
        // about 43 million, or 655 steps of a 16-bit sample.
        EXPECT_LE(worst, c.within * 2147483648.0) << c.channels << " channels, level " << c.level;
    }
}

TEST(LevelPreview, IsMadeFirstOnlyWhereTheExactSmoothingIsLong) {
    CVarnel shortTone, longTone;
    testfx::LoadSignal(shortTone, testfx::PcmHeader(1, 16, 2 * 4096), std::vector<std::int16_t>(4096, 5));
    testfx::LoadSignal(longTone, testfx::PcmHeader(1, 16, 2 << 20), std::vector<std::int16_t>(1 << 20, 5));
    // Both ends and the middle of the level range give the same answer, so for these two signals
    // the length decides: 4096 samples do not pay, 2^20 do.
    for (double level : {0.0, 0.5, 1.0}) {
        EXPECT_FALSE(LevelPreview::Pays(shortTone, level)) << level;
        EXPECT_TRUE(LevelPreview::Pays(longTone, level)) << level;
    }
    // A record without a signal must give an empty preview rather than a failure.
    CVarnel empty;
    EXPECT_TRUE(LevelPreview(empty, 0.5).empty());
}
