#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "core/SignalCheck.h"
#include "dsp/ChannelCorrelation.h"
#include "dsp/ExactCorrelation.h"
#include "dsp/PcmRecord.h"
#include "dsp/SignalOps.h"
#include "support/SignalFixtures.h"

using namespace varnel;

namespace {

// The integer correlation by its definition (the index j + i wrapped by hand).
std::vector<std::int64_t> DirectIntegers(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    const std::size_t n = a.size();
    std::vector<std::int64_t> c(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        std::int64_t sum = 0;
        for (std::size_t j = 0; j < n - i; ++j) sum += std::int64_t{a[j]} * b[j + i];
        for (std::size_t j = n - i; j < n; ++j) sum += std::int64_t{a[j]} * b[j + i - n];
        c[i] = sum;
    }
    return c;
}

std::vector<std::int16_t> RandomInts(std::size_t n, int bits, std::uint32_t seed) {
    std::mt19937 random(seed);
    const int limit = 1 << (bits - 1);
    std::uniform_int_distribution<int> value(-limit, limit - 1);
    std::vector<std::int16_t> v(n);
    for (auto& x : v) x = static_cast<std::int16_t>(value(random));
    return v;
}

// The stereo payload of frames (left[j], right[j]): 16-bit little-endian words, or
// 8-bit bytes holding value + 128.
std::vector<std::uint8_t> StereoBytes(const std::vector<std::int16_t>& left, const std::vector<std::int16_t>& right,
                                      int bits) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t j = 0; j < left.size(); ++j)
        for (std::int16_t v : {left[j], right[j]}) {
            if (bits == 8) {
                bytes.push_back(static_cast<std::uint8_t>(v + 128));
            } else {
                bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
                bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
            }
        }
    return bytes;
}

// ExactChannelCorrelation of the channels a and b, by the plan for transforms of at
// most `sizeLimit` residues, or by the command's own plan.
std::vector<std::int64_t> Exact(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b, int bits = 16,
                                std::uint64_t sizeLimit = 0) {
    std::vector<std::int64_t> out(a.size());
    const auto n = static_cast<std::uint32_t>(a.size());
    const std::vector<std::uint8_t> payload = StereoBytes(a, b, bits);
    if (sizeLimit == 0)
        ExactChannelCorrelation(payload.data(), static_cast<std::uint16_t>(bits), n, out.data());
    else
        ExactChannelCorrelation(payload.data(), static_cast<std::uint16_t>(bits), n, out.data(),
                                PlanCorrelation(n, sizeLimit));
    return out;
}

// The command's own plan, and plans cut into pieces by limits of a half and a quarter
// of the power of two >= n: several pieces of L and of the lags.
std::vector<std::uint64_t> SizeLimits(std::uint32_t n) {
    std::vector<std::uint64_t> limits = {0};
    for (std::uint64_t part : {2u, 4u})
        if (std::bit_ceil(n) >= part) limits.push_back(std::bit_ceil(n) / part);
    return limits;
}

struct Payload {
    std::vector<std::uint8_t> bytes;
    std::uint16_t bits;
    std::uint32_t n;
};

Payload RandomStereo(std::uint16_t bits, std::uint32_t n, std::uint32_t seed) {
    if (bits == 8) return {signalfx::RandomBytes(2 * std::size_t{n}, seed), 8, n};
    return {testfx::WordBytes(signalfx::RandomWords(2 * std::size_t{n}, seed)), 16, n};
}

}  // namespace

// The fast sums are the direct loop's doubles, bit for bit, on random full-scale
// signals: tiny, odd, power-of-two and long lengths, both widths.
TEST(ChannelCorrelation, FastSumsAreBitIdenticalToTheDirectLoop) {
    struct Case {
        std::uint16_t bits;
        std::uint32_t n;
    };
    const Case cases[] = {{16, 1},    {16, 2},    {16, 3},   {16, 7},    {16, 64},   {16, 100},
                          {16, 1000}, {16, 1024}, {16, 4097}, {16, 50000}, {8, 1},   {8, 5},
                          {8, 128},   {8, 999},   {8, 4096},  {8, 30001}};
    for (const Case& c : cases) {
        const Payload p = RandomStereo(c.bits, c.n, 1000 + c.n);
        std::vector<double> fast(c.n), direct(c.n);
        CorrelationSums(p.bytes.data(), p.bits, c.n, fast.data());
        DirectCorrelationSums(p.bytes.data(), p.bits, c.n, direct.data());
        ASSERT_EQ(std::memcmp(fast.data(), direct.data(), c.n * sizeof(double)), 0)
            << c.bits << "-bit, n = " << c.n;
    }
}

