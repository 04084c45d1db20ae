/*
 * Checks the rules that fit a stretch into a signal, against tables of values worked out by hand.
 * The full length is taken from a wave header, the default interval is derived from a full length,
 * and the last-sample test combines such an interval with the full length. The figure 55184 links
 * the last two: it gives interval 13, which fits with 4096 samples, while 14 does not.
 */
#include <gtest/gtest.h>

#include "TreeFixtures.h"
#include "analysis/IntervalRule.h"

using namespace varnel;

namespace {

// The expected values follow from whole divisions by bits and channels before the multiplication
// by 8: 10000 / 16 / 2 = 312, and 312 x 8 = 2496.
TEST(IntervalRule, FullLengthDividesInTheDialogsOrder) {
    struct Case {
        std::uint16_t channels, bits;
        std::uint32_t dataSize, full;
    };
    const Case cases[] = {
        {1, 16, 10000, 5000}, {1, 16, 10014, 5000},  // 5007 samples still show 5000
        {2, 16, 10000, 2496}, {1, 8, 4103, 4096},     {2, 8, 4100, 2048},
        {1, 16, 15, 0},       {0, 16, 1000, 0},       {1, 0, 1000, 0},
    };
    for (const Case& c : cases) {
        WaveHeader h = treefx::PcmHeader(c.channels, c.bits, c.dataSize);
        EXPECT_EQ(FullLength(h), c.full) << c.channels << "x" << c.bits << " " << c.dataSize;
    }
}

TEST(IntervalRule, DefaultIntervalStretchesTheDefaultLength) {
    // An empty signal still gets interval 1, not 0.
    EXPECT_EQ(DefaultInterval(0), 1u);
    EXPECT_EQ(DefaultInterval(4095), 1u);
    EXPECT_EQ(DefaultInterval(4096), 1u);
    EXPECT_EQ(DefaultInterval(8191), 1u);
    EXPECT_EQ(DefaultInterval(55184), 13u);
    EXPECT_EQ(DefaultInterval(0xFFFFFFF8u), 0xFFFFFu);
}

// The position tested is first + (length - 1) x interval: 4 + 1023 x 4 = 4096 is just outside a
// signal of 4096. In 32 bits, 5 + 2 x 0x80000000 would wrap to 5 and pass.
TEST(IntervalRule, LastSampleMustLieInsideInExactArithmetic) {
    struct Case {
        std::uint32_t first, length, interval, full;
        bool inside;
    };
    const Case cases[] = {
        {0, 4096, 13, 55184, true},         {0, 4096, 14, 55184, false},
        {3, 4096, 13, 55184, true},         {4, 1024, 4, 4096, false},
        {3, 1024, 4, 4096, true},           {0, 1, 1, 1, true},
        {1, 1, 1, 1, false},                {0, 1, 0, 0, false},
        // Products beyond 32 bits must not wrap into the signal.
        {0, 0x80000001u, 2, 0xFFFFFFFFu, false},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, false},
        {5, 3, 0x80000000u, 100, false},
        // Length 0: first - interval, which may be negative.
        {5, 0, 10, 1, true},                {20, 0, 10, 10, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LastSampleInside(c.first, c.length, c.interval, c.full), c.inside)
            << c.first << " + (" << c.length << " - 1) x " << c.interval << " < " << c.full;
    EXPECT_STREQ(kLastSampleExceeds, "Sorry, last sample exceeds full size.\n Please retry");
}

}  // namespace
