// DoubleFromPcm and PcmFromDouble: scale, dither order, channel selection, the
// interleaving on the way back and saturation beyond full scale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/Dither.h"
#include "dsp/PcmRecord.h"

using namespace varnel;

namespace {

// The first draws of the dither after seeding with 1.
constexpr int kDraws[] = {41, 18467, 6334, 26500, 19169, 15724};

class Conversion : public ::testing::Test {
protected:
    void SetUp() override { record_.settings.ditherSeed = 1; }

    // A PCM source buffer: header image then payload.
    static HeapBlock Source(std::uint16_t channels, std::uint16_t bits, const void* payload, std::size_t bytes) {
        HeapBlock b = HeapBlock::allocate(kHeaderSize + bytes, "test");
        WaveHeader h = pcmfx::Header(channels, bits, static_cast<std::uint32_t>(bytes));
        std::memcpy(b.data(), &h, sizeof h);
        std::memcpy(b.data() + kHeaderSize, payload, bytes);
        return b;
    }

    CVarnel record_;
};

TEST(Dither, SeedOneGivesTheKnownSequence) {
    dither::Generator generator(1);
    for (int expected : kDraws) EXPECT_EQ(generator.draw(), expected);
}

// Skipping k draws leaves the state k draws would leave, for counts across the bits
// the jump composes (0, one, powers of two and their neighbours, a long stretch).
TEST(Dither, SkipIsThatManyDraws) {
    for (std::uint64_t k : {0ull, 1ull, 2ull, 3ull, 255ull, 256ull, 257ull, 100000ull, 26460000ull}) {
        dither::Generator drawn(12345), skipped(12345);
        for (std::uint64_t i = 0; i < k; ++i) drawn.draw();
        skipped.skip(k);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(skipped.draw(), drawn.draw()) << k;
    }
}

TEST_F(Conversion, SixteenBitScaleAndDitherInChannelMajorOrder) {
    // Stereo frames (100, -1), (-200, 32767), (0, -32768).
    const std::vector<std::int16_t> samples = {100, -1, -200, 32767, 0, -32768};
    HeapBlock src = Source(2, 16, samples.data(), samples.size() * 2);
    pcmfx::DoubleBuffer dst(pcmfx::Header(1, 8, 0), 6);
    record_.DoubleFromPcm(dst.data(), src.data(), 0, 12, 1, 16, 2, 0);

    EXPECT_EQ(std::memcmp(dst.data(), src.data(), kHeaderSize), 0) << "the header is copied unchanged";
    const int channelMajor[] = {100, -200, 0, -1, 32767, -32768};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(dst.values()[i], channelMajor[i] * 65536.0 + kDraws[i] / 131072.0) << i;
}

TEST_F(Conversion, EightBitScaleStartAndStep) {
    const std::vector<std::uint8_t> bytes = {0, 10, 128, 20, 255, 30, 129};
    HeapBlock src = Source(1, 8, bytes.data(), bytes.size());
    pcmfx::DoubleBuffer dst(pcmfx::Header(1, 8, 0), 4);
    // Three frames from frame 0 with step 2: bytes 0, 128, 255.
    record_.DoubleFromPcm(dst.data(), src.data(), 0, 3, 2, 8, 1, 0);
    const int expected[] = {-128, 0, 127};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(dst.values()[k], expected[k] * 16777216.0 + kDraws[k] / 33554432.0) << k;
    EXPECT_EQ(dst.values()[3], -12345.0) << "nothing beyond n values";

    // From frame 1 with step 2: bytes 10, 20, 30; the generator is seeded afresh.
    record_.DoubleFromPcm(dst.data(), src.data(), 1, 3, 2, 8, 1, 0);
    const int later[] = {10 - 128, 20 - 128, 30 - 128};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(dst.values()[k], later[k] * 16777216.0 + kDraws[k] / 33554432.0) << k;
}

TEST_F(Conversion, SelectorPicksChannels) {
    const std::vector<std::int16_t> samples = {1, 2, 3, 4, 5, 6};  // left 1 3 5, right 2 4 6
    HeapBlock src = Source(2, 16, samples.data(), samples.size() * 2);
    struct Case {
        std::uint16_t selector;
        std::vector<int> written;  // values of the written doubles; the rest stay untouched
    };
    const Case cases[] = {{0, {1, 3, 5, 2, 4, 6}}, {1, {1, 3, 5}}, {2, {2, 4, 6}}, {3, {}}, {7, {}}};
    for (const Case& c : cases) {
        pcmfx::DoubleBuffer dst(pcmfx::Header(1, 8, 0), 6);
        record_.DoubleFromPcm(dst.data(), src.data(), 0, 12, 1, 16, 2, c.selector);
        EXPECT_EQ(std::memcmp(dst.data(), src.data(), kHeaderSize), 0) << "selector " << c.selector;
        EXPECT_EQ(dst.header()->channels, 2u) << "the copy keeps the source's channel count";
        for (std::size_t i = 0; i < 6; ++i) {
            const double expected = i < c.written.size() ? c.written[i] * 65536.0 + kDraws[i] / 131072.0 : -12345.0;
            EXPECT_EQ(dst.values()[i], expected) << "selector " << c.selector << " element " << i;
        }
    }
}

TEST_F(Conversion, PcmFromDoubleInterleavesFromStart) {
    pcmfx::DoubleBuffer src(pcmfx::Header(2, 16, 8), 4);
    const double values[] = {1 * 65536.0, 2 * 65536.0, -3 * 65536.0, 4 * 65536.0};  // left 1 2, right -3 4
    std::memcpy(src.values(), values, sizeof values);
    HeapBlock dst = HeapBlock::allocate(kHeaderSize + 16, "test");
    std::memset(dst.data(), 0x77, dst.size());
    record_.PcmFromDouble(src.data(), dst.data(), 1, 8, 16, 2);
    EXPECT_EQ(std::memcmp(dst.data(), src.data(), kHeaderSize), 0);
    std::int16_t out[8];
    std::memcpy(out, dst.data() + kHeaderSize, sizeof out);
    EXPECT_EQ(out[0], 0x7777);
    EXPECT_EQ(out[1], 0x7777);
    EXPECT_EQ(out[2], 1);
    EXPECT_EQ(out[3], -3);
    EXPECT_EQ(out[4], 2);
    EXPECT_EQ(out[5], 4);
    EXPECT_EQ(out[6], 0x7777);
}

// Full scale maps to the extreme samples; beyond it the samples saturate rather than
// wrap around; truncation is toward zero.
TEST_F(Conversion, PcmFromDoubleTruncatesAndSaturates) {
    struct Case {
        double value;
        int sample16;
        int byte8;
    };
    const Case cases[] = {
        {2147483647.0, 32767, 255},   {-2147483647.0, -32767, 0}, {2147483648.0, 32767, 255},
        {-2147483648.0, -32768, 0},   {3.0e9, 32767, 255},        {-3.0e9, -32768, 0},
        {1.0e300, 32767, 255},        {-1.0e300, -32768, 0},      {65535.9, 0, 128},
        {-65535.9, 0, 127},           {-65536.0, -1, 127},        {16777216.0 * 5.5, 1408, 133},
        {NAN, 0, 128},
    };
    for (const Case& c : cases) {
        pcmfx::DoubleBuffer src(pcmfx::Header(1, 16, 2), 1, c.value);
        HeapBlock dst = HeapBlock::allocate(kHeaderSize + 2, "test");
        record_.PcmFromDouble(src.data(), dst.data(), 0, 2, 16, 1);
        std::int16_t s;
        std::memcpy(&s, dst.data() + kHeaderSize, 2);
        EXPECT_EQ(s, c.sample16) << c.value;

        record_.PcmFromDouble(src.data(), dst.data(), 0, 1, 8, 1);
        EXPECT_EQ(dst.data()[kHeaderSize], c.byte8) << c.value;
    }
}

TEST_F(Conversion, RoundTrip) {
    // 8-bit: every byte comes back exactly.
    std::vector<std::uint8_t> bytes(256);
    for (int b = 0; b < 256; ++b) bytes[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
    HeapBlock src8 = Source(1, 8, bytes.data(), bytes.size());
    pcmfx::DoubleBuffer mid8(pcmfx::Header(1, 8, 0), 256);
    record_.DoubleFromPcm(mid8.data(), src8.data(), 0, 256, 1, 8, 1, 0);
    HeapBlock back8 = HeapBlock::allocate(kHeaderSize + 256, "test");
    record_.PcmFromDouble(mid8.data(), back8.data(), 0, 256, 8, 1);
    EXPECT_EQ(std::memcmp(back8.data(), src8.data(), kHeaderSize + 256), 0);

    // 16-bit: non-negative samples exactly; a negative one one unit nearer zero,
    // because its (non-zero) dither lifts it above the integer.
    const std::vector<std::int16_t> samples = {0, 1, 32767, -1, -2, -32768};
    HeapBlock src16 = Source(1, 16, samples.data(), samples.size() * 2);
    pcmfx::DoubleBuffer mid16(pcmfx::Header(1, 8, 0), samples.size());
    record_.DoubleFromPcm(mid16.data(), src16.data(), 0, 12, 1, 16, 1, 0);
    HeapBlock back16 = HeapBlock::allocate(kHeaderSize + 12, "test");
    record_.PcmFromDouble(mid16.data(), back16.data(), 0, 12, 16, 1);
    std::int16_t out[6];
    std::memcpy(out, back16.data() + kHeaderSize, sizeof out);
    const int expected[] = {0, 1, 32767, 0, -1, -32767};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], expected[i]) << i;
}

}  // namespace