// The integers of the definition on every kind of length (n = 1, 2, 3, powers of two,
// odd, prime, smooth; single-row and four-step transforms, unpadded, padded for all
// lags or for two halves, with the window of b just filling the transform), by the
// command's plan and by plans in pieces of L and of the lags, and on extreme samples:
// constant at either end of the 16-bit range, alternating between them, random 16-bit
// and random 8-bit.
TEST(ChannelCorrelation, IntegersAreExact) {
    const std::uint32_t lengths[] = {1, 2, 3, 4, 7, 64, 97, 1000, 1024, 1155, 1366, 1367, 2048, 4097, 8192, 10007};
    struct Pattern {
        const char* name;
        std::function<std::int16_t(std::uint32_t j, std::uint32_t n, bool first)> value;
    };
    const Pattern patterns[] = {
        {"all -32768", [](std::uint32_t, std::uint32_t, bool) -> std::int16_t { return -32768; }},
        {"all +32767 against all -32768",
         [](std::uint32_t, std::uint32_t, bool first) -> std::int16_t { return first ? 32767 : -32768; }},
        {"alternating", [](std::uint32_t j, std::uint32_t, bool first) -> std::int16_t {
             return (j % 2 == 0) == first ? -32768 : 32767;
         }},
    };
    for (std::uint32_t n : lengths) {
        SCOPED_TRACE(::testing::Message() << "n = " << n);
        for (const Pattern& pattern : patterns) {
            std::vector<std::int16_t> a(n), b(n);
            for (std::uint32_t j = 0; j < n; ++j) {
                a[j] = pattern.value(j, n, true);
                b[j] = pattern.value(j, n, false);
            }
            const std::vector<std::int64_t> want = DirectIntegers(a, b);
            for (std::uint64_t limit : SizeLimits(n))
                ASSERT_EQ(Exact(a, b, 16, limit), want) << pattern.name << ", limit " << limit;
        }
        for (int bits : {16, 8}) {
            const auto a = RandomInts(n, bits, 7u * n + bits), b = RandomInts(n, bits, 11u * n + bits);
            const std::vector<std::int64_t> want = DirectIntegers(a, b);
            for (std::uint64_t limit : SizeLimits(n))
                ASSERT_EQ(Exact(a, b, bits, limit), want) << "random " << bits << "-bit, limit " << limit;
        }
    }
}

// Long transforms (more rows than columns, many pieces), by the command's plan and, for
// 600001 frames, by transforms of 2^18 in pieces of L and of the lags: one sequence
// sparse so that the definition costs O(n) per nonzero, and both constant at the
// extreme sample.
TEST(ChannelCorrelation, LongTransformsAreExact) {
    struct Case {
        std::uint32_t n;
        std::uint64_t sizeLimit;
    };
    for (const Case c : {Case{600001u, 0}, Case{600001u, 1u << 18}, Case{1u << 22, 0}}) {
        const std::uint32_t n = c.n;
        SCOPED_TRACE(::testing::Message() << n << ", limit " << c.sizeLimit);
        const auto dense = RandomInts(n, 16, n);
        std::vector<std::int16_t> sparse(n, 0);
        std::mt19937 random(n + 1);
        for (int k = 0; k < 12; ++k)
            sparse[random() % n] =
                static_cast<std::int16_t>(k % 2 ? -32768 : static_cast<std::int32_t>(random() % 65536) - 32768);
        std::vector<std::int64_t> want(n, 0);
        for (std::uint32_t j = 0; j < n; ++j)
            if (sparse[j] != 0)
                for (std::uint32_t i = 0; i < n; ++i)
                    want[i] += std::int64_t{sparse[j]} * dense[(j + std::uint64_t{i}) % n];
        EXPECT_EQ(Exact(sparse, dense, 16, c.sizeLimit), want);

        std::vector<std::int16_t> low(n, -32768);
        const std::vector<std::int64_t> out = Exact(low, low, 16, c.sizeLimit);
        for (std::uint32_t i = 0; i < n; ++i) ASSERT_EQ(out[i], (std::int64_t{1} << 30) * n) << i;
    }
}

