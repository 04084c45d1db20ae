/*
 * Checks two analyses of CVarnel: one counts extrema over a row of smoothing levels and fits a
 * power law, the other turns vanishing extremum pairs into a staircase. Both leave a wave header
 * followed by doubles in pvdData, scaled so that the largest magnitude is 2147483647. The fit is
 * tested on a record whose smoothing is replaced by known counts, the rest on real smoothings of
 * the demo.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TreeFixtures.h"
#include "platform/Failure.h"

using namespace varnel;
using namespace treefx;

namespace {

// A record whose smoothing reports l^2 extrema on channel 1 and l^3 on channel 2 at
// level value l / (L + 1), except none below level 3.
class PowerLawRecord : public CVarnel {
public:
    explicit PowerLawRecord(std::uint32_t levels) : levels_(levels) {}
    // Ignores the samples and leaves the extremum lists untouched, so the loaded sines only supply
    // a stretch to run on. Both counts are written even for a mono record, so both pointers must
    // be valid.
    void SmoothGauss(double*, const WaveHeader*, double level, std::uint32_t, std::uint32_t* count1,
                     std::uint32_t* count2, ExtremumRec*, ExtremumRec*, std::int16_t, int, int) override {
        // Rounds because the product can come out slightly below l; truncation could turn level 3
        // into 2 and its count from 9 into 0.
        const auto l = static_cast<std::uint32_t>(std::lround(level * (levels_ + 1)));
        *count1 = l < 3 ? 0 : l * l;
        *count2 = l < 3 ? 0 : l * l * l;
    }

private:
    // Has to equal the level count handed to TreeHistogram, or the level values no longer map back
    // to whole l.
    std::uint32_t levels_;
};

// 192 / 64 = 3, so the fit starts at the first level with a count (9 and 27), and the exponents 2
// and 3 come back as deg.
TEST(TreeHistogram, FitsLevelsFromLOver64On) {
    Collect collect;
    PowerLawRecord record(192);
    Load16(record, Stereo(Sines(512, {50}, {9000}), Sines(512, {70}, {9000})), 2);
    record.TreeHistogram(0, 512, 1, 192, true, true);
    ASSERT_FALSE(record.pvdData.empty());
    // Levels 0 to 2 hold no extrema; had they entered the fit, ln 0 would show.
    EXPECT_EQ(collect.shown(), (std::vector<std::string>{"deg= 2\nkorr= -1\n", "deg= 3\nkorr= -1\n"}));
    const WaveHeader* h = HeaderOf(record.pvdData.data());
    EXPECT_EQ(h->channels, 2u);
    EXPECT_EQ(h->bitsPerSample, 16u);
    EXPECT_EQ(h->blockAlign, 4u);
    EXPECT_EQ(h->byteRate, 11025u * 4);
    // The header sizes count 16-bit samples, 2 * 192 * 2 = 768 bytes, although the block holds
    // 8-byte doubles, 3072 bytes of them.
    EXPECT_EQ(h->dataSize, 2u * 192 * 2);
    EXPECT_EQ(h->riffSize, 2u * 192 * 2 + 36);
    ASSERT_EQ(record.pvdData.size(), kHeaderSize + 8 * 2 * 192);
    // Channel 1's counts first, then channel 2's; the largest count (191^3) is the peak.
    const double* v = Values(record.pvdData);
    // One scale serves both channels: 191^3 reaches full scale and channel 1's 191^2 stays below
    // it, which separate scaling would not give.
    EXPECT_DOUBLE_EQ(v[2 * 192 - 1], 2147483647.0);
    EXPECT_LT(v[191], v[192 + 191]);
    EXPECT_EQ(v[0], v[1]);
    EXPECT_LT(v[3], v[4]);
}

// 16 / 64 is 0 in whole numbers, so the fit takes in level 0, whose count is 0, and ln 0 makes the
// printed result non-finite.
TEST(TreeHistogram, FewLevelsIncludeLevelZero) {
    Collect collect;
    PowerLawRecord record(16);
    Load16(record, Sines(256, {50}, {9000}));
    record.TreeHistogram(0, 256, 1, 16, false, true);
    ASSERT_EQ(collect.shown().size(), 1u);
    const std::string& text = collect.shown()[0];
    EXPECT_EQ(text.rfind("deg= ", 0), 0u);
    EXPECT_TRUE(text.find("nan") != std::string::npos || text.find("inf") != std::string::npos) << text;
}

TEST(TreeHistogram, CountsOfRealSmoothingsAreTheSameOnManyThreads) {
    Collect collect;
    CVarnel record;
    LoadDemo(record);
    std::vector<std::uint8_t> one, many;
    {
        record.settings.threads = 1;
        record.TreeHistogram(100, 1024, 7, 96, false, true);
        // Copied at once, since the next run puts its own result into pvdData.
        one = Bytes(record.pvdData);
    }
    {
        record.settings.threads = 5;
        record.TreeHistogram(100, 1024, 7, 96, false, true);
        many = Bytes(record.pvdData);
    }
    // Fixes the size first, as two empty results would also compare equal.
    ASSERT_EQ(one.size(), kHeaderSize + 8 * 96);
    EXPECT_EQ(one, many);
    ASSERT_EQ(collect.shown().size(), 2u);
    EXPECT_EQ(collect.shown()[0], collect.shown()[1]);
    EXPECT_EQ(collect.shown()[0].rfind("deg= -", 0), 0u) << collect.shown()[0];  // fewer extrema as levels rise
}

HeapBlock Staircase(CVarnel& record, std::uint32_t first, std::uint32_t length) {
    record.FullHistogram(first, length, 1, 0, false, true, 0);
    return std::move(record.pvdData);
}

TEST(FullHistogram, SixteenSamplesPerMaximum) {
    Collect collect;
    CVarnel demo;
    LoadDemo(demo);
    const std::int16_t* samples = demo.pSamples16 + 16500;
    CVarnel record;
    Load16(record, {samples, samples + 256});
    std::uint32_t N = 0, unused = 0;
    {
        // Counts the extrema of the unsmoothed stretch separately, so the expected size does not
        // come from the histogram under test.
        HeapBlock doubles = HeapBlock::allocate(kHeaderSize + 8 * 256, "test");
        record.DoubleFromPcm(doubles.data(), record.pBuffer.data(), 0, 512, 1, 16, 1, 1);
        record.CountMax(reinterpret_cast<double*>(doubles.data() + kHeaderSize), HeaderOf(doubles.data()), &N,
                        &unused, nullptr, nullptr, 0);
    }
    HeapBlock stairs = Staircase(record, 0, 256);
    ASSERT_FALSE(stairs.empty());
    EXPECT_EQ(collect.shown(), std::vector<std::string>{"ready"});
    const WaveHeader* h = HeaderOf(stairs.data());
    EXPECT_EQ(h->channels, 1u);
    // N extrema are N / 2 maxima, and 16 samples for each make 8 * N. With N = 40 that is 20
    // steps, 320 samples, 640 bytes in the header and 2560 bytes of doubles.
    EXPECT_EQ(h->dataSize, 8 * N * 2);
    EXPECT_EQ(h->blockAlign, 2u);
    ASSERT_EQ(stairs.size(), kHeaderSize + 8ull * 8 * N);
    const double* v = Values(stairs);
    const std::uint32_t samplesOut = 8 * N;
    for (std::uint32_t t = 0; t < 16; ++t) EXPECT_EQ(v[t], 0.0);
    // This stretch leaves some brackets unassigned (-1.0, the largest magnitude, at
    // the negative full scale); the lower end of the last bracket (k = half - 1)
    // moved below 1.0 during the search, and it is the highest step.
    double peak = 0, previous = 0;
    int unassigned = 0;
    for (std::uint32_t k = 0; k < N / 2; ++k) {
        for (std::uint32_t t = 1; t < 16; ++t) EXPECT_EQ(v[16 * k + t], v[16 * k]);
        peak = std::max(peak, std::fabs(v[16 * k]));
        // Unassigned steps do not touch previous, so the rise is checked across the gaps they
        // leave.
        if (v[16 * k] < 0) {
            EXPECT_DOUBLE_EQ(v[16 * k], -2147483647.0) << k;
            ++unassigned;
        } else {
            EXPECT_GE(v[16 * k], previous) << k;  // the assigned steps rise with k
            previous = v[16 * k];
        }
    }
    EXPECT_GT(unassigned, 0);
    EXPECT_DOUBLE_EQ(peak, 2147483647.0);
    EXPECT_EQ(v[samplesOut - 1], previous);
    // With -1.0 at the negative full scale, the factor is 2147483647, so this says that the last
    // bracket's lower end lies above 0.9.
    EXPECT_GT(v[samplesOut - 1], 0.9 * 2147483647.0);
}

// The counterpart to the stretch above: with no -1.0 present, the last step is itself the peak,
// and the rise can be checked sample by sample without skipping.
TEST(FullHistogram, FullyBracketedStretchEndsAtFullScale) {
    // 128 demo samples from 1000 on: every number of vanished pairs is observed.
    Collect collect;
    CVarnel record;
    LoadDemo(record);
    HeapBlock stairs = Staircase(record, 1000, 128);
    ASSERT_FALSE(stairs.empty());
    const std::size_t n = (stairs.size() - kHeaderSize) / 8;
    ASSERT_EQ(n % 16, 0u);
    const double* v = Values(stairs);
    for (std::size_t t = 0; t < 16; ++t) {
        EXPECT_EQ(v[t], 0.0);
        EXPECT_DOUBLE_EQ(v[n - 16 + t], 2147483647.0);
    }
    for (std::size_t i = 16; i < n; ++i) EXPECT_GE(v[i], v[i - 1]) << i;
}

TEST(FullHistogram, StereoKeepsChannelTwosStaircase) {
    Collect collect;
    CVarnel demo;
    LoadDemo(demo);
    const std::int16_t* a = demo.pSamples16 + 16500;
    const std::int16_t* b = demo.pSamples16 + 30000;
    std::vector<std::int16_t> left(a, a + 256), right(b, b + 256);
    CVarnel both, second;
    Load16(both, Stereo(left, right), 2);
    Load16(second, right);
    std::vector<std::uint8_t> stereo, alone;
    {
        both.settings.threads = 1;
        stereo = Bytes(Staircase(both, 0, 256));
    }
    // One stereo call reports once per channel, though only one staircase is left at the end.
    EXPECT_EQ(collect.shown(), (std::vector<std::string>{"ready", "ready"}));
    {
        // Runs with another thread count than the stereo record, so the comparison also covers the
        // split into threads.
        second.settings.threads = 6;
        alone = Bytes(Staircase(second, 0, 256));
    }
    ASSERT_GT(stereo.size(), kHeaderSize);
    // The header is compared too, so the stereo result has to look exactly like that of a mono
    // record.
    EXPECT_EQ(stereo, alone);
}

}  // namespace
