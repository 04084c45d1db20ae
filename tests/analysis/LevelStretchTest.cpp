// A stretch at one level: the stretch's samples picked from the source, Smooth Level's
// doubles of it without a message, the level and the residual as signals, and the
// refusals of a stretch that does not lie in the signal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "analysis/LevelStretch.h"
#include "platform/Failure.h"
#include "support/SignalFixtures.h"

using namespace varnel;

namespace {

void Stereo(CVarnel& record) {
    std::vector<std::int16_t> samples(2 * 3000);
    for (std::size_t i = 0; i < 3000; ++i) {
        const double t = static_cast<double>(i);
        samples[2 * i] = static_cast<std::int16_t>(std::lround(5000 * std::sin(t * 0.05) + 900 * std::sin(t * 1.3)));
        samples[2 * i + 1] = static_cast<std::int16_t>(i % 97);
    }
    testfx::LoadSignal(record, testfx::PcmHeader(2, 16, 12000, 12000), samples);
    record.settings.ditherSeed = 1;
}

std::int16_t Sample(const CVarnel& r, std::size_t frame, std::size_t channel) {
    std::int16_t s;
    std::memcpy(&s, r.pBuffer.data() + kHeaderSize + 2 * (frame * r.wavHeader.channels + channel), 2);
    return s;
}

}  // namespace

// Long enough for the conversion, the mean and the normalisation to run in several
// slices on several threads, on both paths of the smoothing: still Smooth Level's doubles.
TEST(LevelStretch, ALongStretchGivesSmoothLevelsDoublesOnEitherPath) {
    struct Case {
        std::uint16_t channels, bits;
        double level;
        SmoothingPath path;
    };
    for (const Case& c : {Case{2, 16, 0.1, SmoothingPath::Auto}, Case{1, 8, 0.3, SmoothingPath::Auto},
                          Case{2, 16, 0.6, SmoothingPath::Filtered}}) {
        const std::uint32_t frames = 200000;
        std::vector<std::uint8_t> bytes(std::size_t{frames} * c.channels * (c.bits / 8));
        std::uint32_t state = 7;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            state = state * 1103515245u + 12345u;
            bytes[i] = static_cast<std::uint8_t>((state >> 16) % 61 + (i / 5000 % 2) * 40);
        }
        CVarnel record;
        testfx::LoadSignal(
            record, testfx::PcmHeader(c.channels, c.bits, static_cast<std::uint32_t>(bytes.size()), 8000), bytes);
        record.settings.ditherSeed = 3;
        record.settings.threads = 4;
        record.settings.smoothing = c.path;
        const SmoothedStretch shown = SmoothLevelValues(record, c.level);
        std::uint32_t a = 0, b = 0;
        record.SmoothLevel(c.level, &a, &b, 0);
        ASSERT_EQ(shown.count, std::size_t{frames} * c.channels);
        EXPECT_EQ(std::memcmp(shown.values(), DoublesOf(record.pvdData.data()), shown.count * sizeof(double)), 0)
            << c.channels << " channels, " << c.bits << " bits, level " << c.level;
        // The gain (which the residual divides by) is the direct path's on either path.
        record.settings.smoothing = SmoothingPath::Direct;
        EXPECT_EQ(shown.gain, SmoothLevelValues(record, c.level).gain) << c.level;
    }
}

// Asked to stop, the smoothing stops at its next step with nothing left.
TEST(LevelStretch, TheSmoothingStopsWhenAsked) {
    CVarnel source, stretch;
    Stereo(source);
    ASSERT_TRUE(LoadStretch(source, {0, 3000, 1}, stretch));
    int asked = 0;
    try {
        SmoothLevelValues(stretch, 0.3, [&] { return ++asked >= 3; });
        ADD_FAILURE() << "not stopped";
    } catch (const Failure& f) {
        EXPECT_EQ(f.kind(), Failure::Kind::Cancelled);
    }
    EXPECT_EQ(asked, 3);
}

TEST(LevelStretch, TheStretchIsTheSourceSamplesItPicks) {
    CVarnel source, stretch;
    Stereo(source);
    ASSERT_TRUE(LoadStretch(source, {100, 500, 5}, stretch));
    EXPECT_EQ(SamplesPerChannel(stretch.wavHeader), 500u);
    EXPECT_EQ(stretch.wavHeader.sampleRate, 12000u / 5);
    for (std::size_t k : {0u, 1u, 250u, 499u})
        for (std::size_t c : {0u, 1u}) EXPECT_EQ(Sample(stretch, k, c), Sample(source, 100 + 5 * k, c));
    CVarnel untouched;
    EXPECT_FALSE(LoadStretch(source, {100, 600, 5}, untouched));  // 100 + 599 x 5 is past the end
    EXPECT_FALSE(LoadStretch(source, {0, 0, 1}, untouched));
    CVarnel empty;
    EXPECT_FALSE(LoadStretch(empty, {0, 10, 1}, untouched));
    EXPECT_EQ(untouched.pBuffer.size(), 0u);
}

TEST(LevelStretch, TheLevelIsSmoothLevelsAndTheResidualWhatItLeaves) {
    CVarnel source, stretch;
    Stereo(source);
    ASSERT_TRUE(LoadStretch(source, {0, 2048, 1}, stretch));
    for (double level : {0.0, 0.2, 0.45}) {
        const SmoothedStretch shown = SmoothLevelValues(stretch, level);
        std::uint32_t a = 0, b = 0;
        stretch.SmoothLevel(level, &a, &b, 0);
        ASSERT_EQ(shown.count, 2u * 2048);
        EXPECT_EQ(std::memcmp(shown.values(), DoublesOf(stretch.pvdData.data()), shown.count * sizeof(double)), 0)
            << level;
        CVarnel levelSignal, expected;
        LevelSignal(stretch, shown, false, levelSignal);
        ASSERT_TRUE(expected.AdoptResult(stretch.pvdData));
        EXPECT_EQ(std::memcmp(levelSignal.pBuffer.data(), expected.pBuffer.data(), expected.pBuffer.size()), 0);
    }
    // Unsmoothed, the residual is the dither's rounding; the more smoothing, the more of
    // the signal is left in it.
    auto energy = [&](double level) {
        CVarnel residual;
        LevelSignal(stretch, SmoothLevelValues(stretch, level), true, residual);
        double sum = 0, high = 0;
        for (std::size_t k = 0; k < 2048; ++k) {
            const double r = Sample(residual, k, 0);
            sum += r * r;
            high = std::max(high, std::fabs(r));
        }
        return std::pair{sum, high};
    };
    EXPECT_LE(energy(0.0).second, 1);
    const double fine = energy(0.1).first, coarse = energy(0.45).first;
    EXPECT_GT(fine, 2048.0 * 50 * 50);  // some of the fast wiggle of amplitude 900
    EXPECT_GT(coarse, fine);
}
