// Adopting a result: a double buffer becomes PCM samples, a tree document is copied
// with its pointers; anything else leaves the record as it was.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstring>
#include <utility>
#include <vector>

#include "core/Varnel.h"
#include "platform/Failure.h"
#include "platform/HeapBlock.h"
#include "support/SignalFixtures.h"
#include "support/TreeDocument.h"

using namespace varnel;
using testfx::DoubleBlock;
using testfx::PcmHeader;
using testfx::TreeDocument;
using varnel::MakeTreeHead;

namespace {

// Maxima tree, mono, 2 levels, 3 records: level table {0, 2}, then the records.
HeapBlock MaximaTree(std::uint16_t kind) {
    // The payload is 8 bytes of level table followed by 48 bytes of records, 56 in all. It starts
    // zeroed, so entry 0 of the level table already says that level 0 begins at record 0.
    std::vector<std::uint8_t> payload(2 * 4 + 3 * 16, 0);
    // Entry 1 of the table: level 1 begins at record 2, so level 0 owns records 0 and 1.
    StoreU32(payload.data(), 1, 2);
    // Each record gets its own numbers, so a pointer that is off by one record reads a wrong
    // value: record 2 has 25 in its middle field, record 1 has 15.
    for (std::uint32_t r = 0; r < 3; ++r) StoreRec(payload.data() + 8, r, TreeRec{r * 10, r * 10 + 5, 1.5 * r});
    return TreeDocument(1, MakeTreeHead(kind, 64, 2, 3, 0, 0, 0, static_cast<std::uint32_t>(payload.size())), payload);
}

// Full tree, stereo: channel 1 has N1 = 2 extrema (two leaves), channel 2 has N2 = 4
// (5 nodes: its node 0 splits into its nodes 2, 3 and 4).
HeapBlock FullTree() {
    // A channel with N extrema and top T takes (3 x N - T) div 2 nodes: (6 - 2) div 2 = 2 for
    // channel 1 and (12 - 2) div 2 = 5 for channel 2.
    std::vector<TreeNode> nodes(2 + 5);
    // A leaf has -1 in all three child fields. Zero would not do, as it is the index of an
    // existing node.
    for (auto& node : nodes) node.child[0] = node.child[1] = node.child[2] = -1;
    TreeNode& split = nodes[2];  // channel 2's node 0
    // Child indices count from the channel's own first node, so these are 2, 3 and 4 although the
    // nodes sit at 4, 5 and 6 of the shared array.
    split.child[0] = 2;
    split.child[1] = 3;
    split.child[2] = 4;
    std::vector<std::uint8_t> payload(nodes.size() * sizeof(TreeNode));
    for (std::size_t i = 0; i < nodes.size(); ++i) StoreNode(payload.data(), i, nodes[i]);
    return TreeDocument(2, MakeTreeHead(TREE_FULL, 64, 0, 2, 4, 2, 2, static_cast<std::uint32_t>(payload.size())), payload);
}

// Takes a copy, so that a snapshot stays valid for comparison after the record has replaced or
// resized its buffer.
std::vector<std::uint8_t> BufferBytes(const CVarnel& record) {
    return {record.pBuffer.data(), record.pBuffer.data() + record.pBuffer.size()};
}

// A record holding a small 16-bit signal, to see that refusals leave it alone.
void LoadSignal(CVarnel& record) {
    // A 16-bit sample is the double divided by 65536, so the record ends up holding 5, -7 and 300.
    HeapBlock source = DoubleBlock(PcmHeader(1, 16, 6), {65536.0 * 5, 65536.0 * -7, 65536.0 * 300});
    // A fatal assertion here leaves only this helper, not the test that called it.
    ASSERT_TRUE(record.AdoptResult(source));
}

}  // namespace

