// Importing one channel of an EEG recording through the ordinary document read.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/DocumentFile.h"
#include "core/ReadModes.h"
#include "core/ImportFixtures.h"
#include "core/Varnel.h"
#include "platform/Failure.h"
#include "platform/Services.h"
#include "platform/headless/ConsoleMessages.h"

using namespace varnel;
using importfx::Eeg;

namespace {

// Importing needs two things from outside the record: a place for the information box and the
// number of the chosen channel. The fixture supplies both, installing a message sink for the
// length of a test and keeping the modes that the read looks at and resets.
class EegImport : public ::testing::Test {
protected:
    // The services are global to the process, so the earlier ones are kept and put back. TearDown
    // runs before messages_ is destroyed, so no pointer to it stays installed.
    void SetUp() override { previous_ = installServices(Services{&messages_, nullptr, nullptr, nullptr}); }
    void TearDown() override { installServices(previous_); }

    // Reads the file into the record with the channel armed.
    void ReadArmed(CVarnel& record, const std::string& path, std::uint16_t channel) {
        // The channel is counted from 1; after an import it is back at 0, which means that none is
        // armed.
        modes_.eegChannel = channel;
        ArmedRead armed(record.readModes, modes_);
        ReadDocument(record, path);
    }

    // Reads `eeg` with channel `channel` armed into `record`.
    void Import(CVarnel& record, const Eeg& eeg, std::uint16_t channel, const std::string& name = "rec.eeg") {
        // The recording goes through a real file, so the import is reached by way of ReadDocument
        // like any other document.
        const std::string path = importfx::ScratchPath(name);
        importfx::WriteBytes(path, eeg.Bytes());
        ReadArmed(record, path, channel);
    }

    // Uses a record of its own, since a refused import is judged here by its message alone.
    std::string FailureText(const Eeg& eeg, std::uint16_t channel) {
        CVarnel record;
        try {
            Import(record, eeg, channel);
        } catch (const Failure& failure) {
            return failure.what();
        }
        return "(no failure)";
    }

