// The layout check of tree documents: every way a head can send a reader outside the
// payload is caught, and what the producers write passes.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>

#include "core/TreeLayout.h"
#include "WavFixtures.h"

using namespace fixtures;

namespace {

// Splits a file into its 44-byte wave header, its 44-byte tree head and the payload behind them,
// and returns the checker's complaint, or nothing if the layout is sound. The file must hold at
// least 88 bytes, because the copies and the subtraction do not test for less. Copying into
// structs avoids reading them through a byte pointer that may not be aligned.
std::optional<std::string> ProblemOf(const Bytes& file) {
    varnel::WaveHeader header;
    varnel::TreeHead head;
    std::memcpy(&header, file.data(), 44);
    std::memcpy(&head, file.data() + 44, 44);
    return varnel::TreeLayoutProblem(header, head, file.data() + 88, file.size() - 88);
}

// Offsets in a tree-document file.
constexpr std::size_t kChannels = 22, kBits = 34, kMarker = 36, kMarkerSize = 40, kKind = 52, kCount1 = 64,
                      kCount2 = 68, kTop1 = 72, kTop2 = 76, kDataSize = 84, kPayload = 88;
// Three 4-byte child indexes start here and end at 88, the size of a node.
constexpr std::size_t kChild0 = 76;  // within a node

// Counts nodes over the whole payload, so in the stereo file channel 2 starts at Node(5), behind
// the 5 nodes of channel 1.
std::size_t Node(std::size_t i) { return kPayload + i * 88; }

}  // namespace

TEST(TreeLayout, WhatTheProducersWritePasses) {
    for (const Bytes& file : {StereoMaximaTree(), StereoMaximaTree(varnel::TREE_SKELETON), MonoOneLevelTree(),
                              StereoFullTree()}) {
        auto problem = ProblemOf(file);
        EXPECT_FALSE(problem) << *problem;
    }
    // A larger payload than the arrays need is allowed; so is a level without extrema.
    Bytes longer = StereoMaximaTree();
    for (int i = 0; i < 8; ++i) longer.push_back(0);
    // The announced size grows with the file; the check compares it with the bytes present.
    Set32(longer, kDataSize, Get32(longer, kDataSize) + 8);
    EXPECT_FALSE(ProblemOf(longer));
    Bytes emptyLevel = StereoMaximaTree();
    Set32(emptyLevel, kPayload + 4, 0);  // channel 1: level 0 empty, level 1 holds all 6
    EXPECT_FALSE(ProblemOf(emptyLevel));
}

