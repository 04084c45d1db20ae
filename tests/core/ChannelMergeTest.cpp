// Adding an opened mono file as a channel of the active mono signal.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/DocumentFile.h"
#include "core/ReadModes.h"
#include "core/ImportFixtures.h"
#include "core/Varnel.h"
#include "platform/Failure.h"

using namespace varnel;

namespace {

// A test points modes_ at the active record and then opens a second file with a merge mode set.
// The outcome is read from two places: the returned record holds the samples, and modes_ tells
// whether a merge took place and whether the request is still pending.
class ChannelMerge : public ::testing::Test {
protected:
    // Opens `path` into a fresh record with the merge armed in `mode`.
    std::unique_ptr<CVarnel> OpenMerged(const std::string& path, std::uint16_t mode) {
        auto record = std::make_unique<CVarnel>();
        modes_.addChannelMode = mode;
        // The guard needs a name: an unnamed temporary would be destroyed at the end of this
        // statement, before the read starts.
        ArmedRead armed(record->readModes, modes_);
        ReadDocument(*record, path);
        return record;
    }

    // The read works on this object and not on a copy, which is why the tests can see the mode go
    // back to 0 and the merged flag change.
    ReadModes modes_;

    // Gives the failure as text, so that a merge that wrongly succeeds shows up as a mismatch with
    // "(no failure)".
    std::string FailureText(const std::string& path, std::uint16_t mode) {
        try {
            OpenMerged(path, mode);
        } catch (const Failure& failure) {
            return failure.what();
        }
        return "(no failure)";
    }
};

// The active signal is 1000 + i, the opened file 5000 + i, so that each sample tells
// where it came from.
TEST_F(ChannelMerge, ResultHoldsTheFileLeftAndTheActiveSignalRightCutToTheShorter) {
    struct Case {
        std::size_t activeCount, fileCount;
        // Mode 1 lines up the beginnings of the two signals, mode 2 their ends.
        std::uint16_t mode;
        std::size_t fileFrom, activeFrom;  // first sample of each that the result holds
    };
    // In mode 2 the longer signal starts at the difference of the lengths: 1500 - 1000 = 500
    // samples are skipped. With equal lengths both modes give the same result.
    const Case cases[] = {
        {1000, 1500, 1, 0, 0},   {1000, 1500, 2, 500, 0}, {1500, 1000, 2, 0, 500},
        {1500, 1000, 1, 0, 0},   {1000, 1000, 1, 0, 0},   {1000, 1000, 2, 0, 0},
        {1000, 3000, 2, 2000, 0},  // the file's buffer shrinks below its first size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.activeCount) + "/" + std::to_string(c.fileCount) + " mode " +
                     std::to_string(c.mode));
        CVarnel active;
        // The two sample rates differ, so the result shows whose rate was kept.
        ReadDocument(active, importfx::WriteMono16("active.wav", importfx::Ramp(c.activeCount, 1000), 8000));
        const std::vector<std::uint8_t> activeBefore(active.pBuffer.data(), active.pBuffer.data() + active.pBuffer.size());
        // Only the address is held, and the active record lives for one round of the loop, so it
        // has to be set anew before each read.
        modes_.activeRecord = &active;

        auto merged = OpenMerged(importfx::WriteMono16("file.wav", importfx::Ramp(c.fileCount, 5000), 22050), c.mode);
        // A request serves one read; left armed, it would also merge the next file opened.
        EXPECT_EQ(modes_.addChannelMode, 0u);
        EXPECT_TRUE(modes_.merged);

        // The count of frames in the result. The rest of the longer signal is dropped, not padded
        // with silence.
        const std::size_t n = std::min(c.activeCount, c.fileCount);
        const WaveHeader& h = merged->wavHeader;
        EXPECT_EQ(h.channels, 2u);
        EXPECT_EQ(h.bitsPerSample, 16u);
        EXPECT_EQ(h.sampleRate, 22050u) << "the file's rate stays";
        EXPECT_EQ(h.blockAlign, 4u);
        EXPECT_EQ(h.byteRate, 22050u * 4u);
        // A frame is two channels of 2 bytes. With n = 1000 that makes 4000 data bytes, 4036 in
        // the RIFF size and a buffer of 4044.
        EXPECT_EQ(h.dataSize, 4u * n);
        EXPECT_EQ(h.riffSize, 4u * n + 36u);
        ASSERT_EQ(merged->pBuffer.size(), 4u * n + 44u);
        // The header exists twice, in the record and at the front of its buffer, and a merge has
        // to update both.
        EXPECT_EQ(std::memcmp(merged->pBuffer.data(), &h, 44), 0);
        ASSERT_EQ(merged->pSamples16, reinterpret_cast<std::int16_t*>(merged->pBuffer.data() + 44));
        for (std::size_t i = 0; i < n; ++i) {
            // The file's ramp starts at 5000 and the active one ends at 2499 at most, so swapped
            // channels cannot pass. For 1000 and 1500 samples in mode 2 the first frame is 5500
            // and 1000.
            ASSERT_EQ(merged->pSamples16[2 * i], static_cast<int>(5000 + c.fileFrom + i)) << "left " << i;
            ASSERT_EQ(merged->pSamples16[2 * i + 1], static_cast<int>(1000 + c.activeFrom + i)) << "right " << i;
        }
        EXPECT_EQ(std::vector<std::uint8_t>(active.pBuffer.data(), active.pBuffer.data() + active.pBuffer.size()),
                  activeBefore);
    }
}