    ConsoleMessages messages_{nullptr, nullptr};
    Services previous_;
    ReadModes modes_;
};

// Two channels named "Fp1" and "EOGL" (a name that fills its 4 bytes), 1000 frames of
// known words: channel 1 peaks at 25, channel 2 at 100, "tim" at 1006, "con" at 2.
Eeg TwoChannelRecording() {
    Eeg eeg;
    // Two names are given but each frame has four words, because "tim" and "con" follow the
    // declared channels in every frame.
    eeg.channelNames = {"Fp1", "EOGL"};
    for (int f = 0; f < 1000; ++f)
        eeg.frames.push_back({static_cast<std::int16_t>(f % 50 - 25), static_cast<std::int16_t>(f % 200 - 100),
                              static_cast<std::int16_t>(1000 + f % 7), static_cast<std::int16_t>(-(f % 3))});
    return eeg;
}

// This text appears both in the information box and in front of the error for a wrong channel. The
// count says 2 although four names are listed, as the last two are not declared channels.
const char* kInfo =
    "EEG info:\nName    : Jane Doe\nBirth   : 1970-01-01\nComment : resting\nChannels: 2\nRate:     128\n"
    "ChanNames:Fp1, EOGL, tim, con";

TEST_F(EegImport, ChosenWordOfEveryFrameBecomesANormalisedMonoSignal) {
    struct Case {
        std::uint16_t channel;
        std::size_t trailing;
        const char* currentName;
        int gain;  // 32767 div the word's peak magnitude
    };
    // The gain is a whole number: 32767 div 1006 = 32 for the third word, 32767 div 2 = 16383 for
    // the fourth.
    const Case cases[] = {
        {2, 0, "EOGL", 327}, {1, 0, "Fp1", 1310}, {3, 0, "tim", 32}, {4, 0, "con", 16383},
        // A trailing partial frame, shorter or longer than half a frame, is left out.
        {2, 3, "EOGL", 327}, {2, 7, "EOGL", 327},
    };
    const Eeg base = TwoChannelRecording();
    for (const Case& c : cases) {
        SCOPED_TRACE("channel " + std::to_string(c.channel) + ", trailing " + std::to_string(c.trailing));
        Eeg eeg = base;
        // A frame is four words or 8 bytes, so 3 and 7 lie on either side of half a frame; a frame
        // count that was rounded would go wrong at 7.
        eeg.trailingBytes = c.trailing;
        CVarnel record;
        // The list of shown boxes outlives a case, and the check below expects exactly one.
        messages_.clear();
        Import(record, eeg, c.channel);
        EXPECT_EQ(modes_.eegChannel, 0u);

        ASSERT_EQ(messages_.shown().size(), 1u);
        EXPECT_EQ(messages_.shown()[0], std::string(kInfo) + "\nCurrent Channel = " + c.currentName);

        const WaveHeader& h = record.wavHeader;
        EXPECT_TRUE(IdIs(h.riffId, "RIFF"));
        EXPECT_EQ(h.formatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(h.channels, 1u);
        // The head's rate of 128 appears only in the information text; the signal itself gets a
        // fixed rate of 11025.
        EXPECT_EQ(h.sampleRate, 11025u);
        EXPECT_EQ(h.byteRate, 22050u);
        EXPECT_EQ(h.blockAlign, 2u);
        EXPECT_EQ(h.bitsPerSample, 16u);
        // One word is taken from each of the 1000 frames, which makes 2000 data bytes, 2036 in the
        // RIFF size and 2044 in the buffer.
        EXPECT_EQ(h.dataSize, 2000u);
        EXPECT_EQ(h.riffSize, 2036u);
        ASSERT_EQ(record.pBuffer.size(), 2044u);
        EXPECT_EQ(std::memcmp(record.pBuffer.data(), &h, 44), 0);
        EXPECT_EQ(record.pSamples16, reinterpret_cast<std::int16_t*>(record.pBuffer.data() + 44));
        for (int f = 0; f < 1000; ++f) {
            // The channel number starts at 1 and the words of a frame at 0.
            const int word = base.frames[static_cast<std::size_t>(f)][c.channel - 1u];
            // The whole-number gain keeps the peak just inside the range: 100 x 327 = 32700 and 25
            // x 1310 = 32750.
            ASSERT_EQ(record.pSamples16[f], word * c.gain) << "frame " << f;
        }
    }
}

TEST_F(EegImport, TextFieldsAreCutAtTheirFirstNulOrTheirWidth) {
    Eeg eeg;
    // The name fills its field to the last byte, so reading on to the next NUL would run into the
    // field behind it.
    eeg.name = std::string(40, 'N');  // no NUL at all
    eeg.birth = "";
    // With its NUL this is the longest comment that is still terminated, one character below the
    // full width.
    eeg.comment = std::string(39, 'c');
    eeg.rate = 250;
    eeg.channelNames = {"C3"};
    eeg.frames = {{1, 2, 3}};
    CVarnel record;
    Import(record, eeg, 1);
    ASSERT_EQ(messages_.shown().size(), 1u);
    EXPECT_EQ(messages_.shown()[0], "EEG info:\nName    : " + std::string(40, 'N') + "\nBirth   : \nComment : " +
                                        std::string(39, 'c') +
                                        "\nChannels: 1\nRate:     250\nChanNames:C3, tim, con\nCurrent Channel = C3");
    // A stored name takes 4 bytes and need not end in a NUL, so the comparison gives its length.
    EXPECT_EQ(std::string(record.eegHead.channelNames[1], 3), "tim");
    EXPECT_EQ(std::string(record.eegHead.channelNames[2], 3), "con");
    EXPECT_EQ(record.eegHead.rate, 250u);
}

TEST_F(EegImport, ChannelBeyondTheFrameIsRefusedWithTheHeadAndTheErrorLine) {
    const std::string error = "\n\n!!!!!!!!!!!!!ERROR: Wrong number of channels - too many!!!!!!!!!!!!!!";
    // The frame has 2 + 2 = 4 words, so 5 is the first number beyond it.
    EXPECT_EQ(FailureText(TwoChannelRecording(), 5), std::string(kInfo) + error);
    EXPECT_TRUE(messages_.shown().empty()) << "no information box before the refusal";

    // More than 20 channels do not fit the record's name table: refused before the
    // names are read.
    Eeg wide;
    wide.declaredChannels = 21;
    wide.channelNames.assign(21, "X");
    // Each frame has 21 + 2 words, and channel 1 is well within it, so the declared count alone
    // causes the refusal.
    wide.frames = {std::vector<std::int16_t>(23, 1)};
    // There is no line of channel names, which shows that the refusal came before they were read.
    EXPECT_EQ(FailureText(wide, 1), "EEG info:\nName    : Jane Doe\nBirth   : 1970-01-01\nComment : resting\n"
                                    "Channels: 21\nRate:     128" + error);
}

TEST_F(EegImport, ShortFilesAreRefused) {
    // Ends inside the channel names: the head is shown, then the data are missing.
    Eeg shortNames = TwoChannelRecording();
    std::vector<std::uint8_t> bytes = shortNames.Bytes();
    // The count and the rate are still there at this length, so the head can be shown before the
    // missing data are noticed.
    bytes.resize(125);
    const std::string path = importfx::ScratchPath("short.eeg");
    importfx::WriteBytes(path, bytes);
    CVarnel record;
    try {
        ReadArmed(record, path, 1);
        FAIL() << "a file shorter than its head must be refused";
    } catch (const Failure& failure) {
        EXPECT_STREQ(failure.what(), "DATA read not complete, end of EEG File!");
    }
    // The box comes first and the failure after it, the reverse of a wrong channel, where no box
    // appears.
    EXPECT_EQ(messages_.shown().size(), 1u);

    // Ends before the channel count or the rate: the archive's own refusal.
    for (std::size_t length : {100u, 121u}) {
        bytes.resize(length);
        importfx::WriteBytes(path, bytes);
        CVarnel other;
        try {
            ReadArmed(other, path, 1);
            FAIL() << "length " << length;
        } catch (const Failure& failure) {
            EXPECT_STREQ(failure.what(), kUnexpectedFileFormat);
            // The kind marks this as a format error raised by the reading layer, apart from the
            // EEG reader's own message above.
            EXPECT_EQ(failure.kind(), Failure::Kind::FileFormat);
        }
    }
}

// The file's contents decide, not the armed channel: a RIFF file is read as usual and the request
// stays for a later EEG file. A merge request, in contrast, is used up by any such read.
TEST_F(EegImport, RiffFileIsReadAsWavAndLeavesTheChannelArmed) {
    const std::string path = importfx::WriteMono16("plain.wav", importfx::Ramp(10, 1));
    CVarnel record;
    ReadArmed(record, path, 2);
    EXPECT_EQ(modes_.eegChannel, 2u);
    EXPECT_EQ(record.wavHeader.dataSize, 20u);
    EXPECT_TRUE(messages_.shown().empty());
}

}  // namespace
