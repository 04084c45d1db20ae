// Hostile files: valid documents cut at every length, with bytes flipped at random
// (fixed seed) and with extreme values in every size field. Each variant either opens
// into a consistent record or fails with a Failure; run under AddressSanitizer this
// also shows that no variant makes the reader touch memory outside its blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "analysis/StatusText.h"
#include "core/Varnel.h"
#include "platform/Failure.h"

#include "WavFixtures.h"

using namespace fixtures;

namespace {

std::vector<Bytes> Seeds() {
    const Bytes samples = Samples16({3, -3, 200, -200, 7, 0});
    Bytes fmt18 = FormatFields({1, 2, 8000, 16});
    Put16(fmt18, 0);
    return {
        CanonicalPcm({1, 1, 8000, 8}, {128, 1, 255, 128, 9}),
        Riff({Chunk("JUNK", {1, 2, 3}), Chunk("fmt ", fmt18), Chunk("LIST", Bytes(6, 'a')), Chunk("data", samples)}),
        StereoMaximaTree(),
        MonoOneLevelTree(),
        StereoFullTree(),
    };
}

// A record that opened must be whole: buffer of exactly header plus payload, header
// copy in front, views inside the buffer; saving and reopening gives the same buffer.
void CheckOpened(CVarnel& record) {
    const bool tree = std::memcmp(record.wavHeader.dataId, "xxxx", 4) == 0;
    const std::uint64_t expected =
        tree ? std::uint64_t{record.treeHead.dataSize} + 88 : std::uint64_t{record.wavHeader.dataSize} + 44;
    ASSERT_EQ(record.pBuffer.size(), expected);
    ASSERT_EQ(std::memcmp(record.pBuffer.data(), &record.wavHeader, 44), 0);
    EXPECT_EQ(record.pSamples8, record.pBuffer.data() + (tree ? 88 : 44));

    MemoryArchive out;
    record.Serialize(out);
    CVarnel reopened;
    MemoryArchive in(out.bytes());
    reopened.Serialize(in);
    ASSERT_EQ(reopened.pBuffer.size(), record.pBuffer.size());
    EXPECT_EQ(std::memcmp(reopened.pBuffer.data(), record.pBuffer.data(), record.pBuffer.size()), 0);
    EXPECT_FALSE(varnel::StatusLineText(reopened).empty());
}

// Reads one variant; returns whether it opened.
bool Try(const Bytes& file) {
    CVarnel record;
    MemoryArchive ar(file);
    try {
        record.Serialize(ar);
    } catch (const varnel::Failure&) {
        return false;
    }
    CheckOpened(record);
    return true;
}

}  // namespace

TEST(WavCorpus, SeedsOpen) {
    for (const Bytes& seed : Seeds()) EXPECT_TRUE(Try(seed));
}

TEST(WavCorpus, EveryTruncationFailsCleanly) {
    for (const Bytes& seed : Seeds())
        for (std::size_t length = 0; length < seed.size(); ++length) {
            SCOPED_TRACE(length);
            Try(Bytes(seed.begin(), seed.begin() + static_cast<long>(length)));
        }
}

TEST(WavCorpus, RandomByteFlipsNeverLeadOutsideTheBuffers) {
    std::mt19937 rng(20240601u);
    for (const Bytes& seed : Seeds())
        for (int variant = 0; variant < 3000; ++variant) {
            Bytes file = seed;
            const int flips = 1 + static_cast<int>(rng() % 4);
            // Most flips go to the headers, where the structure lives.
            for (int f = 0; f < flips; ++f) {
                std::size_t range = (rng() % 4 != 0) ? std::min<std::size_t>(file.size(), 96) : file.size();
                file[rng() % range] = static_cast<std::uint8_t>(rng());
            }
            SCOPED_TRACE(variant);
            Try(file);
        }
}

TEST(WavCorpus, ExtremeValuesInEverySizeAndCountField) {
    const std::uint32_t extremes[] = {0, 1, 2, 3, 15, 16, 17, 0x7FFFFFFF, 0x80000000, 0xAAAAAAAA, 0xFFFFFFA7,
                                      0xFFFFFFA8, 0xFFFFFFD3, 0xFFFFFFD4, 0xFFFFFFFF};
    for (const Bytes& seed : Seeds()) {
        const std::size_t fields = std::min<std::size_t>(seed.size(), 120);
        for (std::size_t at = 0; at + 4 <= fields; at += 2)
            for (std::uint32_t value : extremes) {
                Bytes file = seed;
                Set32(file, at, value);
                SCOPED_TRACE(at);
                Try(file);
                Set16(file, at, value & 0xFFFF);
                Try(file);
            }
    }
}
