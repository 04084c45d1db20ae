#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "TreeFixtures.h"
#include "analysis/ExtractLevel.h"
#include "platform/Failure.h"

using namespace varnel;
using namespace treefx;

namespace {

Knot K(std::uint32_t pos, double height) { return Knot{pos, height}; }

std::vector<double> Approx(bool linear, std::vector<Knot> knots, std::uint32_t n) {
    CVarnel record;
    std::vector<double> out(n, -99);
    const Knot* lists[1] = {knots.data()};
    const std::uint32_t counts[1] = {static_cast<std::uint32_t>(knots.size())};
    if (linear)
        record.LinearApprox(1, lists, counts, out.data(), n);
    else
        record.SplineApprox(1, lists, counts, out.data(), n);
    return out;
}

TEST(SplineApprox, PassesThroughTheKnotsWithFlatTops) {
    const std::vector<Knot> knots = {K(3, 0.0), K(10, 5.5), K(20, -2.25), K(27, 4.0)};
    for (bool linear : {false, true}) {
        std::vector<double> out = Approx(linear, knots, 32);
        for (const Knot& k : knots) EXPECT_EQ(out[k.pos], k.height) << linear << " at " << k.pos;
        // Between two knots the values stay within their heights.
        for (std::uint32_t t = 11; t < 20; ++t) {
            EXPECT_LT(out[t], 5.5);
            EXPECT_GT(out[t], -2.25);
        }
        // The wrap-around span joins the last knot to the first one a period later.
        for (std::uint32_t t : {28u, 31u, 0u, 2u}) {
            EXPECT_LT(out[t], 4.0) << t;
            EXPECT_GT(out[t], 0.0) << t;
        }
    }
    std::vector<double> smooth = Approx(false, knots, 32);
    // Zero slope at each knot: the knots are the extrema of the smooth result.
    EXPECT_LT(smooth[9], 5.5);
    EXPECT_LT(smooth[11], 5.5);
    EXPECT_GT(smooth[19], -2.25);
    EXPECT_GT(smooth[21], -2.25);
    // Linear: the midpoint of a span is the mean of its ends.
    std::vector<double> linear = Approx(true, {K(0, 0.0), K(10, 4.0)}, 20);
    EXPECT_DOUBLE_EQ(linear[5], 2.0);
    EXPECT_DOUBLE_EQ(linear[15], 2.0);
}

TEST(SplineApprox, OneKnotGivesAConstant) {
    for (bool linear : {false, true})
        EXPECT_EQ(Approx(linear, {K(7, 1.5)}, 16), std::vector<double>(16, 1.5)) << linear;
}

TEST(SplineApprox, ALastKnotBeforeTheWrapStartsTheWalk) {
    // A flat extremum completed after the wrap is listed last with a small position.
    std::vector<double> out = Approx(false, {K(3, 1.0), K(10, -1.0), K(20, 2.0), K(1, -3.0)}, 25);
    EXPECT_EQ(out[1], -3.0);
    EXPECT_EQ(out[3], 1.0);
    EXPECT_EQ(out[10], -1.0);
    EXPECT_EQ(out[20], 2.0);
}

TEST(SplineApprox, NoKnotsIsAnError) {
    for (bool linear : {false, true}) {
        try {
            Approx(linear, {}, 8);
            FAIL();
        } catch (const Failure& f) {
            EXPECT_STREQ(f.what(), "ErrorSplineApprox");
        }
    }
}

// A maxima tree of `levels` levels per channel, built by hand: level l of channel c
// holds the extrema listed for it, each as (pos, value).
using Level = std::vector<std::pair<std::uint32_t, double>>;
HeapBlock HandTree(std::vector<std::vector<Level>> channels, std::uint32_t extent, std::uint16_t kind = 0) {
    const auto C = static_cast<std::uint16_t>(channels.size());
    const auto L = static_cast<std::uint32_t>(channels[0].size());
    std::uint32_t counts[2] = {0, 0};
    for (std::uint16_t c = 0; c < C; ++c)
        for (const Level& level : channels[c]) counts[c] += static_cast<std::uint32_t>(level.size());
    const std::uint32_t dataSize = (C * L + 4 * (counts[0] + counts[1])) * 4;
    HeapBlock tree = HeapBlock::allocate(kTreeHeadersSize + dataSize, "test");
    WaveHeader h = PcmHeader(C, 16, 0);
    h.formatTag = WAVE_FORMAT_VARNEL;
    SetId(h.dataId, "xxxx");
    std::memcpy(tree.data(), &h, kHeaderSize);
    const TreeHead head = MakeTreeHead(kind, extent, L, counts[0], counts[1], 0, 0, dataSize);
    std::memcpy(tree.data() + kHeaderSize, &head, sizeof head);
    std::uint8_t* payload = tree.data() + kTreeHeadersSize;
    std::uint8_t* recs = payload + 4ull * C * L;
    std::uint32_t slot = 0;
    for (std::uint16_t c = 0; c < C; ++c) {
        std::uint32_t entry = 0;
        for (std::uint32_t l = 0; l < L; ++l) {
            StoreU32(payload + 4ull * c * L, l, entry);
            const Level& level = channels[c][l];
            for (std::size_t k = 0; k < level.size(); ++k) {
                const auto& next = level[(k + 1) % level.size()];
                StoreRec(recs, slot++, TreeRec{level[k].first, 0, next.second - level[k].second});
            }
            entry += static_cast<std::uint32_t>(level.size());
        }
    }
    return tree;
}

const std::vector<Level> kMono = {{{2, 5}, {6, -3}, {11, 4}, {14, -6}}, {{4, 1}, {12, -1}}, {{9, 2}}};

TEST(ExtractLevel, RebuildsALevelFromItsExtrema) {
    Collect collect;
    CVarnel record;
    TakeTree(record, HandTree({kMono}, 16));
    record.ExtractLevel(0, 1);
    ASSERT_FALSE(record.pvdData.empty());
    const WaveHeader* h = HeaderOf(record.pvdData.data());
    EXPECT_EQ(h->formatTag, WAVE_FORMAT_PCM);
    EXPECT_TRUE(IdIs(h->dataId, "data"));
    EXPECT_EQ(h->dataSize, 32u);
    EXPECT_EQ(h->riffSize, 68u);
    EXPECT_EQ(record.pvdData.size(), kHeaderSize + 16 * 8);
    // Knot heights 0, -8, -1, -11 relative to the first extremum; after removing the
    // mean and normalising, the knots keep their order and the deepest is the peak.
    const double* v = Values(record.pvdData);
    EXPECT_DOUBLE_EQ(v[14], -2147483647.0);
    EXPECT_GT(v[2], v[11]);
    EXPECT_GT(v[11], v[6]);
    EXPECT_GT(v[6], v[14]);
    double mean = 0;
    for (int i = 0; i < 16; ++i) mean += v[i];
    EXPECT_NEAR(mean / 16, 0.0, 1e-3);
    // The last level takes its count from the head; one extremum gives a flat line.
    record.ExtractLevel(2, 0);
    ASSERT_FALSE(record.pvdData.empty());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Values(record.pvdData)[i], 0.0);
    EXPECT_TRUE(collect.shown().empty());
}

