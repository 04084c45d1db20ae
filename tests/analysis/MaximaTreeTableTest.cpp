// The maxima tree against the straightforward build (every unsmoothed extremum's room
// on every level, the levels one after another, channel 2 moved down at the end) over
// the table of stretches, and its refusal of a document past the size limit.
#include <gtest/gtest.h>

#include <cstring>

#include "StretchTable.h"
#include "TreeFixtures.h"
#include "analysis/MaximaLevels.h"
#include "core/PcmHeader.h"
#include "platform/Failure.h"

using namespace varnel;
using namespace treefx;

namespace {

// Builds the expected document the slow way, as the reference for a byte comparison. It uses the
// record's own conversion, counting and smoothing, so the comparison covers how the tree is put
// together, not the smoothing itself. The stretch starts at the first sample with interval 1, as
// in the test's calls.
std::vector<std::uint8_t> Straightforward(CVarnel& record, std::uint32_t length, std::uint32_t L, std::uint16_t kind) {
    const WaveHeader source = record.wavHeader;
    const std::uint16_t C = source.channels;
    // The product is taken in 64 bits before the shift from bits to bytes, so a long stretch
    // cannot wrap.
    const std::uint32_t B = static_cast<std::uint32_t>((std::uint64_t{C} * source.bitsPerSample * length) >> 3);
    HeapBlock pvd1 = HeapBlock::allocate(DoubleBufferBytes(std::uint64_t{C} * length), "test");
    std::memcpy(pvd1.data(), record.pBuffer.data(), kHeaderSize);
    record.DoubleFromPcm(pvd1.data(), record.pBuffer.data(), 0, B, 1, source.bitsPerSample, C, 0);
    SetPcmDataSize(*HeaderOf(pvd1.data()), B);
    std::uint32_t c[2] = {0, 0};
    record.CountMax(DoublesOf(pvd1.data()), HeaderOf(pvd1.data()), &c[0], &c[1], nullptr, nullptr, 0);
    // A mono record must reserve no room for a second channel, whatever the count left there.
    if (C == 1) c[1] = 0;
    std::vector<std::uint32_t> tables(std::size_t{C} * L, 0);
    // The unsmoothed count is taken as the most a level can have, so each channel gets that many
    // records for each of the L levels. Channel 2 starts after all of channel 1's room.
    std::vector<TreeRec> recs(std::size_t{c[0]} * L + std::size_t{c[1]} * L);
    std::uint32_t t[2] = {0, 0};
    HeapBlock pvd2 = HeapBlock::allocate(pvd1.size(), "test");
    std::vector<ExtremumRec> list[2] = {std::vector<ExtremumRec>(length), std::vector<ExtremumRec>(length)};
    for (std::uint32_t l = 0; l < L; ++l) {
        // Each level starts from a fresh copy, because the smoothing works on the doubles it is
        // given; otherwise the levels would build on one another.
        std::memcpy(pvd2.data(), pvd1.data(), pvd1.size());
        std::uint32_t n[2] = {0, 0};
        // Dividing by L + 1 keeps the level below 1: with 24 levels the last one is 23 / 25 =
        // 0.92.
        record.SmoothGaussNarrow(DoublesOf(pvd2.data()), HeaderOf(pvd2.data()), l / (L + 1.0), length, &n[0], &n[1],
                                 list[0].data(), list[C == 2 ? 1 : 0].data(), 0, 0, 0);
        for (int ch = 0; ch < C; ++ch) {
            // An entry is the index of its level's first record within the channel, so the last
            // level's count follows only from the channel's total.
            if (l + 1 < L) tables[ch * L + l + 1] = tables[ch * L + l] + n[ch];
            for (std::uint32_t k = 0; k < n[ch]; ++k) {
                const ExtremumRec& here = list[ch][k];
                const ExtremumRec& next = list[ch][(k + 1) % n[ch]];
                TreeRec& r = recs[(ch ? std::size_t{c[0]} * L : 0) + t[ch]++];
                r.pos = here.pos;
                // The last extremum pairs with the first one of the next cycle. With length 256,
                // positions 250 and 10 are 16 apart, and the middle is (250 + 8) % 256 = 2. The
                // unsigned difference wraps, but adding the length brings it back.
                r.mid = k + 1 == n[ch] ? (here.pos + ((next.pos - here.pos + length) >> 1)) % length
                                       : here.pos + ((next.pos - here.pos) >> 1);
                r.ampl = next.ampl - here.ampl;
            }
        }
    }
    // Closes the gap left by channel 1's unused room. The two ranges may overlap, hence memmove
    // and not memcpy.
    if (C == 2) std::memmove(&recs[t[0]], &recs[std::size_t{c[0]} * L], t[1] * sizeof(TreeRec));
    // One 4-byte entry per channel and level, then 16 bytes per record.
    const std::uint32_t dataSize = (C * L + 4 * (t[0] + t[1])) * 4;
    std::vector<std::uint8_t> bytes(kTreeHeadersSize + dataSize);
    WaveHeader header = *HeaderOf(pvd1.data());
    // The wave header is kept but marked as no PCM: its own format tag, a placeholder data id and
    // a data size of 0. The real size stands in the tree head.
    header.formatTag = WAVE_FORMAT_VARNEL;
    SetId(header.dataId, "xxxx");
    header.dataSize = 0;
    std::memcpy(bytes.data(), &header, kHeaderSize);
    const TreeHead head = MakeTreeHead(kind, length, L, t[0], t[1], 0, 0, dataSize);
    std::memcpy(bytes.data() + kHeaderSize, &head, sizeof head);
    std::memcpy(bytes.data() + kTreeHeadersSize, tables.data(), tables.size() * 4);
    std::memcpy(bytes.data() + kTreeHeadersSize + tables.size() * 4, recs.data(), (t[0] + t[1]) * sizeof(TreeRec));
    return bytes;
}

TEST(MaximaTreeTable, SameBytesAsTheStraightforwardBuildOnAnyThreadCount) {
    Collect collect;
    const std::vector<TableInput> table = StretchTable();
    for (std::size_t i = 0; i < table.size(); i += 2) {
        for (std::uint32_t length : {256u, 1024u}) {
            // The second setting has more threads than levels, 9 against 7, so some workers can
            // find nothing to do.
            for (const auto& [L, kind, threads] : {std::tuple{24u, std::uint16_t{0}, 1u}, {7u, std::uint16_t{1}, 9u}}) {
                SCOPED_TRACE(table[i].name + " " + std::to_string(length) + " levels " + std::to_string(L));
                CVarnel record;
                record.settings.threads = threads;
                table[i].load(record, length);
                record.MaximaTree(0, length, 1, static_cast<std::int16_t>(L), false, true, kind);
                ASSERT_FALSE(record.pvdData.empty());
                EXPECT_EQ(Bytes(record.pvdData), Straightforward(record, length, L, kind));
            }
        }
    }
    // The stereo inputs come last in the table.
    EXPECT_EQ(table.back().right.empty(), false);
}

// The limit counts the headers, but the size named in the message does not: the tenth level needs
// 20544 bytes, or 20632 with the 88 of the headers, against a limit of 18684.
TEST(MaximaTreeTable, RefusesADocumentPastTheLimitWithItsSizes) {
    Collect collect;
    CVarnel record;
    Load16(record, Sines(4096, {64}, {12000}));  // 128 extrema on every level
    // With the limit at the whole document's size it is built (and the job slots the
    // levels use are kept for the next run, which finds them in place).
    const std::uint64_t whole = kTreeHeadersSize + (16 + 4 * 128 * 16) * 4;
    EXPECT_EQ(MaximaTreeDocument(record, 0, 4096, 1, 16, 0, nullptr, whole).size(), whole);
    // Measured after the successful build, so that the kept job slots count on both sides and the
    // last check shows only what the refused build failed to release.
    const std::uint64_t held = HeapBlock::bytesHeld();
    // 88 + (16 + 4 x 128 x 10) x 4 bytes for 10 levels: the 10th level does not fit.
    const std::uint64_t limit = kTreeHeadersSize + (16 + 4 * 128 * 9) * 4 + 100;
    try {
        MaximaTreeDocument(record, 0, 4096, 1, 16, 0, nullptr, limit);
        FAIL() << "no refusal";
    } catch (const Failure& f) {
        const std::string text = f.what();
        EXPECT_NE(text.find("by level 10 of 16"), std::string::npos) << text;
        EXPECT_NE(text.find(std::to_string((16 + 4 * 128 * 10) * 4) + " bytes"), std::string::npos) << text;
        EXPECT_NE(text.find(std::to_string(limit) + " bytes"), std::string::npos) << text;
    }
    EXPECT_EQ(HeapBlock::bytesHeld(), held);
}

}  // namespace
