#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "analysis/CyclicAlignment.h"
#include "analysis/GrowingTree.h"

using namespace varnel;

namespace {

// An alternating list from positions, starting with a maximum when `maxFirst`.
std::vector<ExtremumRec> List(std::vector<std::uint32_t> positions, bool maxFirst = true) {
    std::vector<ExtremumRec> list;
    for (std::size_t i = 0; i < positions.size(); ++i)
        list.push_back({positions[i], 0, ((i % 2 == 0) == maxFirst) ? 100.0 + static_cast<double>(i) : -100.0 - static_cast<double>(i)});
    return list;
}

TEST(CyclicAlignment, KeepsOrderAndKindsAndMovesTheExtremaLeast) {
    struct Case {
        const char* name;
        std::vector<ExtremumRec> A, B;
        std::vector<std::uint32_t> match;  // empty: no alignment
        bool unique;
        std::uint64_t cost;
    };
    const std::uint32_t L = 100;
    const std::vector<Case> cases = {
        {"same places", List({10, 60}), List({10, 60}), {0, 1}, true, 0},
        {"both moved", List({10, 60}), List({12, 57}), {0, 1}, true, 5},
        // B starts with a minimum: A's maximum goes to B[1].
        {"kinds decide the rotation", List({10, 60}), List({55, 11}, false), {1, 0}, true, 6},
        {"a new pair inside the second segment", List({10, 60}), List({10, 60, 80, 90}), {0, 1}, true, 0},
        {"a new pair across the end of the cycle", List({10, 60}), List({5, 10, 60, 95}, false), {1, 2}, true, 0},
        {"a new pair beside a moved maximum", List({20, 60}), List({22, 24, 27, 60}), {0, 3}, true, 2},
        // The maximum at 50 is as near the one at 40 as the one at 60.
        {"a tie", List({50, 0}), List({40, 45, 60, 0}), {0, 3}, false, 10},
        {"the finer list has fewer extrema", List({10, 30, 50, 70}), List({10, 50}), {}, true, 0},
        {"an odd difference", List({10, 60}), List({10, 30, 60}), {}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = AlignCyclic(c.A.data(), static_cast<std::uint32_t>(c.A.size()), c.B.data(),
                                     static_cast<std::uint32_t>(c.B.size()), L);
        if (c.match.empty()) {
            EXPECT_FALSE(got);
            continue;
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(got->match, c.match);
        EXPECT_EQ(got->unique, c.unique);
        EXPECT_EQ(got->cost, c.cost);
    }
}

// Long lists with one new pair each: the alignment finds the pair wherever it is and
// leaves every other extremum where it was.
TEST(CyclicAlignment, FindsOneNewPairAnywhereInALongList) {
    const std::uint32_t L = 4000;
    std::vector<std::uint32_t> places;
    for (std::uint32_t p = 5; p < L; p += 20) places.push_back(p);
    const std::vector<ExtremumRec> A = List(places);
    for (std::size_t at = 0; at < places.size(); at += 37) {
        std::vector<std::uint32_t> finer = places;
        finer.insert(finer.begin() + static_cast<std::ptrdiff_t>(at) + 1, {places[at] + 7, places[at] + 9});
        std::vector<ExtremumRec> B = List(finer);
        const auto got = AlignCyclic(A.data(), static_cast<std::uint32_t>(A.size()), B.data(),
                                     static_cast<std::uint32_t>(B.size()), L);
        ASSERT_TRUE(got) << at;
        EXPECT_EQ(got->cost, 0u) << at;
        for (std::uint32_t i = 0; i < A.size(); ++i) EXPECT_EQ(B[got->match[i]].pos, A[i].pos) << at << " " << i;
    }
}

std::vector<TreeNode> Nodes(const GrowingTree& tree) {
    HeapBlock block = tree.take();
    std::vector<TreeNode> nodes(block.size() / sizeof(TreeNode));
    for (std::size_t i = 0; i < nodes.size(); ++i) nodes[i] = LoadNode(block.data(), i);
    return nodes;
}

// A split the tree forgets leaves the nodes it had before it; three roots become one
// root spanning them.
TEST(GrowingTree, ForgetsASplitOrThreeRoots) {
    const ScaleList top{1.0, List({10, 40, 60, 80})};
    GrowingTree tree(top, 100);
    tree.fineEnds(top, 0);
    const std::vector<TreeNode> before = Nodes(tree);
    const ScaleList finer{0.5, List({10, 20, 30, 40, 60, 80})};
    tree.split(0, finer[0], finer[1], finer[2], finer[3], 0.5);
    ASSERT_EQ(Nodes(tree).size(), 7u);
    EXPECT_EQ(Nodes(tree)[0].child[0], 4);
    EXPECT_EQ(tree.forgetPair(), 0);  // listed segments 0 to 2 are the split's children
    const std::vector<TreeNode> after = Nodes(tree);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(std::memcmp(&after[i], &before[i], sizeof(TreeNode)), 0) << i;
    EXPECT_EQ(tree.listed(), 4u);

    // The lost pair is the split's second new extremum (30) and the end of its segment
    // (40): listed segments 1 (20-30), 2 (30-40) and 3 (40-60) come first; the split
    // is undone and the segment before it (the split's first child) becomes segment 0.
    tree.split(0, finer[0], finer[1], finer[2], finer[3], 0.5);
    tree.rotate(1);
    EXPECT_EQ(tree.forgetPair(), -1);
    EXPECT_EQ(Nodes(tree).size(), before.size());
    EXPECT_EQ(tree.listed(), 4u);

    EXPECT_EQ(tree.forgetPair(), 0);  // roots 0, 1 and 2: 10-40, 40-60, 60-80
    const std::vector<TreeNode> merged = Nodes(tree);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(tree.roots(), 2u);
    EXPECT_EQ(merged[0].spanCoarse, 70u);
    EXPECT_EQ(merged[0].mid2Coarse, 2u * 10 + 70);
    EXPECT_EQ(merged[0].diffCoarse, top[3].ampl - top[0].ampl);
    EXPECT_EQ(tree.forgetPair(), GrowingTree::kNotForgotten);  // two roots stay
}

// A pair no single split made: the lowest node holding its three segments forgets its
// splits and stands for them; under different roots, three roots become one; with
// two roots left nothing changes.
TEST(GrowingTree, CollapsesTheLowestNodeOrThreeRoots) {
    const ScaleList top{1.0, List({10, 40, 60, 80})};
    GrowingTree tree(top, 100);
    const std::vector<TreeNode> before = Nodes(tree);
    const ScaleList finer{0.5, List({10, 20, 30, 40, 60, 80})};
    tree.split(0, finer[0], finer[1], finer[2], finer[3], 0.5);
    const ScaleList finest{0.4, List({10, 20, 30, 33, 36, 40, 60, 80})};
    tree.split(2, finest[2], finest[3], finest[4], finest[5], 0.4);  // 30-40 at 33, 36
    ASSERT_EQ(tree.listed(), 8u);
    // The pair 20, 30: segments 10-20, 20-30 and 30-33, all below root 0, which then
    // stands for its five segments.
    ASSERT_EQ(tree.forgetPair(), GrowingTree::kNotForgotten);
    const auto run = tree.collapse();
    ASSERT_TRUE(run);
    EXPECT_EQ(run->first, 0u);
    EXPECT_EQ(run->count, 5u);
    EXPECT_EQ(tree.listed(), 4u);
    const std::vector<TreeNode> after = Nodes(tree);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(std::memcmp(&after[i], &before[i], sizeof(TreeNode)), 0) << i;

    // Roots 10-40, 40-60, 60-80, 80-10; 40-60 split at 45, 50. The pair 40, 45 lies
    // under roots 0 and 1: they and root 2 (the one after) become one, 10-80.
    const std::vector<ExtremumRec> second = List({40, 45, 50, 60}, false);
    tree.split(1, second[0], second[1], second[2], second[3], 0.5);
    ASSERT_EQ(tree.listed(), 6u);
    const auto roots = tree.collapse();
    ASSERT_TRUE(roots);
    EXPECT_EQ(roots->first, 0u);
    EXPECT_EQ(roots->count, 5u);
    EXPECT_EQ(tree.roots(), 2u);
    const std::vector<TreeNode> merged = Nodes(tree);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].spanCoarse, 70u);
    EXPECT_EQ(merged[0].mid2Coarse, 2u * 10 + 70);
    EXPECT_EQ(merged[0].child[0], -1);

    // Two roots, 10-80 and 80-10, the first split at 20, 30: the pair 80, 10 lies
    // under both, and two roots cannot become fewer.
    const std::vector<ExtremumRec> first = List({10, 20, 30, 80});
    tree.split(0, first[0], first[1], first[2], first[3], 0.5);
    tree.rotate(2);  // 30-80, 80-10, 10-20, 20-30
    EXPECT_FALSE(tree.collapse());
    EXPECT_EQ(tree.listed(), 4u);
    EXPECT_EQ(Nodes(tree).size(), 5u);
}

}  // namespace
