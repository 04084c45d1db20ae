/*
 * Drives CVarnel's recording and playing from start to stop against scripted devices and scripted
 * answers to its questions. RecordSignal(0) starts a capture into the record's own buffer and
 * RecordSignal(1) stops it, which writes the new header and normalises the samples. TogglePlay
 * hands the signal to the player or stops it, following the record's own flag. The fixture
 * installs the scripted services before a test and puts the former ones back after it, so the
 * records must be gone by then.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Varnel.h"
#include "platform/FileArchive.h"
#include "platform/Services.h"
#include "platform/headless/ConsoleMessages.h"
#include "platform/headless/ScriptedCapture.h"
#include "platform/headless/ScriptedPlayer.h"
#include "support/ScratchFiles.h"
#include "support/SignalFixtures.h"

using namespace varnel;
using testfx::LoadSignal;
using testfx::WordBytes;

namespace {

// 44 header bytes plus a capture area of 4194304 bytes.
constexpr std::size_t kCaptureBuffer = 4194348;

// The services hold plain pointers to these members, so TearDown has to put the previous set back
// before the members are destroyed. Records live in the test bodies and are destroyed earlier
// still, while their capture and player are installed.
class RecordPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services s;
        s.messages = &messages;
        s.capture = &capture;
        s.player = &player;
        previous = installServices(s);
    }
    void TearDown() override { installServices(previous); }

    ConsoleMessages messages{nullptr};
    ScriptedCapture capture;
    ScriptedPlayer player;
    Services previous;
};

// The signals loaded here are of 8000 Hz, a rate no capture gives, so that a header
// a recording replaces shows.
WaveHeader PcmHeader(std::uint16_t channels, std::uint16_t bits, std::uint32_t dataSize) {
    return testfx::PcmHeader(channels, bits, dataSize, 8000);
}

// Samples 50 +- 1000: adjusting the zero leaves +-1000, normalising multiplies by 32.
std::vector<std::int16_t> Offset(std::size_t n) {
    std::vector<std::int16_t> v(n);
    // The average is (1050 - 950) / 2 = 50 only for an even n. The factor is 32 because 32 * 1000
    // fits 16 bits, while 33 * 1000 = 33000 exceeds 32767.
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::int16_t>(i % 2 ? -950 : 1050);
    return v;
}

}  // namespace

TEST_F(RecordPlayTest, RecordOnAnEmptyRecordAsksNothingAndEndsWithANormalisedCapture) {
    CVarnel record;
    record.RecordSignal(0);
    EXPECT_TRUE(messages.shown().empty());
    // Starting already gives the buffer its full capture size; the device then writes behind the
    // 44 bytes kept for the header.
    ASSERT_EQ(record.pBuffer.size(), kCaptureBuffer);
    EXPECT_EQ(record.soundIn.captureAddress, record.pBuffer.data() + 44);
    ASSERT_TRUE(capture.feedSamples(Offset(1000)));
    record.RecordSignal(1);

    const WaveHeader& h = record.wavHeader;
    EXPECT_TRUE(IdIs(h.riffId, "RIFF") && IdIs(h.waveId, "WAVE") && IdIs(h.fmtId, "fmt ") && IdIs(h.dataId, "data"));
    EXPECT_EQ(h.fmtSize, 16u);
    EXPECT_EQ(h.formatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(h.channels, 1);
    EXPECT_EQ(h.sampleRate, 11025u);
    EXPECT_EQ(h.byteRate, 22050u);
    EXPECT_EQ(h.blockAlign, 2);
    EXPECT_EQ(h.bitsPerSample, 16);
    // 1000 samples of 2 bytes make 2000 bytes, and the RIFF size adds the 36 header bytes that
    // follow its own field.
    EXPECT_EQ(h.dataSize, 2000u);
    EXPECT_EQ(h.riffSize, 2036u);
    // Stopping does not shrink the buffer, so the length of the recording has to be taken from
    // dataSize and not from the buffer.
    ASSERT_EQ(record.pBuffer.size(), kCaptureBuffer);
    EXPECT_EQ(std::memcmp(record.pBuffer.data(), &h, 44), 0);
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(record.pSamples16), record.pBuffer.data() + 44);
    // 1050 - 50 = 1000, times 32 gives 32000; the odd samples go the same way from -950 to -32000.
    EXPECT_EQ(record.pSamples16[0], 32000);
    EXPECT_EQ(record.pSamples16[1], -32000);
    EXPECT_EQ(record.pSamples16[999], -32000);
    EXPECT_FALSE(record.soundIn.WorkerRunning());
}

TEST_F(RecordPlayTest, TenSecondsSaveAsDataSizePlusHeader) {
    CVarnel record;
    record.RecordSignal(0);
    // 10 s at 11025 Hz are 110250 samples or 220500 bytes; with the header the file has 220544,
    // although the buffer is far larger.
    ASSERT_TRUE(capture.feedSamples(Offset(110250)));
    record.RecordSignal(1);
    EXPECT_EQ(record.wavHeader.dataSize, 220500u);
    EXPECT_EQ(record.pBuffer.size(), kCaptureBuffer);

    const std::string path = testfx::ScratchPath("record-test.wav");
    {
        FileArchive ar(path, FileArchive::Mode::Store);
        record.Serialize(ar);
        ar.close();
    }
    EXPECT_EQ(std::filesystem::file_size(path), 220544u);
    std::filesystem::remove(path);
}

// Runs the same loaded signal through both answers. After Cancel the 44 + 8 = 52 bytes must be as
// they were, and a later stop must not touch them; after OK the capture runs and its stop replaces
// the header.
TEST_F(RecordPlayTest, RewriteQuestionCancelLeavesTheSamplesAndOkRecords) {
    const std::vector<std::uint8_t> payload = WordBytes({1, 2, 3, -4});
    for (Messages::Answer answer : {Messages::Answer::Cancel, Messages::Answer::Ok}) {
        SCOPED_TRACE(answer == Messages::Answer::Ok ? "OK" : "Cancel");
        CVarnel record;
        LoadSignal(record, PcmHeader(1, 16, 8), payload);
        messages.clear();
        // The answer must be scripted before the start, since the question is asked inside
        // RecordSignal(0).
        messages.script(answer);
        record.RecordSignal(0);
        EXPECT_EQ(messages.shown(), std::vector<std::string>{"Rewrite this file?"});
        EXPECT_EQ(record.rewriteAnswer, static_cast<int>(answer));
        if (answer == Messages::Answer::Cancel) {
            EXPECT_EQ(record.pBuffer.size(), 52u);
            EXPECT_EQ(std::memcmp(record.pBuffer.data() + 44, payload.data(), 8), 0);
            EXPECT_FALSE(capture.streamOpen());
            // Stopping after a refused start does nothing either.
            record.RecordSignal(1);
            EXPECT_EQ(record.wavHeader.dataSize, 8u);
            EXPECT_EQ(record.pBuffer.size(), 52u);
        } else {
            EXPECT_TRUE(capture.streamRunning());
            // The old header stays while capturing: it describes samples inside the area.
            EXPECT_EQ(record.wavHeader.dataSize, 8u);
            record.RecordSignal(1);
            EXPECT_EQ(messages.shown().size(), 1u);  // stopping asks nothing
            // No samples were fed, so the recording is empty; the rate going from 8000 to 11025
            // proves that the loaded header was replaced.
            EXPECT_EQ(record.wavHeader.dataSize, 0u);
            EXPECT_EQ(record.wavHeader.sampleRate, 11025u);
        }
    }
}

TEST_F(RecordPlayTest, ACaptureThatCannotStartGivesAZeroByteRecordingAndLeavesNoThread) {
    CVarnel record;
    // A good recording of 200 bytes comes first, so that a byte count left over from it would show
    // after the failed one.
    record.RecordSignal(0);
    ASSERT_TRUE(capture.feedSamples(Offset(100)));
    record.RecordSignal(1);
    ASSERT_EQ(record.wavHeader.dataSize, 200u);

    ScriptedCapture::Script failing;
    failing.open = kCaptureFailed;
    capture.setScript(failing);
    messages.clear();
    messages.script(Messages::Answer::Ok);
    record.RecordSignal(0);
    EXPECT_EQ(messages.shown(), (std::vector<std::string>{"Rewrite this file?", "Cannot Open Sound Input Device!"}));
    // The worker starts before the device is opened and is still waiting after the failure; the
    // stop below has to end it.
    EXPECT_TRUE(record.soundIn.WorkerRunning());
    record.RecordSignal(1);
    EXPECT_FALSE(record.soundIn.WorkerRunning());
    EXPECT_EQ(record.wavHeader.dataSize, 0u);
    EXPECT_EQ(record.wavHeader.riffSize, 36u);
}

// A header that fits the capture area stays until the stop, but here it would describe samples the
// resized buffer cannot hold. It must therefore be replaced at the start, which is why the checks
// come before RecordSignal(1).
TEST_F(RecordPlayTest, RecordingOverAHeaderThatDoesNotFitTheAreaStartsFromAnEmptyCaptureHeader) {
    struct Case {
        const char* name;
        WaveHeader header;
        std::size_t payload;
    };
    WaveHeader tree = PcmHeader(1, 16, 0);
    tree.formatTag = WAVE_FORMAT_VARNEL;
    SetId(tree.dataId, "xxxx");
    // The area holds 4194304 bytes, so the second signal is 96 bytes too long; the first has a
    // header that is no PCM header at all.
    const std::vector<Case> cases{
        {"tree document", tree, 200},
        {"signal longer than the capture area", PcmHeader(2, 16, 4194400), 4194400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVarnel record;
        LoadSignal(record, c.header, std::vector<std::uint8_t>(c.payload, 7));
        // Sets the record's size field to that of the case, whatever loading left there: 0 for the
        // tree document despite its 200 bytes.
        record.wavHeader.dataSize = c.header.dataSize;
        messages.script(Messages::Answer::Ok);
        record.RecordSignal(0);
        EXPECT_EQ(record.wavHeader.formatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(record.wavHeader.dataSize, 0u);
        EXPECT_EQ(std::memcmp(record.pBuffer.data(), &record.wavHeader, 44), 0);
        // The sample pointer must follow the buffer, whose address may change when it is resized.
        EXPECT_EQ(record.pSamples8, record.pBuffer.data() + 44);
        record.RecordSignal(1);
    }
}

TEST_F(RecordPlayTest, ARecordDestroyedWhileRecordingStopsItsCaptureFirst) {
    auto record = std::make_unique<CVarnel>();
    record->RecordSignal(0);
    ASSERT_TRUE(capture.feedSamples(Offset(10)));
    // Destroys the record in mid-capture. The device has to be stopped and closed before the
    // buffer goes, because it writes straight into that buffer.
    record.reset();
    EXPECT_FALSE(capture.streamOpen());
    EXPECT_FALSE(capture.feedSamples(Offset(10)));  // nothing writes into the released buffer
    std::vector<std::string> log = capture.log();
    EXPECT_EQ(log[log.size() - 2], "stop");
    EXPECT_EQ(log.back(), "close");
}

TEST_F(RecordPlayTest, PlayTogglesBetweenStartingAndStopping) {
    CVarnel record;
    const std::vector<std::uint8_t> payload = WordBytes({100, -100, 200, -200});
    LoadSignal(record, PcmHeader(1, 16, 8), payload);

    // The first press stops whatever sounds and then plays, hence one stop and one play; the
    // second press only stops.
    record.TogglePlay();
    EXPECT_EQ(record.playing, 1);
    EXPECT_TRUE(player.playing());
    EXPECT_EQ(player.sound(), payload);
    EXPECT_EQ(player.stops(), 1);  // any sound is stopped before playing

    record.TogglePlay();  // while the sound runs: stops it
    EXPECT_EQ(record.playing, 0);
    EXPECT_FALSE(player.playing());
    EXPECT_EQ(player.plays(), 1);

    // A sound that ended by itself: the next Play only stops, the one after plays.
    record.TogglePlay();
    // The record is not told that the sound ended, so its flag still says playing. The next press
    // just clears the flag and leaves plays() at 2; the one after it raises the count to 3.
    player.finish();
    record.TogglePlay();
    EXPECT_EQ(player.plays(), 2);
    record.TogglePlay();
    EXPECT_EQ(player.plays(), 3);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(RecordPlayTest, PlayerPlaysItsOwnCopyOfTheImage) {
    const std::vector<std::uint8_t> payload = WordBytes({1, 2, 3, 4, 5});
    {
        CVarnel record;
        LoadSignal(record, PcmHeader(1, 16, 10), payload);
        record.TogglePlay();
        // Cuts the samples off while they are playing, and the end of the scope then destroys the
        // record. The sound must still equal the payload, which a player reading from the record's
        // buffer could not ensure.
        record.pBuffer.resize(44, "Bad Memory Reallocation");
    }
    EXPECT_TRUE(player.playing());
    EXPECT_EQ(player.sound(), payload);
}

// The flag flips on each press whether or not the player obeyed. Without that, a failed play would
// make the next press try to play again instead of stopping.
TEST_F(RecordPlayTest, PlayFailuresShowTheirMessagesAndStillToggle) {
    WaveHeader tree = PcmHeader(1, 16, 0);
    tree.formatTag = WAVE_FORMAT_VARNEL;
    SetId(tree.dataId, "xxxx");
    struct Case {
        const char* name;
        bool failPlay, failStop;
        bool treeDocument;
        std::vector<std::string> first, second;
    };
    // The last two columns are the messages of the first and second press. A failing stop shows up
    // in both, with different texts, as the first press also stops before it plays.
    const std::vector<Case> cases{
        {"tree document", false, false, true, {"Error ! Can not play the sound. !!!"}, {}},
        {"player refuses", true, false, false, {"Error ! Can not play the sound. !!!"}, {}},
        {"stop fails",
         false,
         true,
         false,
         {"Error ! Can not stop before play the sound. !!!"},
         {"Error ! Can not stop the sound. !!!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVarnel record;
        LoadSignal(record, c.treeDocument ? tree : PcmHeader(1, 16, 4), WordBytes({9, 9}));
        player.failPlay = c.failPlay;
        player.failStop = c.failStop;
        messages.clear();
        record.TogglePlay();
        EXPECT_EQ(messages.shown(), c.first);
        EXPECT_EQ(record.playing, 1);
        messages.clear();
        record.TogglePlay();
        EXPECT_EQ(messages.shown(), c.second);
        EXPECT_EQ(record.playing, 0);
    }
}

TEST_F(RecordPlayTest, PlayOnAnEmptyRecordPlaysAnEmptySound) {
    CVarnel empty;
    empty.TogglePlay();
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(empty.playing, 1);
    EXPECT_FALSE(player.playing());

    CVarnel zeroBytes;  // a recording of 0 bytes: a valid header, no samples
    ScriptedCapture::Script none;
    // With no input device the recording ends at once with 0 bytes, which leaves a valid header
    // with nothing behind it.
    none.devices = 0;
    capture.setScript(none);
    zeroBytes.RecordSignal(0);
    zeroBytes.RecordSignal(1);
    // Drops what the recording without a device reported, so that the check sees the messages of
    // playing alone.
    messages.clear();
    zeroBytes.TogglePlay();
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_FALSE(player.playing());
}

TEST_F(RecordPlayTest, PlayWithoutAPlayerReportsThatItCannotPlay) {
    // Changes a copy of the installed set, so messages and capture stay in place and just the
    // player is missing.
    Services s = services();
    s.player = nullptr;
    installServices(s);
    CVarnel record;
    LoadSignal(record, PcmHeader(1, 16, 4), WordBytes({9, 9}));
    record.TogglePlay();
    EXPECT_EQ(messages.shown(), std::vector<std::string>{"Error ! Can not play the sound. !!!"});
    record.TogglePlay();
    // The count stays at 1: the second press, which stops, reports nothing when there is no
    // player.
    EXPECT_EQ(messages.shown().size(), 1u);
}

TEST_F(RecordPlayTest, ARecordWhoseCaptureNeverStartedClosesWithoutAWaitingThread) {
    ScriptedCapture::Script failing;
    // Queueing comes after the worker has started and the stream is open, so the failure leaves
    // both behind. RecordSignal(1) is not called, which leaves the cleanup to the record's
    // destructor.
    failing.queue = kCaptureFailed;
    capture.setScript(failing);
    {
        CVarnel record;
        record.RecordSignal(0);
        EXPECT_EQ(messages.shown(), std::vector<std::string>{"Cannot Add Buffer !"});
        EXPECT_TRUE(record.soundIn.WorkerRunning());
        EXPECT_TRUE(capture.streamOpen());
    }  // a worker still running here would end the program
    EXPECT_FALSE(capture.streamOpen());
}