// All lags at once in a transform of at least 2n - 1, or in two halves where
// n + ceil(n/2) - 1 fits half that size; beyond the limit, pieces of L (K frames at
// most) and of the lags (H at most) with K + H - 1 within the limit and the fewest
// transforms. The command's limit keeps 10 minutes of stereo at 11025 Hz in one
// transform of 2^24 and cuts 1 hour into 2 x 3 pieces of 2^25.
TEST(ChannelCorrelation, PlanHoldsTheWrapAroundWithinTheLimit) {
    constexpr std::uint64_t kNone = std::uint64_t{1} << 32;
    struct Case {
        std::uint32_t n;
        std::uint64_t limit;
        CorrelationPlan plan;
    };
    const Case cases[] = {
        {1, kNone, {1, 1, 1}},
        {3, kNone, {4, 1, 2}},  // halves: 3 + 2 - 1 = 4
        {1000, kNone, {2048, 1, 1}},
        {1024, kNone, {1024, 1, 1}},
        {1155, kNone, {2048, 1, 2}},  // halves: 1155 + 578 - 1 = 1732
        {1366, kNone, {2048, 1, 2}},  // 1366 + 683 - 1 = 2048: just fits
        {1367, kNone, {4096, 1, 1}},
        {1367, 2048, {2048, 1, 3}},   // 1367 + 456 - 1 <= 2048: 1 + 2 x 3 transforms
        {1024, 512, {512, 4, 4}},     // 256 + 256 - 1 <= 512, a power of two beyond the limit
        {1155, 1024, {1024, 2, 3}},   // 578 + 385 - 1 <= 1024
        {1000, 256, {256, 7, 9}},     // 143 + 112 - 1 <= 256: 7 + 2 x 63 transforms
        {4, 1, {1, 4, 4}},
        {6615000, CorrelationSizeLimit(6615000), {1u << 24, 1, 1}},
        {22369621, CorrelationSizeLimit(22369621), {1u << 25, 1, 2}},
        {3600u * 11025u, kNone, {1u << 26, 1, 2}},
        {3600u * 11025u, CorrelationSizeLimit(3600u * 11025u), {1u << 25, 2, 3}},
    };
    for (const Case& c : cases) {
        const CorrelationPlan plan = PlanCorrelation(c.n, c.limit);
        EXPECT_EQ(plan, c.plan) << "n = " << c.n << ", limit " << c.limit << ": " << plan.size << ", "
                                << plan.inputPieces << " x " << plan.lagPieces;
    }
    EXPECT_EQ(CorrelationSizeLimit(6615000), 1u << 25);
    EXPECT_EQ(CorrelationSizeLimit(2 * 3600u * 11025u), 1u << 26);  // 7n/8 = 69.5 million
}

namespace {

std::vector<std::int16_t> Interleave(const std::vector<std::int16_t>& left, const std::vector<std::int16_t>& right) {
    std::vector<std::int16_t> frames;
    for (std::size_t j = 0; j < left.size(); ++j) {
        frames.push_back(left[j]);
        frames.push_back(right[j]);
    }
    return frames;
}

std::vector<std::int16_t> Samples(const CVarnel& record) { return pcmfx::Words(record); }

}  // namespace

TEST(ChannelCorrelation, ResultIsA16BitMonoSignalOfTheSourceLength) {
    signalfx::Services services;
    CVarnel record;
    const std::vector<std::uint8_t> frames = signalfx::RandomBytes(2 * 300, 5);
    pcmfx::Load8(record, frames, 2);
    const std::vector<std::uint8_t> before = pcmfx::Bytes(record);
    record.ChannelCorrelation(1);
    ASSERT_TRUE(record.pvdData);
    const WaveHeader& h = signalfx::ResultHeader(record);
    EXPECT_EQ(h.channels, 1);
    EXPECT_EQ(h.bitsPerSample, 16);
    EXPECT_EQ(h.dataSize, 600u);
    EXPECT_EQ(h.riffSize, 636u);
    EXPECT_EQ(h.blockAlign, 2);
    EXPECT_EQ(h.byteRate, 22050u);
    EXPECT_EQ(h.formatTag, 1);
    EXPECT_EQ(record.pvdData.size(), 44u + 300 * 8);
    EXPECT_EQ(pcmfx::Bytes(record), before);
    EXPECT_EQ(record.pSamples8, record.pBuffer.data() + 44);
    EXPECT_EQ(record.pValues, reinterpret_cast<double*>(record.pBuffer.data() + 44));

    // Progress: range 0 ... 100 in steps of 1, one step per n div 120 lags, or per
    // lag when n < 120.
    ASSERT_EQ(services.progress.ranges.size(), 1u);
    EXPECT_EQ(services.progress.ranges[0].low, 0);
    EXPECT_EQ(services.progress.ranges[0].high, 100);
    EXPECT_EQ(services.progress.ranges[0].step, 1);
    EXPECT_EQ(services.progress.steps, 150);  // every = 2
    EXPECT_EQ(services.progress.ended, 1);
    pcmfx::Load8(record, signalfx::RandomBytes(2 * 50, 6), 2);
    record.ChannelCorrelation(1);
    EXPECT_EQ(services.progress.steps, 50);
    record.ChannelCorrelation(0);
    EXPECT_EQ(services.progress.ranges.size(), 2u);
}

