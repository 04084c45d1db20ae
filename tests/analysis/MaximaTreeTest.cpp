/*
 * Builds maxima trees from synthetic signals and reads the finished documents back byte by byte. A
 * build leaves its document in the record's pvdData and reports through messages, which a
 * collector gathers; a refused or failed build must leave pvdData empty. The sines have known
 * periods, so the number of extrema, the sizes and the level tables can be worked out by hand.
 * Other tests compare runs on one and several threads, make allocations fail one by one, and feed
 * the builders a smoothing that reports too many extrema.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "TreeFixtures.h"
#include "analysis/IntervalRule.h"
#include "analysis/StretchCheck.h"
#include "core/TreeLayout.h"
#include "platform/Failure.h"

using namespace varnel;
using namespace treefx;

namespace {

// 4096 samples of steep sines (no two neighbours equal): 128 and 64 extrema at every
// level of a short maxima tree.
std::vector<std::int16_t> ShortSine() { return Sines(4096, {64}, {12000}); }
// Two extrema per period of 128 samples: 4096 / 128 x 2 = 64, half as many as the short sine.
std::vector<std::int16_t> LongSine() { return Sines(4096, {128}, {12000}); }

// Moves the document out of the record, so the caller owns it. After a refusal the returned block
// is empty, so callers check that before reading the headers.
HeapBlock BuildTree(CVarnel& record, std::uint32_t length, std::int16_t levels, std::uint16_t kind = 0,
              bool logScale = false, std::uint32_t first = 0, std::uint32_t interval = 1) {
    record.MaximaTree(first, length, interval, levels, logScale, true, kind);
    return std::move(record.pvdData);
}

// Finds a channel's records by stepping over the level tables of all channels and, for channel 2,
// over channel 1's records at 16 bytes each. With two channels, 4 levels and 512 records in
// channel 1, channel 2 starts 32 + 8192 = 8224 bytes into the payload. The positions come level
// after level, not sorted overall.
std::vector<std::uint32_t> Positions(const HeapBlock& tree, int channel) {
    const TreeHead head = HeadOf(tree);
    const std::uint8_t* payload = tree.data() + kTreeHeadersSize;
    const std::uint16_t C = HeaderOf(tree.data())->channels;
    const std::uint8_t* recs = payload + std::uint64_t{C} * head.levels * 4 + (channel == 2 ? head.count1 * 16ull : 0);
    std::vector<std::uint32_t> pos;
    for (std::uint32_t i = 0; i < (channel == 2 ? head.count2 : head.count1); ++i) pos.push_back(LoadRec(recs, i).pos);
    return pos;
}

TEST(MaximaTree, OneLevelHoldsLevelZeroOnly) {
    Collect collect;
    CVarnel record;
    Load16(record, ShortSine());
    HeapBlock tree = BuildTree(record, 4096, 1);
    ASSERT_FALSE(tree.empty());
    const TreeHead head = HeadOf(tree);
    EXPECT_TRUE(IdIs(head.treeId, "TREE"));
    EXPECT_EQ(head.kind, TREE_MAXIMA);
    EXPECT_EQ(head.levels, 1u);
    EXPECT_EQ(head.extent, 4096u);
    EXPECT_EQ(head.count1, 128u);
    EXPECT_EQ(head.count2, 0u);
    // One table entry and 128 records of four 32-bit words: 513 x 4 = 2052 bytes.
    EXPECT_EQ(head.dataSize, (1 + 4 * 128) * 4u);
    EXPECT_EQ(tree.size(), kTreeHeadersSize + head.dataSize);
    const WaveHeader* header = HeaderOf(tree.data());
    EXPECT_EQ(header->formatTag, WAVE_FORMAT_VARNEL);
    EXPECT_TRUE(IdIs(header->dataId, "xxxx"));
    EXPECT_EQ(header->dataSize, 0u);
    // The RIFF size still describes the stretch as 16-bit PCM, 8192 bytes plus 36 of header,
    // although the data size is 0.
    EXPECT_EQ(header->riffSize, 4096u * 2 + 36);
    const std::uint8_t* payload = tree.data() + kTreeHeadersSize;
    EXPECT_EQ(LoadU32(payload, 0), 0u);
    // Records in position order; mid and diff against the next one, cyclically.
    for (std::uint32_t k = 0; k < 128; ++k) {
        // The records start 4 bytes in, behind the single table entry.
        TreeRec here = LoadRec(payload + 4, k), next = LoadRec(payload + 4, (k + 1) % 128);
        if (k < 127) {
            EXPECT_LT(here.pos, next.pos);
            EXPECT_EQ(here.mid, here.pos + (next.pos - here.pos) / 2);
        } else {
            // The last extremum looks across the end of the stretch: from 4080 to 16 is 32
            // samples, so the middle is (4080 + 16) % 4096 = 0.
            EXPECT_EQ(here.mid, (here.pos + (next.pos + 4096 - here.pos) / 2) % 4096);
        }
        // The amplitude is the step to the next extremum, so its sign must change from record to
        // record.
        EXPECT_NE(here.ampl, 0.0);
        EXPECT_NE(here.ampl > 0, next.ampl > 0) << k;  // maxima and minima alternate
    }
    // The layout check that documents are held to must find no problem here.
    EXPECT_FALSE(TreeLayoutProblem(*header, head, payload, tree.size() - kTreeHeadersSize));
}

TEST(MaximaTree, SkeletonDiffersOnlyInKind) {
    Collect collect;
    CVarnel record;
    Load16(record, Sines(2048, {300, 77}, {9000, 2500}));
    std::vector<std::uint8_t> tree = Bytes(BuildTree(record, 2048, 24, TREE_MAXIMA));
    std::vector<std::uint8_t> skeleton = Bytes(BuildTree(record, 2048, 24, TREE_SKELETON, true));
    ASSERT_EQ(tree.size(), skeleton.size());
    ASSERT_GT(tree.size(), kTreeHeadersSize);
    // The kind lies 8 bytes into the tree head, behind the 44 bytes of the wave header. Setting
    // this one byte back lets the comparison below cover everything else.
    EXPECT_EQ(skeleton[52], TREE_SKELETON);
    skeleton[52] = TREE_MAXIMA;
    EXPECT_EQ(tree, skeleton);  // the log-scale flag of the second run changes nothing either
}

TEST(MaximaTree, SizeMessagesAndStereoLayout) {
    Collect collect;
    CVarnel record;
    Load16(record, Stereo(ShortSine(), LongSine()), 2);
    HeapBlock tree = BuildTree(record, 4096, 4);
    ASSERT_FALSE(tree.empty());
    ASSERT_EQ(collect.shown().size(), 2u);
    // The first message gives the room reserved from the unsmoothed counts, the second what the
    // records really take. Both are 16 x 192 x 4 = 12288 here, because no extremum vanishes within
    // these four levels.
    EXPECT_EQ(collect.shown()[0], "Huge size: " + std::to_string(16 * (128 + 64) * 4) + "\n");
    EXPECT_EQ(collect.shown()[1], "New Huge size: " + std::to_string(16 * (128 + 64) * 4) + "\n");
    const TreeHead head = HeadOf(tree);
    EXPECT_EQ(head.count1, 4 * 128u);
    EXPECT_EQ(head.count2, 4 * 64u);
    EXPECT_EQ(head.dataSize, (2 * 4 + 4 * (512 + 256)) * 4u);
    EXPECT_EQ(tree.size(), kTreeHeadersSize + head.dataSize);
    const std::uint8_t* payload = tree.data() + kTreeHeadersSize;
    for (std::uint32_t l = 0; l < 4; ++l) {
        EXPECT_EQ(LoadU32(payload, l), 128 * l);
        // Channel 2's table follows channel 1's four entries, 16 bytes on, and counts from 0
        // again: its entries are relative to channel 2's first record.
        EXPECT_EQ(LoadU32(payload + 16, l), 64 * l);
    }
    // Channel 2's records follow channel 1's directly and are those of channel 2 alone.
    CVarnel mono;
    Load16(mono, LongSine());
    HeapBlock alone = BuildTree(mono, 4096, 4);
    EXPECT_EQ(Positions(tree, 2), Positions(alone, 1));
    CVarnel left;
    Load16(left, ShortSine());
    EXPECT_EQ(Positions(tree, 1), Positions(BuildTree(left, 4096, 4), 1));
}

TEST(MaximaTree, FewerExtremaAtCoarseLevelsShrinkTheBuffer) {
    Collect collect;
    CVarnel record;
    // The short sine is the steeper one (3000 / 64 against 12000 / 512), so it makes extrema all
    // along the long sine until the smoothing removes it.
    Load16(record, Sines(1024, {64, 512}, {3000, 12000}));
    HeapBlock tree = BuildTree(record, 1024, 32);
    ASSERT_FALSE(tree.empty());
    const TreeHead head = HeadOf(tree);
    const std::uint8_t* payload = tree.data() + kTreeHeadersSize;
    // The second entry is where level 1 starts, which is the number of extrema at level 0.
    const std::uint32_t finest = LoadU32(payload, 1);
    EXPECT_EQ(finest, 32u);  // 16 cycles of the short sine
    EXPECT_LT(head.count1, 32u * finest);
    EXPECT_EQ(collect.shown()[0], "Huge size: " + std::to_string(16 * 32 * 32) + "\n");
    EXPECT_EQ(collect.shown()[1], "New Huge size: " + std::to_string(16 * head.count1) + "\n");
    EXPECT_EQ(tree.size(), kTreeHeadersSize + (32 + 4 * head.count1) * 4);
    // The table holds only starts, so the last level's count is the total less its start. A long
    // sine that survives has at least one maximum and one minimum.
    std::uint32_t last = LoadU32(payload, 31);
    EXPECT_GE(head.count1 - last, 2u);  // the coarsest level keeps the long sine
}

TEST(MaximaTree, ParallelRunIsByteIdentical) {
    Collect collect;
    CVarnel record;
    LoadDemo(record);
    std::vector<std::uint8_t> one, many;
    {
        // One thread gives the reference for both the bytes and the messages. The stretch ends at
        // 3000 + 2047 x 5 = 13235, so the build also has to pick samples at an offset and an
        // interval.
        record.settings.threads = 1;
        one = Bytes(BuildTree(record, 2048, 48, 0, false, 3000, 5));
    }
    std::vector<std::string> sequentialMessages = collect.shown();
    // Cleared so that the second run's messages can be compared alone.
    collect.clear();
    {
        record.settings.threads = 7;
        many = Bytes(BuildTree(record, 2048, 48, 0, false, 3000, 5));
    }
    ASSERT_GT(one.size(), kTreeHeadersSize);
    EXPECT_EQ(one, many);
    EXPECT_EQ(sequentialMessages, collect.shown());
}

// Each bad argument must give exactly one message, with the text of its own rule, and no
// exception. The outside case fails by one sample: 4 + 1023 x 4 = 4096 in a signal of 4096.
TEST(MaximaTree, RefusesBeforeAnyWork) {
    struct Case {
        const char* name;
        std::uint32_t first, length, interval;
        std::int16_t levels;
        std::uint16_t kind;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"no levels", 0, 1024, 1, 0, 0, kBadLevels},
        {"negative levels", 0, 1024, 1, -3, 0, kBadLevels},
        {"empty stretch", 0, 0, 1, 8, 0, kEmptyStretch},
        {"last sample outside", 4, 1024, 4, 8, 0, kLastSampleExceeds},
        {"huge interval", 0, 2, 0xFFFFFFFFu, 8, 0, kLastSampleExceeds},
        {"full-tree kind", 0, 1024, 1, 8, 2, "A maxima tree is of kind 0 (tree) or 1 (skeleton)."},
    };
    for (const Case& c : cases) {
        Collect collect;
        CVarnel record;
        Load16(record, Sines(4096, {100}, {5000}));
        // A result of an earlier run must not survive a refusal, or a caller would take it for the
        // new one.
        record.pvdData = HeapBlock::allocate(100, "stale");
        record.MaximaTree(c.first, c.length, c.interval, c.levels, false, true, c.kind);
        EXPECT_TRUE(record.pvdData.empty()) << c.name;
        ASSERT_EQ(collect.shown().size(), 1u) << c.name;
        EXPECT_EQ(collect.shown()[0], c.text) << c.name;
    }
    // The last sample may be the signal's last one.
    Collect collect;
    CVarnel record;
    Load16(record, Sines(4096, {100}, {5000}));
    // The last position is 3 + 1023 x 4 = 4095, the highest one allowed.
    record.MaximaTree(3, 1024, 4, 2, false, true, 0);
    EXPECT_FALSE(record.pvdData.empty());
}

TEST(MaximaTree, RefusesARecordWithoutSignal) {
    Collect collect;
    CVarnel empty;
    empty.MaximaTree(0, 16, 1, 4, false, true, 0);
    EXPECT_TRUE(empty.pvdData.empty());
    ASSERT_EQ(collect.shown().size(), 1u);

    // A tree document is no signal either.
    CVarnel source;
    Load16(source, ShortSine());
    source.MaximaTree(0, 4096, 1, 2, false, true, 0);
    CVarnel tree;
    TakeTree(tree, source.pvdData);
    // Building the source tree has already shown its size messages; they must not count towards
    // the refusal.
    collect.clear();
    tree.MaximaTree(0, 16, 1, 4, false, true, 0);
    EXPECT_TRUE(tree.pvdData.empty());
    EXPECT_EQ(collect.shown().size(), 1u);
}

// Lets a later allocation fail in each round until a whole run succeeds, so every allocation of
// the build fails once. A failure must arrive as an exception with a known text and leave no
// result.
TEST(MaximaTree, AllocationFailureLeavesNoResult) {
    Collect collect;
    CVarnel record;
    // On one thread the allocations come in the same order each round, so raising k moves the
    // failure on by one step.
    record.settings.threads = 1;
    Load16(record, Sines(512, {64}, {8000}));
    const std::set<std::string> texts = {"Bad pvd1Data memory Allocation", "Bad pvd2Data memory Allocation",
                                         "Bad Treevoid memory Allocation", "Bad Level1 memory Allocation",
                                         "Bad Treevoid memory ReAllocation", "Bad pdGauss memory Allocation",
                                         "Bad pdTemp memory Allocation"};
    std::set<std::string> seen;
    for (long k = 0;; ++k) {
        HeapBlock::failAfter(k);
        try {
            record.MaximaTree(0, 512, 1, 3, false, true, 0);
            // Switched off straight after the build, on both ways out, so that it cannot strike
            // the test's own work or the next round's setup.
            HeapBlock::failAfter(-1);
            EXPECT_FALSE(record.pvdData.empty());
            break;
        } catch (const Failure& failure) {
            HeapBlock::failAfter(-1);
            EXPECT_TRUE(texts.count(failure.what())) << failure.what();
            seen.insert(failure.what());
            EXPECT_TRUE(record.pvdData.empty());
        }
        // Ends the test if no run ever succeeds; the loop has no other bound.
        ASSERT_LT(k, 100);
    }
    // The result buffer is allocated once its records are known, at its exact size.
    EXPECT_TRUE(seen.count("Bad Treevoid memory Allocation"));
}

}  // namespace

namespace {

// A smoothing that reports two extrema more than the stretch has at level 0.
class OvercountingRecord : public CVarnel {
public:
    // Both smoothing functions are overridden in the same way, so the extra extrema appear
    // whichever of them a tree build calls.
    void SmoothGaussNarrow(double* values, const WaveHeader* header, double level, std::uint32_t n,
                           std::uint32_t* count1, std::uint32_t* count2, ExtremumRec* records1, ExtremumRec* records2,
                           std::int16_t derivative, int progress, int countFlag) override {
        CVarnel::SmoothGaussNarrow(values, header, level, n, count1, count2, records1, records2, derivative, progress,
                                   countFlag);
        Overcount(level, count1, records1);
    }
    void SmoothGauss(double* values, const WaveHeader* header, double level, std::uint32_t n, std::uint32_t* count1,
                     std::uint32_t* count2, ExtremumRec* records1, ExtremumRec* records2, std::int16_t derivative,
                     int progress, int countFlag) override {
        CVarnel::SmoothGauss(values, header, level, n, count1, count2, records1, records2, derivative, progress,
                             countFlag);
        Overcount(level, count1, records1);
    }

private:
    // Remembers the true count at level 0 and raises the count of every other level to two above
    // it. With 32 extrema at level 0, a level that keeps 30 reports 34, and records 30 to 33 are
    // filled with increasing positions and amplitude 0. This works only if level 0 is smoothed
    // first, so the test runs on one thread.
    void Overcount(double level, std::uint32_t* count, ExtremumRec* records) {
        if (level == 0.0) {
            finest_ = *count;
            return;
        }
        for (std::uint32_t i = *count; i < finest_ + 2; ++i) records[i] = ExtremumRec{i, 0, 0.0};
        *count = finest_ + 2;
    }
    std::uint32_t finest_ = 0;
};

// Room is reserved from the level-0 count, so a level with more extrema would write past its
// share. Both builders must throw a failure instead and leave no result.
TEST(MaximaTree, NeverWritesMoreExtremaThanTheStretchHas) {
    Collect collect;
    for (bool full : {false, true}) {
        OvercountingRecord record;
        record.settings.threads = 1;  // the record remembers its level-0 count
        Load16(record, Sines(1024, {64}, {12000}));
        try {
            if (full)
                record.FullTree(0, 1024, 1, 0, false, true, 0);
            else
                record.MaximaTree(0, 1024, 1, 4, false, true, 0);
            // Reached only when the build returns normally, which would mean that the extra
            // extrema went unnoticed.
            ADD_FAILURE() << (full ? "full tree" : "maxima tree") << " accepted the extra extrema";
        } catch (const Failure& f) {
            EXPECT_NE(std::string(f.what()).find("more extrema than"), std::string::npos) << f.what();
        }
        EXPECT_TRUE(record.pvdData.empty());
    }
}

}  // namespace