TEST(ExtractLevel, StereoTreeGivesTwoChannels) {
    Collect collect;
    const std::vector<Level> second = {{{1, 1}, {8, -1}}, {{3, -2}, {9, 2}, {12, -2}, {15, 2}}, {{0, 0}, {8, 1}}};
    CVarnel record;
    TakeTree(record, HandTree({kMono, second}, 16));
    record.ExtractLevel(1, 1);
    ASSERT_FALSE(record.pvdData.empty());
    const WaveHeader* h = HeaderOf(record.pvdData.data());
    EXPECT_EQ(h->channels, 2u);
    EXPECT_EQ(h->dataSize, 2u * 2 * 16);
    const double* v = Values(record.pvdData);
    // Channel 1 level 1: knots at 4 (0) and 12 (-2); channel 2: 3, 9, 12, 15 alternating.
    EXPECT_GT(v[4], v[12]);
    EXPECT_GT(v[16 + 9], v[16 + 3]);
    EXPECT_GT(v[16 + 15], v[16 + 12]);
    EXPECT_EQ(v[16 + 3], v[16 + 12]);
}

TEST(ExtractLevel, RefusesFullTreesAndLevelsOutOfRange) {
    struct Case {
        const char* name;
        std::uint16_t kind;
        std::uint32_t level;
        std::string text;
    };
    const Case cases[] = {
        {"full tree", 2, 0, "A full tree has no levels to extract."},
        {"level past the last", 0, 3, "Level 3 is outside the levels 0 to 2 of this tree."},
        {"huge level", 1, 0xFFFFFFFFu, "Level 4294967295 is outside the levels 0 to 2 of this tree."},
        // An extent whose signal would pass what a WAV file holds: refused before the
        // gigabytes it asks for are allocated.
        {"extent past 4 GiB", 0, 0, "The result would be larger than the 4 GiB a WAV file can hold."},
    };
    for (const Case& c : cases) {
        Collect collect;
        CVarnel record;
        const bool huge = std::string(c.name) == "extent past 4 GiB";
        TakeTree(record, HandTree({kMono, kMono}, huge ? 0x40000000u : 16, c.kind));
        record.ExtractLevel(c.level, 0);
        EXPECT_TRUE(record.pvdData.empty()) << c.name;
        EXPECT_EQ(collect.shown(), std::vector<std::string>{c.text}) << c.name;
    }
    // A signal document has no levels either, and a damaged level table is refused.
    Collect collect;
    CVarnel signal;
    Load16(signal, {1, 2, 3, 4});
    signal.ExtractLevel(0, 0);
    EXPECT_TRUE(signal.pvdData.empty());
    CVarnel damaged;
    HeapBlock tree = HandTree({kMono}, 16);
    StoreU32(tree.data() + kTreeHeadersSize, 1, 99);
    TakeTree(damaged, tree);
    damaged.ExtractLevel(0, 0);
    EXPECT_TRUE(damaged.pvdData.empty());
    ASSERT_EQ(collect.shown().size(), 2u);
    EXPECT_EQ(collect.shown()[1].rfind("Damaged tree document: ", 0), 0u);
}