TEST(ChannelCorrelation, KnownShapes) {
    signalfx::Services services;
    const auto left = signalfx::RandomWords(1000, 3);
    struct Case {
        const char* name;
        std::vector<std::int16_t> right;
        std::size_t peakLag;
        std::int16_t peak;
    };
    std::vector<std::int16_t> delayed(1000), negated(1000);
    for (std::size_t j = 0; j < 1000; ++j) {
        delayed[j] = left[(j + 1000 - 37) % 1000];  // R_j = L_(j - 37)
        negated[j] = static_cast<std::int16_t>(left[j] == -32768 ? 32767 : -left[j]);
    }
    const Case cases[] = {{"identical", left, 0, 32767}, {"delayed by 37", delayed, 37, 32767},
                          {"negated", negated, 0, -32767}};
    for (const Case& c : cases) {
        CVarnel record;
        pcmfx::Load16(record, Interleave(left, c.right), 2);
        record.ChannelCorrelation(1);
        const auto adopted = signalfx::Adopted(record);
        const auto r = Samples(*adopted);
        ASSERT_EQ(r.size(), 1000u) << c.name;
        std::size_t extreme = 0;
        for (std::size_t i = 1; i < r.size(); ++i)
            if (std::abs(r[i]) > std::abs(r[extreme])) extreme = i;
        EXPECT_EQ(extreme, c.peakLag) << c.name;
        EXPECT_EQ(r[extreme], c.peak) << c.name;
    }
}

TEST(ChannelCorrelation, SilentChannelGivesAllZero) {
    signalfx::Services services;
    std::vector<std::uint8_t> frames;
    for (int j = 0; j < 200; ++j) {
        frames.push_back(static_cast<std::uint8_t>(j * 7));
        frames.push_back(128);
    }
    CVarnel record;
    pcmfx::Load8(record, frames, 2);
    record.ChannelCorrelation(1);
    const double* v = signalfx::ResultValues(record);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(v[i], 0.0) << i;
}

TEST(ChannelCorrelation, RefusesWhatIsNotAStereoSignal) {
    signalfx::Services services;
    CVarnel mono;
    pcmfx::Load16(mono, {1, 2, 3, 4});
    CVarnel empty;
    CVarnel stereoWithoutSamples;
    pcmfx::Load16(stereoWithoutSamples, {}, 2);
    struct Case {
        CVarnel* record;
        const char* message;
    };
    const Case cases[] = {{&mono, "Only 2 Channels"}, {&empty, kNoSignal}, {&stereoWithoutSamples, kNoSamples}};
    for (const Case& c : cases) {
        services.messages.clear();
        c.record->pvdData = HeapBlock::allocate(100, "test");  // a stale result goes too
        const std::vector<std::uint8_t> before(c.record->pBuffer.data(),
                                               c.record->pBuffer.data() + c.record->pBuffer.size());
        c.record->ChannelCorrelation(1);
        EXPECT_FALSE(c.record->pvdData) << c.message;
        ASSERT_EQ(services.messages.shown().size(), 1u);
        EXPECT_EQ(services.messages.shown()[0], c.message);
        EXPECT_EQ(std::vector<std::uint8_t>(c.record->pBuffer.data(),
                                            c.record->pBuffer.data() + c.record->pBuffer.size()),
                  before);
    }
}
