// Record and Play as the user reaches them: the actions of the workbench's menus and
// toolbar, with the idle-time update that shows the recording state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioTestSupport.h"

using namespace audiotest;
using varnel::Messages;

// Drives Record and Play through a workbench whose capture and player belong to the bench, so
// samples can be fed by hand and the stream's state read back. Each test opens a document,
// triggers actions on the active one, then looks at the document, the stream and the messages
// shown. Starting and stopping take effect within the action, while the check marks and the
// modified flag follow in OnIdle, so the tests call it before they look at those.
TEST(DocSoundCommands, RecordOnAnEmptyDocumentChecksRecordWhileCapturingAndTakesTheRecordingAfter) {
    SoundBench bench(true);
    CVarnelDoc* doc = bench.app().workbench().OpenDocumentFile();
    EXPECT_TRUE(bench.action(cmd::Record)->isCheckable());

    ASSERT_TRUE(bench.press(QKeySequence(QStringLiteral("Ctrl+R")), cmd::Record));
    EXPECT_TRUE(bench.messages.shown().empty());  // an empty document asks nothing
    EXPECT_EQ(doc->recording, 1);
    EXPECT_TRUE(bench.capture.streamRunning());
    bench.app().workbench().OnIdle();
    EXPECT_TRUE(bench.action(cmd::Record)->isChecked());
    EXPECT_TRUE(bench.recordButtonChecked());
    EXPECT_FALSE(doc->IsModified());

    // 50 +- 1000: the clean-up leaves +-1000, normalised to +-32000.
    std::vector<std::int16_t> sound(2000);
    for (std::size_t i = 0; i < sound.size(); ++i) sound[i] = static_cast<std::int16_t>(i % 2 ? -950 : 1050);
    ASSERT_TRUE(bench.capture.feedSamples(sound));
    bench.trigger(cmd::Record);
    // The second Record has already ended the capture and closed the stream here, before any idle
    // update.
    EXPECT_EQ(doc->recording, 0);
    EXPECT_FALSE(bench.capture.streamOpen());
    bench.app().workbench().OnIdle();
    EXPECT_FALSE(bench.action(cmd::Record)->isChecked());
    EXPECT_FALSE(bench.recordButtonChecked());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->recordPending, 0);

    const CVarnel& r = doc->record();
    // 2000 samples of 2 bytes each give 4000.
    EXPECT_EQ(r.wavHeader.dataSize, 4000u);
    EXPECT_EQ(r.wavHeader.sampleRate, 11025u);
    // Even indexes were fed 1050 and odd ones -950, a mean of 50. Less the mean, sample 0 is 1000
    // and scales to 32000, and sample 1999, at an odd index, ends at -32000.
    EXPECT_EQ(r.pSamples16[0], 32000);
    EXPECT_EQ(r.pSamples16[1999], -32000);
}

TEST(DocSoundCommands, CancelToRewriteLeavesTheSamplesAndTheCheckMarkGoesAtTheNextUpdate) {
    SoundBench bench(true);
    CVarnelDoc* doc = bench.app().workbench().OpenDocumentFile();
    const std::vector<std::int16_t> samples{5, -6, 7, -8};
    LoadSamples(doc->operand(), samples);

    // The answer must be scripted before the trigger, because the question is asked while the
    // action runs.
    bench.messages.script(Messages::Answer::Cancel);
    bench.trigger(cmd::Record);
    EXPECT_EQ(bench.messages.shown(), std::vector<std::string>{"Rewrite this file?"});
    EXPECT_FALSE(bench.capture.streamOpen());
    // The flag stays 1 after Cancel although no stream was opened; the next idle update puts it
    // back to 0.
    EXPECT_EQ(doc->recording, 1);

    bench.app().workbench().OnIdle();
    EXPECT_FALSE(bench.action(cmd::Record)->isChecked());
    EXPECT_FALSE(bench.recordButtonChecked());
    EXPECT_EQ(doc->recording, 0);
    // The update after it marks the document modified, its samples unchanged.
    bench.app().workbench().OnIdle();
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(doc->record().wavHeader.dataSize, 8u);
    for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(doc->record().pSamples16[i], samples[i]);

    // OK records over them.
    bench.messages.script(Messages::Answer::Ok);
    bench.trigger(cmd::Record);
    EXPECT_TRUE(bench.capture.streamRunning());
    bench.app().workbench().OnIdle();
    EXPECT_TRUE(bench.action(cmd::Record)->isChecked());
    bench.trigger(cmd::Record);
    bench.app().workbench().OnIdle();
    EXPECT_FALSE(bench.action(cmd::Record)->isChecked());
    // Nothing was fed between start and stop, so the new recording is empty and replaces the
    // earlier 8 bytes.
    EXPECT_EQ(doc->record().wavHeader.dataSize, 0u);
}

TEST(DocSoundCommands, PlayThenPlayAgainStopsAndAnEmptyDocumentPlaysAnEmptySound) {
    SoundBench bench(true);
    CVarnelDoc* empty = bench.app().workbench().OpenDocumentFile();
    bench.trigger(cmd::Play);
    EXPECT_TRUE(bench.messages.shown().empty());
    EXPECT_EQ(empty->record().playing, 1);
    // An empty document sets its own playing flag, but the player gets nothing to run, so the two
    // differ here.
    EXPECT_FALSE(bench.player.playing());
    bench.trigger(cmd::Play);
    EXPECT_EQ(empty->record().playing, 0);

    CVarnelDoc* doc = bench.app().workbench().OpenDocumentFile();  // now the active document
    LoadSamples(doc->operand(), {100, -100, 100});
    ASSERT_TRUE(bench.press(QKeySequence(QStringLiteral("Ctrl+Y")), cmd::Play));
    EXPECT_TRUE(bench.player.playing());
    // Three 16-bit samples make 6 bytes.
    EXPECT_EQ(bench.player.sound().size(), 6u);
    bench.trigger(cmd::Play);  // while the sound runs
    EXPECT_FALSE(bench.player.playing());
    EXPECT_TRUE(bench.messages.shown().empty());
}

TEST(DocSoundCommands, ClosingADocumentThatRecordsStopsItsCaptureFirst) {
    SoundBench bench(true);
    CVarnelDoc* doc = bench.app().workbench().OpenDocumentFile();
    bench.trigger(cmd::Record);
    ASSERT_TRUE(bench.capture.streamRunning());
    ASSERT_TRUE(doc->record().soundIn.WorkerRunning());
    bench.trigger(cmd::FileClose);
    EXPECT_TRUE(bench.app().workbench().documents().empty());
    EXPECT_FALSE(bench.capture.streamOpen());
    EXPECT_FALSE(bench.capture.feedSamples({1, 2, 3}));  // nothing writes into the released buffer
    std::vector<std::string> log = bench.capture.log();
    // The check guards the index below: with fewer than two entries, size() - 2 would wrap around.
    ASSERT_GE(log.size(), 2u);
    // Only the last two entries count, since starting the capture may have logged others. The
    // stream has to stop before it closes.
    EXPECT_EQ(log[log.size() - 2], "stop");
    EXPECT_EQ(log.back(), "close");
}
