// The status line of a document: sample count, format and the extremum counts.
#include <gtest/gtest.h>

#include <cstring>

#include "analysis/StatusText.h"
#include "core/Varnel.h"
#include "core/WavFixtures.h"

using namespace fixtures;

namespace {

// Fills a fresh record by reading the bytes through Serialize, so the text is judged on what a
// load leaves behind, not on fields set by hand.
std::string StatusOf(const Bytes& file) {
    CVarnel record;
    MemoryArchive ar(file);
    record.Serialize(ar);
    return varnel::StatusLineText(record);
}

}  // namespace

TEST(StatusLine, NewEmptyDocument) {
    CVarnel record;
    EXPECT_EQ(varnel::StatusLineText(record), "Samples:0 Chan:1 Bits:16 Freq:0 Maximums:0");
}

// Samples counts per channel: the first stereo case holds eight 16-bit values and reads Samples:4.
// One channel gives a single Maximums field, two give Max1 and Max2, and the empty stereo file
// still shows both, as 0.
TEST(StatusLine, PcmDocumentsCountTheirExtremaPerChannel) {
    struct Case {
        Bytes file;
        const char* text;
    } cases[] = {
        {CanonicalPcm({1, 1, 11025, 16}, Samples16({0, 5, 0, -5})), "Samples:4 Chan:1 Bits:16 Freq:11025 Maximums:2"},
        {CanonicalPcm({1, 1, 8000, 8}, {128, 133, 128, 123}), "Samples:4 Chan:1 Bits:8 Freq:8000 Maximums:2"},
        // channel 1: 0 5 0 -5 (2 extrema); channel 2: 0 5 0 5 (4 extrema)
        {CanonicalPcm({1, 2, 11025, 16}, Samples16({0, 0, 5, 5, 0, 0, -5, 5})),
         "Samples:4 Chan:2 Bits:16 Freq:11025 Max1:2 Max2:4"},
        {CanonicalPcm({1, 2, 44100, 16}, {}), "Samples:0 Chan:2 Bits:16 Freq:44100 Max1:0 Max2:0"},
    };
    for (const Case& c : cases) EXPECT_EQ(StatusOf(c.file), c.text);
}

// Samples reads 0 in every case here while the extremum fields are filled; the skeleton variant of
// the stereo tree must give the same counts as the default one.
TEST(StatusLine, TreeDocumentsShowTheirFinestLevelOrTheirExtremumCounts) {
    struct Case {
        Bytes file;
        const char* text;
    } cases[] = {
        {StereoMaximaTree(), "Samples:0 Chan:2 Bits:16 Freq:8000 Max1:4 Max2:2"},
        {StereoMaximaTree(varnel::TREE_SKELETON), "Samples:0 Chan:2 Bits:16 Freq:8000 Max1:4 Max2:2"},
        {MonoOneLevelTree(), "Samples:0 Chan:1 Bits:8 Freq:11025 Maximums:3"},
        {StereoFullTree(), "Samples:0 Chan:2 Bits:16 Freq:22050 Max1:4 Max2:2"},
    };
    for (const Case& c : cases) EXPECT_EQ(StatusOf(c.file), c.text);
}

TEST(StatusLine, AHeadWithoutItsLevelTablesCountsNothing) {
    // A record put together by hand, not read: the head claims 5 levels, the buffer
    // ends after the head.
    CVarnel record;
    // 88 bytes are the 44-byte wave header plus the 44-byte tree head, so any read of a level
    // table would run past the end.
    record.pBuffer.resize(88, "Bad Memory Reallocation");
    record.wavHeader.formatTag = varnel::WAVE_FORMAT_VARNEL;
    record.wavHeader.channels = 2;
    record.wavHeader.sampleRate = 100;
    varnel::TreeHead head = MakeTreeHead(varnel::TREE_MAXIMA, 8, 5, 10, 10, 0, 0, 0);
    std::memcpy(record.pBuffer.data(), &record.wavHeader, 44);
    std::memcpy(record.pBuffer.data() + 44, &head, 44);
    EXPECT_EQ(varnel::StatusLineText(record), "Samples:0 Chan:2 Bits:16 Freq:100 Max1:0 Max2:0");
    // head is a local copy, so the new kind counts only once it is copied into the buffer again;
    // the text must stay the same.
    head.kind = 9;
    std::memcpy(record.pBuffer.data() + 44, &head, 44);
    EXPECT_EQ(varnel::StatusLineText(record), "Samples:0 Chan:2 Bits:16 Freq:100 Max1:0 Max2:0");
}

// The cached text counts again only for a new generation or another buffer.
TEST(StatusLine, TheCacheCountsOncePerChangeOfTheSamples) {
    CVarnel record;
    MemoryArchive ar(CanonicalPcm({1, 1, 11025, 16}, Samples16({0, 5, 0, -5})));
    record.Serialize(ar);
    varnel::StatusLineCache cache;
    const std::string text = "Samples:4 Chan:1 Bits:16 Freq:11025 Maximums:2";
    EXPECT_EQ(cache.text(record, 1), text);
    for (int i = 0; i < 4; ++i) record.pSamples16[i] = 7;  // flat, but nobody said the samples changed
    EXPECT_EQ(cache.text(record, 1), text);
    // A direct count gives the reference. It must differ from the old text, or the last check
    // could not tell a recount from the cached line.
    const std::string changed = varnel::StatusLineText(record);
    EXPECT_NE(changed, text);
    EXPECT_EQ(cache.text(record, 2), changed);
}