// Follows one result through the conversion: the doubles come as all of channel 1, then all of
// channel 2, and must leave as interleaved integers behind an unchanged header.
TEST(AdoptResult, DoubleBufferBecomesInterleavedPcm) {
    CVarnel record;
    // Stereo 16-bit, 3 frames; doubles channel-major.
    HeapBlock result = DoubleBlock(PcmHeader(2, 16, 12), {65536.0 * 1, 65536.0 * 2, 65536.0 * 3, 65536.0 * -4,
                                                           65536.0 * -5, 2147483647.0});
    ASSERT_TRUE(record.AdoptResult(result));
    // The size follows the header's 12 data bytes, not the 48 bytes the six doubles take.
    EXPECT_EQ(record.pBuffer.size(), 12u + 44);
    EXPECT_EQ(std::memcmp(record.pBuffer.data(), result.data(), 44), 0);
    EXPECT_EQ(std::memcmp(&record.wavHeader, result.data(), 44), 0);
    std::int16_t samples[6];
    std::memcpy(samples, record.pBuffer.data() + 44, 12);
    // Frame 0 pairs double 0 with double 3, which gives 1 and -4. The last value, 2147483647 /
    // 65536, is just under 32768 and must become 32767, as rounding up would wrap to -32768.
    const std::int16_t expected[6] = {1, -4, 2, -5, 3, 32767};
    EXPECT_EQ(std::memcmp(samples, expected, sizeof samples), 0);
    // The three typed pointers are views of the same first sample byte and have to be set again
    // whenever the buffer changes.
    EXPECT_EQ(record.pSamples8, record.pBuffer.data() + 44);
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(record.pSamples16), record.pBuffer.data() + 44);
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(record.pValues), record.pBuffer.data() + 44);

    // 8-bit: bytes around 128.
    HeapBlock bytes = DoubleBlock(PcmHeader(1, 8, 3), {0.0, 16777216.0 * 100, -2147483647.0});
    // The same record is used again, so the buffer also has to shrink, from 56 bytes to 47, and
    // the pointers have to follow.
    ASSERT_TRUE(record.AdoptResult(bytes));
    ASSERT_EQ(record.pBuffer.size(), 47u);
    EXPECT_EQ(record.pBuffer.data()[44], 128);
    // For 8 bits the divisor is 16777216, and 128 is added because such samples are unsigned: 100
    // + 128 = 228.
    EXPECT_EQ(record.pBuffer.data()[45], 228);
    // The quotient is just above -128, so adding 128 first gives almost 0 and then 0. Cutting it
    // to -127 before the addition would give 1.
    EXPECT_EQ(record.pBuffer.data()[46], 0);
}

TEST(AdoptResult, TreeDocumentsKeepTheirBytesAndGetTheirPointers) {
    // Both kinds share one layout, so a single builder and a single set of offsets serve them.
    for (std::uint16_t kind : {TREE_MAXIMA, TREE_SKELETON}) {
        CVarnel record;
        HeapBlock tree = MaximaTree(kind);
        ASSERT_TRUE(record.AdoptResult(tree));
        ASSERT_EQ(record.pBuffer.size(), tree.size());
        EXPECT_EQ(std::memcmp(record.pBuffer.data(), tree.data(), tree.size()), 0);
        EXPECT_EQ(record.treeHead.kind, kind);
        // The payload starts after the 44-byte wave header and the 44-byte tree head.
        std::uint8_t* payload = record.pBuffer.data() + 88;
        EXPECT_EQ(record.pSamples8, payload);
        EXPECT_EQ(record.pLevels1, payload);
        // A mono tree has no second level table, so this pointer stands at the end of the first
        // one, which is also where the records begin.
        EXPECT_EQ(record.pLevels2, payload + 8);
        EXPECT_EQ(record.pRecs1, payload + 8);
        // Without a second channel this is the end of the buffer, 8 + 48 = 56 bytes into the
        // payload, and there is nothing to read behind it.
        EXPECT_EQ(record.pRecs2, payload + 8 + 3 * 16);
        EXPECT_EQ(LoadRec(record.pRecs1, 2).mid, 25u);
    }
    CVarnel record;
    HeapBlock tree = FullTree();
    ASSERT_TRUE(record.AdoptResult(tree));
    // A stored node takes 88 bytes, so the seven nodes happen to be multiples of the same number
    // as the offset in front of them.
    ASSERT_EQ(record.pBuffer.size(), 88u + 7 * 88);
    EXPECT_EQ(record.pNodes1, record.pBuffer.data() + 88);
    // (3 x count1 - top1) div 2 = 2 nodes of channel 1 before channel 2's.
    EXPECT_EQ(record.pNodes2, record.pBuffer.data() + 88 + 2 * 88);
    // A full tree is walked through its child indices and has no level table, so the level pointer
    // is null instead of pointing at nodes.
    EXPECT_EQ(record.pLevels1, nullptr);
}