TEST(TreeLayout, EveryHeadThatLeadsOutsideThePayloadIsRefused) {
    // Each build starts from a fresh valid file and damages it, so the cases do not affect one
    // another. The mentioned text ties a refusal to the intended rule, since a damaged file could
    // also be refused for another reason.
    struct Case {
        const char* name;
        std::function<Bytes()> build;
        const char* mentions;
    } cases[] = {
        {"kind 3", [] { Bytes b = StereoMaximaTree(); Set16(b, kKind, 3); return b; }, "unknown kind 3"},
        {"three channels", [] { Bytes b = StereoFullTree(); Set16(b, kChannels, 3); return b; }, "3 channels"},
        {"no channels", [] { Bytes b = MonoOneLevelTree(); Set16(b, kChannels, 0); return b; }, "0 channels"},
        {"bits 0", [] { Bytes b = MonoOneLevelTree(); Set16(b, kBits, 0); return b; }, "0 bits"},
        {"marker chunk with a size", [] { Bytes b = StereoMaximaTree(); Set32(b, kMarkerSize, 8); return b; },
         "size 8"},
        {"marker chunk renamed", [] { Bytes b = StereoMaximaTree(); std::memcpy(&b[kMarker], "data", 4); return b; },
         "marker"},
        {"head announces more payload than present",
         [] { Bytes b = StereoFullTree(); Set32(b, kDataSize, Get32(b, kDataSize) + 88); return b; }, "announces"},
        {"one record more than the payload holds",
         [] { Bytes b = StereoMaximaTree(); Set32(b, kCount1, 7); return b; }, "records need"},
        {"record count overflowing 32-bit byte math",
         [] { Bytes b = StereoMaximaTree(); Set32(b, kCount2, 0x40000000); return b; }, "records need"},
        {"level entry beyond the record count",
         [] { Bytes b = StereoMaximaTree(); Set32(b, kPayload + 4, 7); return b; }, "beyond its 6 records"},
        {"level table of channel 2 decreasing",
         [] { Bytes b = StereoMaximaTree(); Set32(b, kPayload + 8, 3); return b; }, "channel 2 decreases"},
        {"single-level table entry beyond the count",
         [] { Bytes b = MonoOneLevelTree(); Set32(b, kPayload, 4); return b; }, "beyond its 3 records"},
        {"child beyond the array", [] { Bytes b = StereoFullTree(); Set32(b, Node(0) + kChild0 + 8, 5); return b; },
         "child 5"},
        {"child naming its parent", [] { Bytes b = StereoFullTree(); Set32(b, Node(0) + kChild0, 0); return b; },
         "child 0"},
        {"child naming an earlier node",
         [] {
             Bytes b = StereoFullTree();
             // Gives node 3 the children 4, 4 and 1. Index 1 lies before the node itself; with
             // children limited to higher indexes, a walk down the tree cannot run in circles.
             for (std::uint32_t k = 0; k < 3; ++k) Set32(b, Node(3) + kChild0 + 4 * k, k == 2 ? 1 : 4);
             return b;
         },
         "node 3 of channel 1"},
        {"half a leaf", [] { Bytes b = StereoFullTree(); Set32(b, Node(1) + kChild0 + 4, 3); return b; }, "child -1"},
        {"channel 2 child outside its own array",
         [] {
             Bytes b = StereoFullTree();
             // Gives the first node of channel 2 the children 2, 3 and 4. Channel 1 has nodes with
             // these numbers, but indexes count within a channel's own array, and channel 2's is
             // shorter.
             for (std::uint32_t k = 0; k < 3; ++k) Set32(b, Node(5) + kChild0 + 4 * k, 2 + k);
             return b;
         },
         "channel 2"},
        {"extremum count overflowing", [] { Bytes b = StereoFullTree(); Set32(b, kCount1, 0x60000000); return b; },
         "node count"},
        {"top count above 3 N", [] { Bytes b = StereoFullTree(); Set32(b, kTop2, 7); return b; }, "node count"},
        {"more nodes than the payload holds", [] { Bytes b = StereoFullTree(); Set32(b, kCount1, 6); return b; },
         "node arrays need"},
        {"fewer top nodes make more nodes", [] { Bytes b = StereoFullTree(); Set32(b, kTop1, 0); return b; },
         "node arrays need"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto problem = ProblemOf(c.build());
        ASSERT_TRUE(problem);
        // A search backwards from position 0 can match just at the start, so this tests that the
        // message begins with the common prefix.
        EXPECT_EQ(problem->rfind("Damaged tree document: ", 0), 0u) << *problem;
        EXPECT_NE(problem->find(c.mentions), std::string::npos) << *problem;
    }
}

TEST(TreeLayout, NodeCountOfAFullTree) {
    // The count is (3 N - T) / 2 for N extrema and T top nodes: (6 - 2) / 2 = 2 here, and (12 - 2)
    // / 2 = 5 below. Lowering T by 2 therefore adds a node, which is how a smaller top count can
    // outgrow the payload.
    EXPECT_EQ(varnel::FullTreeNodeCount(2, 2), 2u);
    EXPECT_EQ(varnel::FullTreeNodeCount(4, 2), 5u);
    EXPECT_EQ(varnel::FullTreeNodeCount(0, 0), 0u);
    // The largest N whose triple still fits 32 bits: 3 * 0x55555555 = 0xFFFFFFFF. One more gives
    // 0x100000002, which has to be refused and not wrapped round to 2.
    EXPECT_EQ(varnel::FullTreeNodeCount(0x55555555, 2), (0xFFFFFFFFull - 2) / 2);
    EXPECT_FALSE(varnel::FullTreeNodeCount(0x55555556, 2));
    // Four top nodes are more than the 3 * 1 that one extremum allows, so the subtraction would go
    // below zero.
    EXPECT_FALSE(varnel::FullTreeNodeCount(1, 4));
}

// A full tree may have more than two roots (the complete full tree's widest smoothing
// can leave more extrema): the first T nodes are roots, every later node has exactly
// one parent.
TEST(TreeLayout, FullTreeRootsAndParents) {
    // Mono, N = 6, T = 4: roots 0 to 3, root 2 splits into nodes 4 to 6; 7 nodes.
    auto tree = [](std::vector<std::array<std::int32_t, 3>> children, std::uint32_t top) {
        Bytes payload;
        for (const auto& c : children) PutNode(payload, c[0], c[1], c[2]);
        const auto dataSize = static_cast<std::uint32_t>(payload.size());
        // The node count formula solved for N: 7 nodes with 4 roots give (14 + 4) / 3 = 6. The
        // node lists below are chosen so that the division leaves no remainder; otherwise the head
        // would not match the payload.
        const std::uint32_t N = (2 * static_cast<std::uint32_t>(children.size()) + top) / 3;
        return TreeFile({varnel::WAVE_FORMAT_VARNEL, 1, 11025, 16},
                        varnel::MakeTreeHead(varnel::TREE_FULL, 32, 0, N, 0, top, 0, dataSize), payload, 16 * 2 + 36);
    };
    // A leaf has -1 in all three places; a mix of -1 and real indexes is refused as half a leaf.
    const std::array<std::int32_t, 3> leaf{-1, -1, -1};
    EXPECT_FALSE(ProblemOf(tree({leaf, leaf, {4, 5, 6}, leaf, leaf, leaf, leaf}, 4)));
    // All three have T = 2, so nodes 0 and 1 are the roots. In the first, node 0 names root 1 as a
    // child; in the second, both roots name nodes 2 to 4. In the third, node 0 names 3 to 5, so
    // node 2 has no parent and is reported ahead of 6 and 7, which have none either.
    struct Case {
        const char* name;
        Bytes file;
        const char* mentions;
    } cases[] = {
        {"a root named as a child", tree({{1, 2, 3}, leaf, leaf, leaf, leaf}, 2), "root named"},
        {"two parents", tree({{2, 3, 4}, {2, 3, 4}, leaf, leaf, leaf, leaf, leaf, leaf}, 2), "second parent"},
        {"an orphan", tree({{3, 4, 5}, leaf, leaf, leaf, leaf, leaf, leaf, leaf}, 2), "node 2 of channel 1 is neither"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto problem = ProblemOf(c.file);
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(c.mentions), std::string::npos) << *problem;
    }
}
