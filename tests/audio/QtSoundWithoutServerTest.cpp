// The workbench's own Qt capture and player on a machine without any sound server:
// no input device, no output device.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioTestSupport.h"
#include "platform/qt/QtCapture.h"

using namespace audiotest;

namespace {
// Before anything in this program reaches Qt Multimedia: the only server it may use
// does not exist, so no sound server of the machine is touched and none is started.
const bool kNoServer = [] {
    setenv("PULSE_SERVER", "unix:/nonexistent/varnel-no-sound-server", 1);
    return true;
}();
}  // namespace

TEST(QtSoundWithoutServer, RecordShowsNoSoundDeviceStartsNoThreadAndEndsWithAnEmptyRecording) {
    ASSERT_TRUE(kNoServer);
    SoundBench bench(false);
    EXPECT_EQ(varnel::QtCapture().deviceCount(), 0u);
    CVarnelDoc* doc = bench.app().workbench().OpenDocumentFile();
    bench.trigger(cmd::Record);
    EXPECT_EQ(bench.messages.shown(), std::vector<std::string>{"No Sound Device"});
    EXPECT_FALSE(doc->record.soundIn.WorkerRunning());
    bench.trigger(cmd::Record);
    EXPECT_EQ(doc->record.wavHeader.dataSize, 0u);
    EXPECT_EQ(doc->record.wavHeader.sampleRate, 11025u);
    EXPECT_EQ(bench.messages.shown().size(), 1u);
}

TEST(QtSoundWithoutServer, PlayReportsThatItCannotPlayAndAnEmptySoundStillSucceeds) {
    SoundBench bench(false);
    CVarnelDoc* empty = bench.app().workbench().OpenDocumentFile();
    bench.trigger(cmd::Play);
    EXPECT_TRUE(bench.messages.shown().empty());
    bench.trigger(cmd::Play);

    CVarnelDoc* doc = bench.app().workbench().OpenDocumentFile();
    LoadSamples(doc->record, {1, 2, 3});
    bench.trigger(cmd::Play);
    EXPECT_EQ(bench.messages.shown(), std::vector<std::string>{"Error ! Can not play the sound. !!!"});
    EXPECT_EQ(doc->record.playing, 1);
    (void)empty;
}