// A result handed over is taken as it stands when it is a tree document that fills
// its buffer exactly (a whole recording's tree is not held twice); a tree with room to
// spare, a double buffer and a damaged tree are adopted or refused as before, the
// result left as it was.
TEST(AdoptResult, AHandedOverTreeIsTakenWithoutACopy) {
    {
        CVarnel record;
        HeapBlock tree = MaximaTree(TREE_SKELETON);
        // The address is noted before the move, because an equal address afterwards is what tells
        // a takeover from a copy with equal contents.
        const std::uint8_t* bytes = tree.data();
        // The bytes need a separate copy, since the block gives up its storage in the takeover.
        const std::vector<std::uint8_t> image(bytes, bytes + tree.size());
        ASSERT_TRUE(record.AdoptResult(std::move(tree)));
        // Reading the block after the move is intended here: being empty is part of what a
        // takeover promises the caller.
        EXPECT_TRUE(tree.empty());
        EXPECT_EQ(record.pBuffer.data(), bytes);
        EXPECT_EQ(std::vector<std::uint8_t>(record.pBuffer.data(), record.pBuffer.data() + image.size()), image);
        EXPECT_EQ(record.pRecs1, record.pBuffer.data() + 88 + 8);
        EXPECT_EQ(record.treeHead.kind, TREE_SKELETON);
    }
    {
        CVarnel record;
        HeapBlock roomy = MaximaTree(TREE_MAXIMA);
        const std::size_t exact = roomy.size();
        // The 64 extra bytes lie behind a complete tree, so the document is still valid but no
        // longer fills its block.
        roomy.resize(exact + 64, "test");
        ASSERT_TRUE(record.AdoptResult(std::move(roomy)));
        EXPECT_EQ(roomy.size(), exact + 64);  // copied: the result stays with the caller
        // The copy takes only the document's own length, so the spare bytes do not end up in the
        // record.
        EXPECT_EQ(record.pBuffer.size(), exact);
    }
    {
        CVarnel record;
        // Doubles have to be converted into a new, smaller buffer, so there is nothing to gain
        // from taking the block.
        HeapBlock doubles = DoubleBlock(PcmHeader(1, 16, 4), {1e6, 2e6});
        ASSERT_TRUE(record.AdoptResult(std::move(doubles)));
        EXPECT_FALSE(doubles.empty());
        EXPECT_EQ(record.wavHeader.formatTag, WAVE_FORMAT_PCM);
    }
    {
        CVarnel record;
        LoadSignal(record);
        const auto before = BufferBytes(record);
        HeapBlock damaged = MaximaTree(TREE_MAXIMA);
        StoreU32(damaged.data() + 88, 1, 9);
        // The tree is checked before the block changes hands. Otherwise the exception would leave
        // the caller without the block and the record with a tree it cannot use.
        EXPECT_THROW(record.AdoptResult(std::move(damaged)), Failure);
        EXPECT_FALSE(damaged.empty());
        EXPECT_EQ(BufferBytes(record), before);
    }
}

