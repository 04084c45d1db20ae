// The workbench's own Qt capture and player on a machine without any sound server:
// no input device, no output device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "AudioTestSupport.h"
#include "platform/qt/QtCapture.h"

using namespace audiotest;

namespace {
// The test runs with PULSE_SERVER naming a server that does not exist (tests/
// CMakeLists.txt), so no sound server of the machine is touched and none is started.
bool NoServer() {
    const char* server = std::getenv("PULSE_SERVER");
    return server && std::string(server).find("/nonexistent/") != std::string::npos;
}
}  // namespace

TEST(QtSoundWithoutServer, RecordShowsNoSoundDeviceStartsNoThreadAndEndsWithAnEmptyRecording) {
    if (!NoServer()) GTEST_SKIP() << "run through ctest: PULSE_SERVER must name no server";
    SoundBench bench(false);
    EXPECT_EQ(varnel::QtCapture().deviceCount(), 0u);
    CVarnelDoc* doc = bench.app().workbench().OpenDocumentFile();
    bench.trigger(cmd::Record);
    EXPECT_EQ(bench.messages.shown(), std::vector<std::string>{"No Sound Device"});
    EXPECT_FALSE(doc->record().soundIn.WorkerRunning());
    bench.trigger(cmd::Record);
    EXPECT_EQ(doc->record().wavHeader.dataSize, 0u);
    EXPECT_EQ(doc->record().wavHeader.sampleRate, 11025u);
    EXPECT_EQ(bench.messages.shown().size(), 1u);
}

TEST(QtSoundWithoutServer, PlayReportsThatItCannotPlayAndAnEmptySoundStillSucceeds) {
    if (!NoServer()) GTEST_SKIP() << "run through ctest: PULSE_SERVER must name no server";
    SoundBench bench(false);
    CVarnelDoc* empty = bench.app().workbench().OpenDocumentFile();
    bench.trigger(cmd::Play);
    EXPECT_TRUE(bench.messages.shown().empty());
    bench.trigger(cmd::Play);

    CVarnelDoc* doc = bench.app().workbench().OpenDocumentFile();
    LoadSamples(doc->operand(), {1, 2, 3});
    bench.trigger(cmd::Play);
    EXPECT_EQ(bench.messages.shown(), std::vector<std::string>{"Error ! Can not play the sound. !!!"});
    EXPECT_EQ(doc->record().playing, 1);
    (void)empty;
}
