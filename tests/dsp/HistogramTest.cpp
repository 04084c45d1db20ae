/*
 * Loads small PCM signals, runs Histogram on them and checks the result as 16-bit words or as
 * doubles. The first argument selects sample values (1) or differences between neighbours (0), the
 * second a logarithmic scale. Each channel has 256 classes drawn 8 bins wide, which makes 2048
 * bins, and class c starts at bin 1024 + 8 c. Results come out scaled to full range, so Counts
 * turns them back into numbers of samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "dsp/PcmRecord.h"
#include "dsp/SignalOps.h"

using namespace varnel;

namespace {

// The bins before normalisation: the result divided by its gain, which maps the
// largest magnitude to 2147483647.
std::vector<double> Counts(const CVarnel& record, double peak) {
    const double* v = signalfx::ResultValues(record);
    // A 44-byte header comes before the doubles of 8 bytes each. The size covers all channels
    // together, and peak must be the largest count expected, or every bin comes back wrong by the
    // same factor.
    const std::size_t size = (record.pvdData.size() - 44) / 8;
    std::vector<double> counts(size);
    for (std::size_t b = 0; b < size; ++b) counts[b] = v[b] * peak / 2147483647.0;
    return counts;
}

}  // namespace

TEST(Histogram, SilentEightBitSignal) {
    signalfx::Services services;
    CVarnel record;
    pcmfx::Load8(record, std::vector<std::uint8_t>(1000, 128));

    record.Histogram(1, 0);
    const WaveHeader& h = signalfx::ResultHeader(record);
    EXPECT_EQ(h.bitsPerSample, 16);
    EXPECT_EQ(h.dataSize, 4096u);
    EXPECT_EQ(h.riffSize, 4096u + 36);
    EXPECT_EQ(h.blockAlign, 2);
    EXPECT_EQ(h.byteRate, 22050u);
    EXPECT_EQ(h.channels, 1);
    auto linear = pcmfx::Words(*signalfx::Adopted(record));
    ASSERT_EQ(linear.size(), 2048u);
    for (std::size_t b = 0; b < 2048; ++b) ASSERT_EQ(linear[b], (b >= 1024 && b < 1032) ? 32767 : 0) << b;

    record.Histogram(1, 1);
    auto logScale = pcmfx::Words(*signalfx::Adopted(record));
    // On the logarithmic scale empty bins lie at negative full scale instead of 0.
    for (std::size_t b = 0; b < 2048; ++b) ASSERT_EQ(logScale[b], (b >= 1024 && b < 1032) ? 19660 : -32767) << b;
}

TEST(Histogram, ClassesOfSixteenBitSamplesAndOfDifferences) {
    signalfx::Services services;
    CVarnel record;
    // 200 and -200 share class 0; 256 is class 1, -256 class -1, -32768 class -128.
    pcmfx::Load16(record, {200, -200, 256, -256, -32768, 200});
    record.Histogram(1, 0);
    auto counts = Counts(record, 3);
    std::vector<double> expected(2048, 0.0);
    // Classes are cut towards zero, so class 0 collects both signs and is the peak with 3. Class
    // -128 starts at 1024 - 8 * 128 = 0, the first bin.
    for (auto [firstBin, count] : {std::pair{1024, 3}, {1032, 1}, {1016, 1}, {0, 1}})
        for (int k = 0; k < 8; ++k) expected[static_cast<std::size_t>(firstBin + k)] = count;
    for (std::size_t b = 0; b < 2048; ++b) ASSERT_NEAR(counts[b], expected[b], 1e-9) << b;

    // Differences of an 8-bit ramp 0 ... 99: 99 differences of 1 (class 0) and the wrap
    // from 99 back to 0, class -49.
    std::vector<std::uint8_t> ramp(100);
    for (int i = 0; i < 100; ++i) ramp[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    pcmfx::Load8(record, ramp);
    record.Histogram(0, 0);
    counts = Counts(record, 99);
    for (std::size_t b = 0; b < 2048; ++b) {
        // 8-bit differences are halved, again towards zero: 1 / 2 gives 0 and -99 / 2 gives -49,
        // whose bins are 632 to 639.
        const double count = (b >= 1024 && b < 1032) ? 99 : (b >= 1024 - 8 * 49 && b < 1032 - 8 * 49) ? 1 : 0;
        ASSERT_NEAR(counts[b], count, 1e-9) << b;
    }

    // 16-bit differences are divided by 512: 1000 - 0 is class 1, 0 - 1000 class -1.
    pcmfx::Load16(record, {0, 1000});
    record.Histogram(0, 0);
    counts = Counts(record, 1);
    EXPECT_NEAR(counts[1032], 1, 1e-9);
    EXPECT_NEAR(counts[1016], 1, 1e-9);
}

// The channels' bins lie one after the other, the right ones from 2048 on. An unsigned byte b
// starts at bin 8 b, as byte 128 is class 0. The left peak of 4 sets the gain for both, so the
// right counts of 2 reach only half scale; a gain for each channel would take them to full scale.
TEST(Histogram, StereoChannelsAreCountedApartWithOneGain) {
    signalfx::Services services;
    CVarnel record;
    // Left: four frames of byte 0; right: two of 255 and two of 128.
    pcmfx::Load8(record, {0, 255, 0, 255, 0, 128, 0, 128}, 2);
    record.Histogram(1, 0);
    ASSERT_EQ(record.pvdData.size(), 44u + 2 * 2048 * 8);
    const double* v = signalfx::ResultValues(record);
    EXPECT_DOUBLE_EQ(v[0], 2147483647.0);
    EXPECT_DOUBLE_EQ(v[2048 + 8 * 255], 2147483647.0 / 2);
    EXPECT_DOUBLE_EQ(v[2048 + 8 * 128 + 7], 2147483647.0 / 2);
    EXPECT_EQ(v[2048], 0.0);
}