// Refusals come as a false return, in contrast to a tree with damaged contents, which throws. Each
// case breaks one thing in an otherwise well-formed block, so the case name tells which check is
// missing.
TEST(AdoptResult, RefusesWhatItCannotHoldAndLeavesTheRecordAlone) {
    struct Case {
        const char* name;
        HeapBlock result;
    };
    std::vector<Case> cases;
    cases.push_back({"too short for a header", HeapBlock::allocate(20, "test")});
    {
        HeapBlock b = DoubleBlock(PcmHeader(1, 16, 8), {1, 2, 3, 4});
        HeaderOf(b.data())->formatTag = 3;
        cases.push_back({"format tag 3", std::move(b)});
    }
    // Eight data bytes at 16 bits mean four samples and so four full doubles; the last argument
    // leaves the block short of that.
    cases.push_back({"fewer doubles than the header claims", DoubleBlock(PcmHeader(1, 16, 8), {1, 2, 3, 4}, -1)});
    // Six bytes at 24 bits are two samples, which matches the two doubles, so the bit depth alone
    // decides.
    cases.push_back({"24 bits", DoubleBlock(PcmHeader(1, 24, 6), {1, 2})});
    {
        HeapBlock b = MaximaTree(TREE_MAXIMA);
        std::uint16_t kind = 3;
        // The kind is at offset 52, 8 bytes into the tree head that follows the 44-byte wave
        // header.
        std::memcpy(b.data() + 52, &kind, 2);
        cases.push_back({"tree kind 3", std::move(b)});
    }
    {
        HeapBlock b = MaximaTree(TREE_MAXIMA);
        b.resize(b.size() - 1, "test");
        cases.push_back({"tree payload shorter than its head says", std::move(b)});
    }
    // Sixty bytes are enough for the wave header with its tree format tag but not for the 88 bytes
    // of both heads, so the length must be checked again before the tree head is read.
    cases.push_back({"tree without its head", HeapBlock::allocate(60, "test")});
    std::memcpy(cases.back().result.data(), MaximaTree(TREE_MAXIMA).data(), 60);

    for (const Case& c : cases) {
        CVarnel record;
        LoadSignal(record);
        const auto before = BufferBytes(record);
        EXPECT_FALSE(record.AdoptResult(c.result)) << c.name;
        EXPECT_EQ(BufferBytes(record), before) << c.name;
        EXPECT_EQ(record.wavHeader.formatTag, WAVE_FORMAT_PCM) << c.name;
        // Equal bytes are not enough: a buffer that was reallocated and then restored would leave
        // this pointer aimed at freed memory.
        EXPECT_EQ(record.pSamples8, record.pBuffer.data() + 44) << c.name;
    }
}

