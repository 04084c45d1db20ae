/*
 * Tests CSoundIn against a scripted capture device, with a capture area owned by the test. Start
 * launches a worker thread, opens the device and queues the area as one block; a filled block is
 * handed to the worker, which notifies BlockFilled and queues the block again. Stop ends both
 * stream and worker, fixes the byte count and shows the messages the worker left. Tests that
 * depend on the worker wait for it before they go on, since it runs beside the test's own thread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/SoundIn.h"
#include "platform/Services.h"
#include "platform/headless/ConsoleMessages.h"
#include "platform/headless/ScriptedCapture.h"

using namespace varnel;

namespace {

// One block of 2097152 samples of 2 bytes, about 190 seconds at 22050 bytes a second.
constexpr std::size_t kArea = 4194304;

class SoundInTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services s;
        s.messages = &messages;
        s.capture = &capture;
        previous = installServices(s);
        // The fill value is neither silence nor part of the test signals' expected tail, so bytes
        // the capture did not touch can be told apart.
        area.assign(kArea, 0xEE);
    }
    void TearDown() override { installServices(previous); }

    ConsoleMessages messages{nullptr};
    ScriptedCapture capture;
    Services previous;
    std::vector<std::uint8_t> area;
};

// Counts the block-filled notifications of the worker.
class CountingSoundIn : public CSoundIn {
public:
    // Stops here and not just in the base destructor: once this part of the object is gone, a call
    // from the worker would no longer reach this override, and its members would be dead.
    ~CountingSoundIn() override { Stop(); }
    void BlockFilled(std::uint8_t* address) override {
        // Stored before the atomic counter goes up, so a thread that has seen the new count can
        // read the address without a race.
        lastAddress = address;
        ++filled;
    }
    bool waitFilled(int n) {
        // Polls once a millisecond, up to 5000 times, so a notification that does not come fails
        // the test instead of hanging it.
        for (int i = 0; i < 5000 && filled < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return filled >= n;
    }
    std::atomic<int> filled{0};
    std::uint8_t* lastAddress = nullptr;
};

std::vector<std::int16_t> Ramp(std::size_t n, int from) {
    std::vector<std::int16_t> v(n);
    // Wrapping at 20000 keeps long ramps within 16 bits: from 1 they reach 20000, from -7000 they
    // reach 12999.
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::int16_t>(from + static_cast<int>(i % 20000));
    return v;
}

}  // namespace

TEST_F(SoundInTest, FixedFormatAndBlockSize) {
    CSoundIn in;
    CaptureFormat f = in.Format();
    EXPECT_EQ(f.formatTag, 1);
    EXPECT_EQ(f.channels, 1);
    EXPECT_EQ(f.sampleRate, 11025u);
    EXPECT_EQ(f.byteRate, 22050u);
    EXPECT_EQ(f.blockAlign, 2);
    EXPECT_EQ(f.bitsPerSample, 16);
    EXPECT_EQ(in.blockSamples * 2u, kArea);
    EXPECT_EQ(in.BytesRecorded(), 0u);
    EXPECT_FALSE(in.WorkerRunning());
}

TEST_F(SoundInTest, WithoutInputDeviceShowsNoSoundDeviceAndStartsNoThread) {
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "scripted capture with 0 devices" : "no capture service");
        Services s;
        s.messages = &messages;
        s.capture = installed ? &capture : nullptr;
        installServices(s);
        ScriptedCapture::Script script;
        script.devices = 0;
        capture.setScript(script);
        messages.clear();

        CSoundIn in;
        in.captureAddress = area.data();
        // The result is 0 although nothing was started, so a caller cannot tell a running capture
        // from the return value alone.
        EXPECT_EQ(in.Start(), 0);
        EXPECT_FALSE(in.WorkerRunning());
        EXPECT_EQ(messages.shown(), std::vector<std::string>{"No Sound Device"});
        in.Stop();
        EXPECT_EQ(in.BytesRecorded(), 0u);
        EXPECT_EQ(messages.shown().size(), 1u);
    }
    // The log spans both rounds. Asking for the number of devices is the one call allowed, and
    // without a capture service not even that is made.
    for (const std::string& call : capture.log()) EXPECT_EQ(call, "deviceCount");
}

TEST_F(SoundInTest, CapturesIntoTheOwnersAreaAndCountsBytesAtStop) {
    CSoundIn in;
    in.captureAddress = area.data();
    ASSERT_EQ(in.Start(), 0);
    EXPECT_TRUE(in.WorkerRunning());
    EXPECT_TRUE(messages.shown().empty());
    CaptureFormat f = capture.lastFormat();
    EXPECT_EQ(f.sampleRate, 11025u);
    EXPECT_EQ(f.byteRate, 22050u);

    // Two seconds of sound.
    std::vector<std::int16_t> samples = Ramp(22050, -7000);
    // 22050 samples are 44100 bytes, so byte 44100 is the first one behind the recording and must
    // keep its fill.
    ASSERT_TRUE(capture.feedSamples(samples));
    in.Stop();
    EXPECT_FALSE(in.WorkerRunning());
    EXPECT_FALSE(capture.streamOpen());
    EXPECT_EQ(in.BytesRecorded(), 44100u);
    EXPECT_EQ(std::memcmp(area.data(), samples.data(), 44100), 0);
    EXPECT_EQ(area[44100], 0xEE);

    // The order matters to the device: a block is prepared before it is queued, it is queued
    // before the stream starts, and the stream is stopped before it is closed.
    std::vector<std::string> expected{"deviceCount", "capabilities", "open", "prepare", "queue",
                                      "start",       "stop",         "close"};
    EXPECT_EQ(capture.log(), expected);
    // Nothing arrives once the capture is stopped.
    EXPECT_FALSE(capture.feedSamples(samples));
}

TEST_F(SoundInTest, FullBlockIsQueuedAgainAtTheStartOfTheArea) {
    CountingSoundIn in;
    in.captureAddress = area.data();
    ASSERT_EQ(in.Start(), 0);
    std::vector<std::int16_t> first = Ramp(kArea / 2, 1);
    ASSERT_TRUE(capture.feedSamples(first));
    ASSERT_TRUE(in.waitFilled(1));
    EXPECT_EQ(in.lastAddress, area.data());
    // The first queueing came from Start, the second comes from the worker. Feeding earlier could
    // find no block ready to take the samples.
    ASSERT_TRUE(capture.waitForQueues(2));

    std::vector<std::int16_t> second(500, -3);
    ASSERT_TRUE(capture.feedSamples(second));
    in.Stop();
    EXPECT_EQ(in.BytesRecorded(), 1000u);  // the count starts again from 0
    EXPECT_EQ(std::memcmp(area.data(), second.data(), 1000), 0);
    // The 500 new samples cover the first 1000 bytes; the rest still holds the first block, as
    // queueing again does not clear the area.
    EXPECT_EQ(std::memcmp(area.data() + 1000, reinterpret_cast<std::uint8_t*>(first.data()) + 1000, kArea - 1000), 0);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(SoundInTest, StartFailuresShowTheirMessageAndLeaveAStoppableDevice) {
    struct Case {
        const char* name;
        ScriptedCapture::Script script;
        int result;
        std::vector<std::string> shown;
        bool streamOpen;  // after Start
    };
    // Makes a script in which everything succeeds except for the one setting the case changes.
    auto with = [](auto change) {
        ScriptedCapture::Script s;
        change(s);
        return s;
    };
    // A result of 0 does not rule out a message: missing capabilities and an unmarked block are
    // both reported, yet Start goes on to return 0. The stream stays open after failures later
    // than open, so Stop has to close it.
    const std::vector<Case> cases{
        {"capabilities", with([](auto& s) { s.capabilities = kCaptureFailed; }), 0,
         {"Cannot determine sound card capabilities !"}, true},
        {"open", with([](auto& s) { s.open = kCaptureBadFormat; }), kCaptureBadFormat,
         {"Cannot Open Sound Input Device!"}, false},
        {"prepare", with([](auto& s) { s.prepare = kCaptureFailed; }), kCaptureFailed,
         {"Cannot Prepare Header !"}, true},
        {"prepare leaves the block unmarked", with([](auto& s) { s.prepareMarks = false; }), 0,
         {"Cannot Prepare Header !"}, true},
        {"queue", with([](auto& s) { s.queue = kCaptureFailed; }), kCaptureFailed, {"Cannot Add Buffer !"}, true},
        {"start", with([](auto& s) { s.start = kCaptureFailed; }), kCaptureFailed, {"Cannot Start Wave In !"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        capture.setScript(c.script);
        messages.clear();
        CSoundIn in;
        in.captureAddress = area.data();
        EXPECT_EQ(in.Start(), c.result);
        EXPECT_EQ(messages.shown(), c.shown);
        EXPECT_TRUE(in.WorkerRunning());  // started before the device is opened
        EXPECT_EQ(capture.streamOpen(), c.streamOpen);
        in.Stop();
        EXPECT_FALSE(in.WorkerRunning());
        EXPECT_FALSE(capture.streamOpen());
        EXPECT_EQ(in.BytesRecorded(), 0u);
    }
}

TEST_F(SoundInTest, WorkerMessagesAreShownByStopOnTheCallersThread) {
    CountingSoundIn in;
    in.captureAddress = area.data();
    ASSERT_EQ(in.Start(), 0);
    ScriptedCapture::Script failing;
    failing.unprepare = kCaptureFailed;
    // Set after Start, so the first preparation succeeds and the failure hits the worker when it
    // handles the full block.
    capture.setScript(failing);
    std::vector<std::int16_t> block(kArea / 2, 5);
    ASSERT_TRUE(capture.feedSamples(block));
    ASSERT_TRUE(in.waitFilled(1));  // notified even when the re-arm was skipped
    // The worker keeps its message back; it appears once Stop runs on the thread that called it.
    EXPECT_TRUE(messages.shown().empty());
    in.Stop();
    EXPECT_EQ(messages.shown(), std::vector<std::string>{"Cannot UnPrepareHeader !"});
    EXPECT_EQ(in.BytesRecorded(), kArea);  // the full block was not queued again
}

TEST_F(SoundInTest, StartAfterACaptureReportsOnlyItsOwnBytes) {
    CSoundIn in;
    in.captureAddress = area.data();
    ASSERT_EQ(in.Start(), 0);
    ASSERT_TRUE(capture.feedSamples(Ramp(300, 0)));
    in.Stop();
    ASSERT_EQ(in.BytesRecorded(), 600u);

    ScriptedCapture::Script failing;
    // The second Start fails at opening; the 300 * 2 = 600 bytes of the first capture must not be
    // reported for it.
    failing.open = kCaptureFailed;
    capture.setScript(failing);
    in.Start();
    in.Stop();
    EXPECT_EQ(in.BytesRecorded(), 0u);
}

TEST_F(SoundInTest, StartWhileCapturingEndsThePreviousCaptureFirst) {
    CSoundIn in;
    in.captureAddress = area.data();
    ASSERT_EQ(in.Start(), 0);
    ASSERT_EQ(in.Start(), 0);
    std::vector<std::string> log = capture.log();
    std::vector<std::string> expected{"stop", "close", "deviceCount", "capabilities", "open",
                                      "prepare", "queue", "start"};
    // The first Start logged six calls. The last eight belong to the second one, which stops and
    // closes the old stream before it asks for devices again.
    EXPECT_EQ(std::vector<std::string>(log.end() - 8, log.end()), expected);
    in.Stop();
}

TEST_F(SoundInTest, DestructorStopsARunningCaptureAndEndsTheWorker) {
    {
        CSoundIn in;
        in.captureAddress = area.data();
        ASSERT_EQ(in.Start(), 0);
        ASSERT_TRUE(capture.feedSamples(Ramp(10, 0)));
    }
    EXPECT_FALSE(capture.streamOpen());
    std::vector<std::string> log = capture.log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "stop");
    EXPECT_EQ(log.back(), "close");
    std::vector<std::int16_t> late(10, 1);
    EXPECT_FALSE(capture.feedSamples(late));
}

TEST_F(SoundInTest, StopOnADeviceNeverStartedDoesNothing) {
    CSoundIn in;
    in.Stop();
    in.Stop();
    // Not even the number of devices is asked for, and calling Stop twice makes no difference.
    EXPECT_TRUE(capture.log().empty());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(SoundInTest, ClearAreaZeroesTheWholeCaptureArea) {
    CSoundIn in;
    in.captureAddress = area.data();
    in.ClearArea();
    // SetUp filled the area with 0xEE, so a zero can only come from ClearArea, and the count must
    // reach the full size.
    EXPECT_EQ(std::count(area.begin(), area.end(), 0), static_cast<long>(kArea));
}
