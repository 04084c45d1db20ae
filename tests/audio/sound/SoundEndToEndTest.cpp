// Plays a 440 Hz tone from one document and records it with another's Record, through
// the workbench's Qt capture and player on a private PulseAudio server
// (run-sound-test.sh starts it around this program).
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <algorithm>
#include <thread>
#include <vector>

#include "audio/AudioTestSupport.h"
#include "platform/EngineSettings.h"
#include "support/ScratchFiles.h"

using namespace varnel;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::uint32_t kRate = 11025;

// A record holding `seconds` of a 16-bit mono tone.
void LoadTone(CVarnel& record, double hz, double seconds) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(std::lround(12000.0 * std::sin(2 * kPi * hz * double(i) / kRate)));
    testfx::LoadSignal(record, testfx::PcmHeader(1, 16, static_cast<std::uint32_t>(samples.size() * 2), kRate),
                       samples);
}

// Keeps the (otherwise idle) user-interface thread responsive for `ms` milliseconds.
void Wait(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The frequency of the largest DFT magnitude over the first `n` samples (bins 1..n/2).
double PeakHz(const std::int16_t* samples, std::size_t n) {
    std::size_t best = 0;
    double bestPower = -1;
    for (std::size_t k = 1; k <= n / 2; ++k) {
        double re = 0, im = 0;
        const double w = 2 * kPi * static_cast<double>(k) / static_cast<double>(n);
        for (std::size_t i = 0; i < n; ++i) {
            re += samples[i] * std::cos(w * static_cast<double>(i));
            im -= samples[i] * std::sin(w * static_cast<double>(i));
        }
        const double power = re * re + im * im;
        if (power > bestPower) {
            bestPower = power;
            best = k;
        }
    }
    return static_cast<double>(best) * kRate / static_cast<double>(n);
}

}  // namespace

TEST(SoundEndToEnd, AToneThatOneDocumentPlaysIsRecordedByAnothersRecord) {
    audiotest::SoundBench bench(false);  // the workbench's own Qt capture and player
    ASSERT_GT(varnel::services().capture->deviceCount(), 0u) << "the private server offers no source";
    CVarnelDoc* tone = bench.app().workbench().OpenDocumentFile();
    LoadTone(tone->operand(), 440.0, 5.0);
    CVarnelDoc* recorder = bench.app().workbench().OpenDocumentFile();  // the active document

    tone->onPlay();
    ASSERT_EQ(tone->record().playing, 1);
    Wait(300);
    bench.trigger(cmd::Record);
    EXPECT_TRUE(recorder->record().soundIn.WorkerRunning());
    bench.app().workbench().OnIdle();
    EXPECT_TRUE(bench.action(cmd::Record)->isChecked());
    Wait(2000);
    bench.trigger(cmd::Record);
    bench.app().workbench().OnIdle();
    EXPECT_FALSE(bench.action(cmd::Record)->isChecked());
    EXPECT_TRUE(recorder->IsModified());
    tone->onPlay();
    EXPECT_TRUE(bench.messages.shown().empty()) << bench.messages.shown().front();

    const CVarnel& r = recorder->record();
    const WaveHeader& h = r.wavHeader;
    EXPECT_EQ(h.formatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(h.channels, 1);
    EXPECT_EQ(h.sampleRate, kRate);
    EXPECT_EQ(h.bitsPerSample, 16);
    EXPECT_EQ(h.dataSize, r.soundIn.BytesRecorded());
    // About two seconds: more than one, less than three.
    EXPECT_GT(h.dataSize, 22050u);
    EXPECT_LT(h.dataSize, 66150u);
    EXPECT_EQ(r.pBuffer.size(), 4194348u);

    const std::size_t n = h.dataSize / 2;
    int peak = 0;
    for (std::size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(int{r.pSamples16[i]}));
    EXPECT_GE(peak, 16384) << "a normalised recording reaches at least half of full scale";
    EXPECT_LE(peak, 32767);
    EXPECT_NEAR(PeakHz(r.pSamples16, std::min<std::size_t>(n, 11025)), 440.0, 2.0);

    const QString path = QString::fromStdString(testfx::ScratchPath("sound-test.wav"));
    recorder->OnSaveDocument(path);
    EXPECT_EQ(QFileInfo(path).size(), qint64{h.dataSize} + 44);
    QFile::remove(path);
}

TEST(SoundEndToEnd, PlayAgainWhileTheSoundRunsStopsItAndAnEmptyDocumentPlaysSilence) {
    audiotest::SoundBench bench(false);
    CVarnelDoc* tone = bench.app().workbench().OpenDocumentFile();
    LoadTone(tone->operand(), 440.0, 3.0);
    bench.trigger(cmd::Play);
    EXPECT_EQ(tone->record().playing, 1);
    Wait(200);
    bench.trigger(cmd::Play);
    EXPECT_EQ(tone->record().playing, 0);
    // The record may change its buffer at once: the player plays its own copy.
    bench.trigger(cmd::Play);
    tone->operand().pBuffer.resize(44, "Bad Memory Reallocation");
    tone->operand().SetViews();
    Wait(100);
    bench.trigger(cmd::Play);

    CVarnelDoc* empty = bench.app().workbench().OpenDocumentFile();
    bench.trigger(cmd::Play);
    EXPECT_EQ(empty->record().playing, 1);
    bench.trigger(cmd::Play);
    EXPECT_TRUE(bench.messages.shown().empty());
}

int main(int argc, char** argv) {
    // The application outlives every test and goes before the program's statics.
    QStandardPaths::setTestModeEnabled(true);
    // The records' settings, from VARNEL_THREADS and VARNEL_SEED as the workbench reads them.
    varnel::installStartupSettings(varnel::SettingsFromEnvironment());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