TEST(AdoptResult, DamagedTreeAndFailedAllocationAreFailuresThatChangeNothing) {
    CVarnel record;
    LoadSignal(record);
    const auto before = BufferBytes(record);

    HeapBlock damaged = MaximaTree(TREE_MAXIMA);
    StoreU32(damaged.data() + 88, 1, 9);  // level 1 starts beyond the 3 records
    try {
        record.AdoptResult(damaged);
        FAIL() << "a damaged tree must not be adopted";
    } catch (const Failure& failure) {
        // A search from the back that may start only at position 0 is a test for the prefix; the
        // rest of the message is left open.
        EXPECT_EQ(std::string(failure.what()).rfind("Damaged tree document: ", 0), 0u) << failure.what();
    }
    EXPECT_EQ(BufferBytes(record), before);

    // One result for each path that allocates, the copied tree and the converted doubles. Both are
    // built before the failure is armed, because building them allocates too.
    std::vector<HeapBlock> results;
    results.push_back(MaximaTree(TREE_MAXIMA));
    results.push_back(DoubleBlock(PcmHeader(1, 16, 4), {1e6, 2e6}));
    for (const HeapBlock& result : results) {
        // With 0 the very next block allocation fails, which is the one for the record's new
        // buffer.
        HeapBlock::failAfter(0);
        try {
            record.AdoptResult(result);
            FAIL() << "the allocation was made to fail";
        } catch (const Failure& failure) {
            EXPECT_STREQ(failure.what(), "Bad Memory Reallocation");
        }
        // Switches the failure off again, so that the next round and later tests can allocate.
        HeapBlock::failAfter(-1);
        EXPECT_EQ(BufferBytes(record), before);
        EXPECT_EQ(record.wavHeader.formatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(record.pSamples8, record.pBuffer.data() + 44);
    }
}

// A signal built ready in its stored form is taken over as it stands, not copied;
// a buffer that is not such a signal leaves the record and the buffer alone.
TEST(AdoptSignal, TakesTheBufferItselfOrNothing) {
    auto signalBlock = [](std::uint16_t channels, std::uint16_t bits, std::uint32_t dataSize) {
        HeapBlock block = HeapBlock::allocate(kHeaderSize + dataSize, "test");
        const WaveHeader header = PcmHeader(channels, bits, dataSize);
        std::memcpy(block.data(), &header, kHeaderSize);
        for (std::uint32_t i = 0; i < dataSize; ++i) block.data()[kHeaderSize + i] = static_cast<std::uint8_t>(i * 7);
        return block;
    };
    // Twelve data bytes are whole frames in both formats: 12 mono bytes or 3 stereo frames of 4
    // bytes.
    for (const auto& [channels, bits] : {std::pair<std::uint16_t, std::uint16_t>{1, 8}, {2, 16}}) {
        CVarnel record;
        LoadSignal(record);
        HeapBlock signal = signalBlock(channels, bits, 12);
        const std::uint8_t* bytes = signal.data();
        ASSERT_TRUE(record.AdoptSignal(signal));
        EXPECT_TRUE(signal.empty());
        EXPECT_EQ(record.pBuffer.data(), bytes);
        EXPECT_EQ(record.pBuffer.size(), kHeaderSize + 12);
        EXPECT_EQ(std::memcmp(&record.wavHeader, bytes, kHeaderSize), 0);
        EXPECT_EQ(record.pSamples8, bytes + kHeaderSize);
    }

    struct Case {
        const char* name;
        HeapBlock signal;
    };
    std::vector<Case> cases;
    cases.push_back({"too short for a header", HeapBlock::allocate(20, "test")});
    cases.push_back({"24 bits", signalBlock(1, 24, 6)});
    cases.push_back({"no channels", signalBlock(0, 16, 6)});
    {
        HeapBlock b = signalBlock(1, 16, 8);
        b.resize(b.size() - 1, "test");
        cases.push_back({"shorter than its header says", std::move(b)});
    }
    {
        HeapBlock b = signalBlock(1, 16, 8);
        HeaderOf(b.data())->formatTag = WAVE_FORMAT_VARNEL;
        cases.push_back({"format tag of a tree document", std::move(b)});
    }
    // AdoptResult accepts this same block. Here it is refused, because only PCM counts as a ready
    // signal.
    cases.push_back({"a tree document", MaximaTree(TREE_MAXIMA)});
    // The loop variable is not const, since AdoptSignal empties the block it accepts; the copy
    // below shows that a refused one keeps its bytes.
    for (Case& c : cases) {
        CVarnel record;
        LoadSignal(record);
        const auto before = BufferBytes(record);
        const std::vector<std::uint8_t> given(c.signal.data(), c.signal.data() + c.signal.size());
        EXPECT_FALSE(record.AdoptSignal(c.signal)) << c.name;
        EXPECT_EQ(BufferBytes(record), before) << c.name;
        EXPECT_EQ(std::vector<std::uint8_t>(c.signal.data(), c.signal.data() + c.signal.size()), given) << c.name;
    }
}

#ifdef __GLIBC__
// A result nobody adopts is released when the next one replaces it and when its
// record goes: the heap in use does not grow by a result per run.
TEST(AdoptResult, UnadoptedResultsAreReleased) {
    auto inUse = [] {
        struct mallinfo2 info = mallinfo2();
        // Large blocks may be mapped on their own or come from the heap, and glibc moves that
        // limit as mapped blocks are freed. Only the sum of both counts covers every case.
        return static_cast<long>(info.uordblks + info.hblkhd);
    };
    constexpr std::uint32_t kBytes = 8u << 20;
    const long start = inUse();
    {
        CVarnel record;
        for (int run = 0; run < 8; ++run) record.pvdData = HeapBlock::allocate(kBytes, "test");
        // Only the last 8 MiB result should be alive here. Keeping all eight would hold 64 MiB,
        // far above the 16 MiB allowed.
        EXPECT_LT(inUse() - start, 2L * kBytes);
    }
    // Half a block of slack absorbs small allocations made along the way but not one leaked
    // result.
    EXPECT_LT(inUse() - start, long{kBytes} / 2);
}
#endif