// Five active samples meet three from the file with the ends lined up, so the active signal starts
// at its third byte, 12. Samples moved as 16-bit words would come out in pairs.
TEST_F(ChannelMerge, EightBitSamplesAreMovedAsBytes) {
    CVarnel active;
    const std::string activePath = importfx::ScratchPath("active8.wav");
    importfx::WriteBytes(activePath, importfx::WavBytes(1, 8, 8000, {10, 11, 12, 13, 14}));
    ReadDocument(active, activePath);
    modes_.activeRecord = &active;
    const std::string filePath = importfx::ScratchPath("file8.wav");
    importfx::WriteBytes(filePath, importfx::WavBytes(1, 8, 8000, {200, 201, 202}));
    auto merged = OpenMerged(filePath, 2);
    ASSERT_EQ(merged->wavHeader.dataSize, 6u);
    EXPECT_EQ(merged->wavHeader.blockAlign, 2u);
    const std::vector<std::uint8_t> samples(merged->pSamples8, merged->pSamples8 + 6);
    EXPECT_EQ(samples, (std::vector<std::uint8_t>{200, 12, 201, 13, 202, 14}));
}

// Each refusal must leave three things in order: the error text, a request that is no longer
// armed, and an active signal that has not changed.
TEST_F(ChannelMerge, RefusedMergesOpenNothingAndLeaveTheActiveSignal) {
    CVarnel active;
    ReadDocument(active, importfx::WriteMono16("active.wav", importfx::Ramp(100, 1)));
    modes_.activeRecord = &active;

    const std::string eightBit = importfx::ScratchPath("eight.wav");
    importfx::WriteBytes(eightBit, importfx::WavBytes(1, 8, 11025, std::vector<std::uint8_t>(50, 128)));
    EXPECT_EQ(FailureText(eightBit, 1), "Target and Source bit mismatch");
    EXPECT_EQ(modes_.addChannelMode, 0u) << "a refused merge does not stay armed";
    EXPECT_FALSE(modes_.merged);

    const std::string stereo = importfx::ScratchPath("stereo.wav");
    // Forty words are 20 stereo frames. The bit depth matches the active signal, so only the
    // channel count can cause the refusal.
    importfx::WriteBytes(stereo, importfx::WavBytes(2, 16, 11025, importfx::Words(importfx::Ramp(40, 0))));
    EXPECT_EQ(FailureText(stereo, 2), "Target File must have 1 channel!");

    {
        // The read sizes the file's buffer once; the merge's resize after it fails.
        const std::string file = importfx::WriteMono16("file.wav", importfx::Ramp(100, 7));
        // The steps of OpenMerged are written out here, so that the allocation count starts
        // directly before the read.
        CVarnel record;
        modes_.addChannelMode = 1;
        ArmedRead armed(record.readModes, modes_);
        HeapBlock::failAfter(1);
        try {
            ReadDocument(record, file);
            // This macro records the error and goes on, where FAIL would return at once and skip
            // the line that switches the failure off.
            ADD_FAILURE() << "the merge's resize must fail";
        } catch (const Failure& failure) {
            EXPECT_STREQ(failure.what(), "Bad Memory Reallocation");
        }
        HeapBlock::failAfter(-1);
        EXPECT_EQ(modes_.addChannelMode, 0u);
        EXPECT_FALSE(modes_.merged);
    }

    EXPECT_EQ(active.wavHeader.channels, 1u);
    EXPECT_EQ(active.wavHeader.dataSize, 200u);
    // The last value of a ramp from 1 over 100 samples, so the active signal still has its full
    // length and its contents.
    EXPECT_EQ(active.pSamples16[99], 100);
}

// An unsuitable active record is no error: the file opens as an ordinary mono document. That
// differs from an unsuitable file, which is refused with a message.
TEST_F(ChannelMerge, MergeWithoutAnActiveMonoRecordIsDropped) {
    const std::string file = importfx::WriteMono16("file.wav", importfx::Ramp(10, 3));
    // No active record (the one that was active has closed).
    auto opened = OpenMerged(file, 1);
    EXPECT_EQ(opened->wavHeader.channels, 1u);
    EXPECT_EQ(opened->wavHeader.dataSize, 20u);
    // The ramp starts at 3, so sample 9 is 12 and the file's data came through unmerged.
    EXPECT_EQ(opened->pSamples16[9], 12);
    // The request is used up even though nothing was merged, so it cannot take effect on a later
    // read.
    EXPECT_EQ(modes_.addChannelMode, 0u);
    EXPECT_FALSE(modes_.merged);

    // A stereo record active at the time of the read does not serve as the source.
    CVarnel stereo;
    const std::string stereoPath = importfx::ScratchPath("stereo.wav");
    importfx::WriteBytes(stereoPath, importfx::WavBytes(2, 16, 11025, importfx::Words(importfx::Ramp(40, 0))));
    ReadDocument(stereo, stereoPath);
    modes_.activeRecord = &stereo;
    opened = OpenMerged(file, 2);
    EXPECT_EQ(opened->wavHeader.channels, 1u);
    EXPECT_EQ(opened->wavHeader.dataSize, 20u);
    EXPECT_FALSE(modes_.merged);
}

}  // namespace