TEST(ExtractLevel, WorksOnAMaximaTreeOfASignal) {
    Collect collect;
    CVarnel source;
    Load16(source, Sines(1024, {128, 40}, {9000, 2000}));
    source.MaximaTree(0, 1024, 1, 16, false, true, TREE_SKELETON);
    CVarnel tree;
    TakeTree(tree, source.pvdData);
    for (std::uint32_t level : {0u, 15u}) {
        tree.ExtractLevel(level, 0);
        ASSERT_FALSE(tree.pvdData.empty());
        EXPECT_EQ(tree.pvdData.size(), kHeaderSize + 8 * 1024);
    }
}

// Straight into a signal, a piece at a time: the bytes ExtractLevel's result becomes
// when adopted, for each channel count, sample size and mode, over an extent of many
// pieces, also where the values or their sum overflow; and the same refusals.
TEST(ExtractLevelSignal, GivesTheBytesOfTheAdoptedResult) {
    const std::uint32_t extent = 40000;
    auto spread = [&](std::uint32_t step, double swing) {
        Level level;
        for (std::uint32_t p = step / 3, k = 0; p < extent; p += step, ++k)
            level.push_back({p, (k % 2 ? -swing : swing) * (1 + 0.01 * (k % 7))});
        return level;
    };
    const std::vector<Level> first = {spread(997, 3), spread(5003, 8)};
    const std::vector<Level> second = {spread(1301, 1e-3), {{17, 0.5}}};
    // Level 0: finite values whose sum is not; level 1: steps beyond the largest double.
    const std::vector<Level> overflowing = {spread(3001, 1e305), spread(4001, 1e308)};
    for (const auto& channels : {std::vector<std::vector<Level>>{first}, {first, second}, {overflowing}})
        for (const std::uint16_t bits : {std::uint16_t{8}, std::uint16_t{16}})
            for (const std::int16_t mode : {std::int16_t{0}, std::int16_t{1}})
                for (std::uint32_t level : {0u, 1u}) {
                    Collect collect;
                    HeapBlock block = HandTree(channels, extent);
                    WaveHeader* h = HeaderOf(block.data());
                    h->bitsPerSample = bits;
                    h->blockAlign = static_cast<std::uint16_t>(h->channels * bits / 8);
                    h->byteRate = h->blockAlign * h->sampleRate;
                    CVarnel tree;
                    TakeTree(tree, block);
                    tree.ExtractLevel(level, mode);
                    CVarnel adopted;
                    ASSERT_TRUE(adopted.AdoptResult(tree.pvdData));
                    CVarnel signal;
                    ASSERT_TRUE(ExtractLevelSignal(tree, level, mode, signal));
                    const std::string what = std::to_string(channels.size()) + " channels, " + std::to_string(bits) +
                                             " bits, mode " + std::to_string(mode) + ", level " + std::to_string(level);
                    ASSERT_EQ(signal.pBuffer.size(), adopted.pBuffer.size()) << what;
                    EXPECT_EQ(std::memcmp(signal.pBuffer.data(), adopted.pBuffer.data(), adopted.pBuffer.size()), 0)
                        << what;
                    EXPECT_EQ(std::memcmp(&signal.wavHeader, &adopted.wavHeader, kHeaderSize), 0) << what;
                    EXPECT_EQ(signal.pSamples8, signal.pBuffer.data() + kHeaderSize) << what;
                    EXPECT_TRUE(collect.shown().empty()) << what;
                }

    Collect collect;
    CVarnel huge, signal;
    TakeTree(huge, HandTree({kMono, kMono}, 0x40000000u));
    EXPECT_FALSE(ExtractLevelSignal(huge, 0, 0, signal));
    EXPECT_EQ(collect.shown(), std::vector<std::string>{"The result would be larger than the 4 GiB a WAV file can hold."});
    EXPECT_EQ(signal.pBuffer.size(), 0u);
}

}  // namespace
