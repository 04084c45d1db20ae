/*
 * Builds full extremum trees from short stretches of samples and checks the finished block:
 * header, head, node array and the message shown. Samples come from generated sines or the demo
 * recording and go into a CVarnel record; FullTree leaves its result in the record's pvdData, from
 * where a helper moves it out. A shape check walks the node array by its child indices, and
 * TreeLayoutProblem must find nothing wrong either. Stretches without a tree end in two ways:
 * refused arguments show a text and return, while an analysis that breaks down throws a Failure.
 */
#include <gtest/gtest.h>

#include <set>

#include "TreeFixtures.h"
#include "analysis/StretchCheck.h"
#include "core/TreeLayout.h"
#include "platform/Failure.h"

using namespace varnel;
using namespace treefx;

namespace {

// Moves the result out of the record, so the caller owns the tree and pvdData is empty afterwards.
// If FullTree throws, the move is never reached and the exception goes on to the caller.
HeapBlock BuildFullTree(CVarnel& record, std::uint32_t first, std::uint32_t length, std::uint32_t interval = 1) {
    record.FullTree(first, length, interval, 192, false, true, 0);
    return std::move(record.pvdData);
}

// Checks the shape every full tree of a channel with N extrema has, and returns the
// number of nodes with children.
void ExpectTreeShape(const std::uint8_t* nodes, std::uint32_t N, std::uint32_t length) {
    // Two roots plus three children for each of the N/2 - 1 splits: N = 22 means 10 splits and 2 +
    // 30 = 32 nodes. N must be at least 2, since 0 wraps the unsigned subtraction and 1 leaves no
    // entry for the root checks below.
    const std::uint32_t count = 3 * N / 2 - 1;
    std::uint32_t leaves = 0;
    std::vector<int> parents(count, 0);
    for (std::uint32_t i = 0; i < count; ++i) {
        const TreeNode node = LoadNode(nodes, i);
        // Positions are bounded by twice the length, the figure the head reports as extent (512
        // for 256 samples), while spans are bounded by the length itself.
        EXPECT_LT(node.mid2Coarse, 2 * length) << i;
        EXPECT_LT(node.mid2Fine, 2 * length) << i;
        EXPECT_LT(node.spanCoarse, length) << i;
        EXPECT_GE(node.scaleCoarse, node.scaleFine) << i;
        EXPECT_LE(node.scaleCoarse, 1.0) << i;
        EXPECT_GE(node.scaleFine, 0.0) << i;
        // A first child of -1 marks a leaf; the other two must then be -1 as well, and the split
        // position is not looked at.
        if (node.child[0] == -1) {
            EXPECT_EQ(node.child[1], -1);
            EXPECT_EQ(node.child[2], -1);
            ++leaves;
            continue;
        }
        EXPECT_LT(node.splitMid2, 2 * length) << i;
        for (int t = 0; t < 3; ++t) {
            // Children lie behind their parent, so the links cannot form a cycle. These two are
            // ASSERTs because the index is used on parents and in LoadNode right after; they leave
            // only this function, and the calling test goes on.
            ASSERT_GT(node.child[t], static_cast<std::int32_t>(i));
            ASSERT_LT(node.child[t], static_cast<std::int32_t>(count));
            ++parents[static_cast<std::size_t>(node.child[t])];
            // A child comes into being where its parent ends.
            EXPECT_EQ(LoadNode(nodes, static_cast<std::uint64_t>(node.child[t])).scaleCoarse <= node.scaleFine, true);
        }
        EXPECT_EQ(node.child[1], node.child[0] + 1);
        EXPECT_EQ(node.child[2], node.child[0] + 2);
    }
    EXPECT_EQ(leaves, N);
    // Nodes 0 and 1 are the roots. Exactly one parent for each later node, together with children
    // lying behind parents, means the array is two trees with no orphan and no shared branch.
    EXPECT_EQ(parents[0], 0);
    EXPECT_EQ(parents[1], 0);
    for (std::uint32_t i = 2; i < count; ++i) EXPECT_EQ(parents[i], 1) << i;
}

// The smallest tree: N = 2 gives 3 * 2 / 2 - 1 = 2 nodes, which are roots and leaves at once.
TEST(FullTree, TwoExtremaGiveTwoLeavesAtFullScale) {
    Collect collect;
    CVarnel record;
    Load16(record, Sines(256, {256}, {12000}));
    HeapBlock tree = BuildFullTree(record, 0, 256);
    ASSERT_FALSE(tree.empty());
    const TreeHead head = HeadOf(tree);
    EXPECT_EQ(head.kind, TREE_FULL);
    EXPECT_EQ(head.extent, 512u);
    EXPECT_EQ(head.levels, 0u);
    EXPECT_EQ(head.count1, 2u);
    EXPECT_EQ(head.count2, 0u);
    EXPECT_EQ(head.top1, 2u);
    EXPECT_EQ(head.top2, 0u);
    EXPECT_EQ(head.dataSize, 2 * sizeof(TreeNode));
    ASSERT_EQ(tree.size(), kTreeHeadersSize + 2 * sizeof(TreeNode));
    const std::uint8_t* nodes = tree.data() + kTreeHeadersSize;
    std::uint32_t spans = 0;
    for (int i = 0; i < 2; ++i) {
        const TreeNode node = LoadNode(nodes, static_cast<std::uint64_t>(i));
        EXPECT_EQ(node.scaleCoarse, 1.0);
        EXPECT_EQ(node.scaleFine, 1.0);
        EXPECT_EQ(node.child[0], -1);
        // Both ends of the node lie at scale 1.0, so the two differences belong to the same scale
        // and must agree exactly.
        EXPECT_EQ(node.diffCoarse, node.diffFine);
        spans += node.spanCoarse;
    }
    EXPECT_EQ(spans, 256u);  // the two segments cover the cycle
    EXPECT_EQ(collect.shown(), std::vector<std::string>{"Ready. Huge size: 2\n"});
    const WaveHeader* header = HeaderOf(tree.data());
    EXPECT_EQ(header->formatTag, WAVE_FORMAT_VARNEL);
    // The RIFF size describes the stretch as 16-bit PCM, 2 * 256 + 36 = 548, and not the node
    // array, whose size stands in head.dataSize.
    EXPECT_EQ(header->riffSize, 2u * 256 + 36);
    EXPECT_FALSE(TreeLayoutProblem(*header, head, nodes, tree.size() - kTreeHeadersSize));
}

// 256 samples of the demo from `first` on; these stretches complete their tree.
std::vector<std::int16_t> DemoStretch(std::uint32_t first, std::uint32_t length = 256) {
    // Copies the samples, because the demo record ends with this function. Nothing here checks the
    // range, so first + length must stay within the demo.
    CVarnel demo;
    LoadDemo(demo);
    const std::int16_t* samples = demo.pSamples16 + first;
    return {samples, samples + length};
}

TEST(FullTree, EveryChannelHoldsItsWholeGenealogy) {
    for (std::uint32_t first : {16500u, 19500u, 51000u}) {
        Collect collect;
        CVarnel record;
        Load16(record, DemoStretch(first));
        HeapBlock tree = BuildFullTree(record, 0, 256);
        ASSERT_FALSE(tree.empty()) << first << ": " << (collect.shown().empty() ? "" : collect.shown().back());
        const TreeHead head = HeadOf(tree);
        const std::uint32_t N = head.count1;
        // Makes sure that the shape check meets real splits and not just two lone leaves.
        EXPECT_GT(N, 20u) << first;
        EXPECT_EQ(head.dataSize, (3 * N / 2 - 1) * sizeof(TreeNode)) << first;
        EXPECT_EQ(collect.shown(), std::vector<std::string>{"Ready. Huge size: " + std::to_string(3 * N / 2 - 1) + "\n"});
        ExpectTreeShape(tree.data() + kTreeHeadersSize, N, 256);
        EXPECT_FALSE(TreeLayoutProblem(*HeaderOf(tree.data()), head, tree.data() + kTreeHeadersSize, head.dataSize));
    }
}

TEST(FullTree, StereoHoldsBothChannelsArraysInTurn) {
    Collect collect;
    const std::vector<std::int16_t> left = DemoStretch(16500), right = DemoStretch(51000);
    CVarnel one, two, both;
    Load16(one, left);
    Load16(two, right);
    Load16(both, Stereo(left, right), 2);
    HeapBlock tree1 = BuildFullTree(one, 0, 256), tree2 = BuildFullTree(two, 0, 256);
    // Drops the messages of the two mono runs, so the comparison at the end sees just the stereo
    // one.
    collect.clear();
    HeapBlock tree = BuildFullTree(both, 0, 256);
    ASSERT_FALSE(tree.empty());
    const TreeHead head = HeadOf(tree);
    EXPECT_EQ(head.count1, HeadOf(tree1).count1);
    EXPECT_EQ(head.count2, HeadOf(tree2).count1);
    EXPECT_EQ(head.top2, 2u);
    EXPECT_EQ(head.extent, 512u);
    EXPECT_EQ(HeaderOf(tree.data())->riffSize, 2u * 2 * 256 + 36);
    // The dither of each channel's conversion starts from the same seed, so each
    // channel's array is exactly that of the channel analysed alone.
    std::vector<std::uint8_t> expected(tree1.data() + kTreeHeadersSize, tree1.data() + tree1.size());
    // Equality with the plain concatenation also covers the child indices: channel 2's count from
    // its own node 0 and are not shifted by channel 1's nodes.
    expected.insert(expected.end(), tree2.data() + kTreeHeadersSize, tree2.data() + tree2.size());
    EXPECT_EQ(std::vector<std::uint8_t>(tree.data() + kTreeHeadersSize, tree.data() + tree.size()), expected);
    const std::uint32_t nodes = (3 * head.count1 / 2 - 1) + (3 * head.count2 / 2 - 1);
    EXPECT_EQ(collect.shown(), std::vector<std::string>{"Ready. Huge size: " + std::to_string(nodes) + "\n"});
}

TEST(FullTree, ParallelRunIsByteIdentical) {
    Collect collect;
    CVarnel record;
    LoadDemo(record);
    for (std::uint32_t first : {16500u, 0u, 10500u}) {  // one completes, two stop on their failure
        std::vector<std::uint8_t> one, many;
        std::string failOne, failMany;
        {
            record.settings.threads = 1;
            // When FullTree throws, the assignment does not happen and the vector stays empty. For
            // such a stretch the byte comparison below compares two empty vectors, and the failure
            // text and messages carry the check.
            try { one = Bytes(BuildFullTree(record, first, 256)); } catch (const Failure& f) { failOne = f.what(); }
        }
        const std::vector<std::string> shownOne = collect.shown();
        collect.clear();
        {
            record.settings.threads = 9;
            try { many = Bytes(BuildFullTree(record, first, 256)); } catch (const Failure& f) { failMany = f.what(); }
        }
        EXPECT_EQ(one, many) << first;
        EXPECT_EQ(failOne, failMany) << first;
        EXPECT_EQ(shownOne, collect.shown()) << first;
        EXPECT_TRUE(record.pvdData.empty());
        collect.clear();
    }
}

TEST(FullTree, FailureTextsLeaveNoResult) {
    // Stretches of the demo that stop with a failure of the walk or of the coarsest
    // range; none of them leaves a result behind.
    Collect collect;
    CVarnel record;
    LoadDemo(record);
    std::set<std::string> seen;
    for (std::uint32_t first : {0u, 10500u}) {
        // Puts a block in place beforehand, so an empty pvdData afterwards shows that the old
        // result was dropped, not merely that no new one was written.
        record.pvdData = HeapBlock::allocate(8, "stale");
        try {
            record.FullTree(first, 256, 1, 192, false, true, 0);
            ADD_FAILURE() << first << " completed";
        } catch (const Failure& f) {
            seen.insert(f.what());
        }
        EXPECT_TRUE(record.pvdData.empty());
    }
    // Two stretches and two texts, so each stretch has to fail differently; the set does not say
    // which one gives which text.
    EXPECT_EQ(seen, (std::set<std::string>{"Bad matching Pursuit, too many bifurcations",
                                           "Bad Smoothing, not 2 extrema, or bad structure"}));
}

// The conversion's dither breaks every tie, so only a one-sample stretch has no
// extremum at all.
TEST(FullTree, RefusesStretchesWithoutAPair) {
    struct Case {
        const char* name;
        std::vector<std::int16_t> samples;
        std::uint32_t length, interval;
        std::string text;
    };
    // The last case takes 33 samples at interval 2, which runs past the 64 loaded ones although 33
    // alone would fit.
    const std::vector<Case> cases = {
        {"one sample", std::vector<std::int16_t>(64, 300), 1, 1, kTooFewExtrema},
        {"empty", std::vector<std::int16_t>(64, 300), 0, 1, kEmptyStretch},
        {"beyond the end", std::vector<std::int16_t>(64, 300), 33, 2, "Sorry, last sample exceeds full size.\n Please retry"},
    };
    for (const Case& c : cases) {
        Collect collect;
        CVarnel record;
        Load16(record, c.samples);
        record.FullTree(0, c.length, c.interval, 192, false, true, 0);
        EXPECT_TRUE(record.pvdData.empty()) << c.name;
        EXPECT_EQ(collect.shown(), std::vector<std::string>{c.text}) << c.name;
        collect.clear();
        // The histogram has to refuse the same stretches with the same texts; the clear before it
        // keeps the tree's message out of the comparison.
        record.FullHistogram(0, c.length, c.interval, 192, false, true, 0);
        EXPECT_TRUE(record.pvdData.empty()) << c.name;
        EXPECT_EQ(collect.shown(), std::vector<std::string>{c.text}) << c.name;
    }
}

}  // namespace
