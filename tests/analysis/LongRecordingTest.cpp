// Recordings past 512 MiB of samples: counts come out right (data size x 8 passes 32
// bits there) and the tree analyses take them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/IntervalRule.h"
#include "analysis/StatusText.h"
#include "core/WaveHeader.h"
#include "support/ScratchFiles.h"

#include "TreeFixtures.h"

using namespace varnel;
using namespace treefx;

namespace {

TEST(LongRecording, SampleCountsAreTakenIn64Bits) {
    struct Case {
        std::uint32_t dataSize;
        std::uint16_t channels, bits;
        std::uint32_t perChannel, full;
    } cases[] = {
        {600000000u, 2, 16, 150000000u, 150000000u},
        {550000000u, 2, 16, 137500000u, 137500000u},
        {0x20000000u, 1, 16, 0x10000000u, 0x10000000u},   // 512 MiB: x 8 is 2^32
        {0xFFFFFFD3u, 1, 8, 0xFFFFFFD3u, 0xFFFFFFD0u},    // the largest payload a file holds
        {0xFFFFFFD0u, 2, 16, 0x3FFFFFF4u, 0x3FFFFFF0u},
        {1000u, 0, 16, 0u, 0u},
    };
    for (const Case& c : cases) {
        WaveHeader h = PcmHeader(c.channels, c.bits, c.dataSize);
        EXPECT_EQ(SamplesPerChannel(h), c.perChannel) << c.dataSize;
        EXPECT_EQ(FullLength(h), c.full) << c.dataSize;
    }
}

// A 600 MB stereo recording (a short signal repeated, written into the scratch folder
// and removed afterwards) opens with its count and takes a maxima tree of the default
// stretch.
TEST(LongRecording, A600MegabyteRecordingOpensAndTakesAMaximaTree) {
    constexpr std::uint32_t kDataSize = 600000000u;
    constexpr std::uint32_t kFrames = 1u << 18;  // the repeated piece: 1 MiB
    std::vector<std::int16_t> piece(2 * kFrames);
    for (std::uint32_t i = 0; i < kFrames; ++i) {
        const double t = i;
        piece[2 * i] = static_cast<std::int16_t>(9000 * std::sin(t * 0.0013) + 5000 * std::sin(t * 0.071));
        piece[2 * i + 1] = static_cast<std::int16_t>(7000 * std::cos(t * 0.0029) + 3000 * std::sin(t * 0.113));
    }
    const std::string path = testfx::TestScratchPath("long.wav");
    {
        std::ofstream out(path, std::ios::binary);
        const WaveHeader h = PcmHeader(2, 16, kDataSize);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        const std::size_t pieceBytes = piece.size() * 2;
        for (std::size_t written = 0; written < kDataSize; written += pieceBytes)
            out.write(reinterpret_cast<const char*>(piece.data()),
                      static_cast<std::streamsize>(std::min<std::size_t>(pieceBytes, kDataSize - written)));
        ASSERT_TRUE(out.good());
    }
    Collect collect;
    {
        CVarnel record;
        ReadDocument(record, path);
        std::remove(path.c_str());
        EXPECT_EQ(SamplesPerChannel(record.wavHeader), 150000000u);
        EXPECT_EQ(StatusLineText(record).rfind("Samples:150000000 Chan:2 Bits:16", 0), 0u);
        const std::uint32_t full = FullLength(record.wavHeader);
        record.MaximaTree(0, kDefaultIntervalLength, DefaultInterval(full), kDefaultIntervalLevels, false, false,
                          TREE_MAXIMA);
        ASSERT_FALSE(record.pvdData.empty()) << (collect.shown().empty() ? "" : collect.shown().back());
        CVarnel tree;
        ASSERT_TRUE(tree.AdoptResult(record.pvdData));
        EXPECT_EQ(tree.treeHead.kind, TREE_MAXIMA);
        EXPECT_GT(tree.treeHead.count1, 0u);
        EXPECT_GT(tree.treeHead.count2, 0u);
    }
    std::remove(path.c_str());
}

}  // namespace
