// Plays a 440 Hz tone from one record and records it with another, through the Qt
// capture and player on a private PulseAudio server (run-sound-test.sh starts it).
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "core/Varnel.h"
#include "platform/FileArchive.h"
#include "platform/Services.h"
#include "platform/headless/ConsoleMessages.h"
#include "platform/qt/QtCapture.h"
#include "platform/qt/QtPlayer.h"

using namespace varnel;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::uint32_t kRate = 11025;

// A record holding `seconds` of a 16-bit mono tone.
void LoadTone(CVarnel& record, double hz, double seconds) {
    const auto n = static_cast<std::uint32_t>(seconds * kRate);
    WaveHeader& h = record.wavHeader;
    SetId(h.riffId, "RIFF");
    h.riffSize = 2 * n + 36;
    SetId(h.waveId, "WAVE");
    SetId(h.fmtId, "fmt ");
    h.fmtSize = 16;
    h.formatTag = WAVE_FORMAT_PCM;
    h.channels = 1;
    h.sampleRate = kRate;
    h.byteRate = 2 * kRate;
    h.blockAlign = 2;
    h.bitsPerSample = 16;
    SetId(h.dataId, "data");
    h.dataSize = 2 * n;
    record.pBuffer.resize(kHeaderSize + h.dataSize, "Bad Memory Reallocation");
    std::memcpy(record.pBuffer.data(), &h, kHeaderSize);
    record.SetViews();
    for (std::uint32_t i = 0; i < n; ++i)
        record.pSamples16[i] = static_cast<std::int16_t>(std::lround(12000.0 * std::sin(2 * kPi * hz * i / kRate)));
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

class SoundEndToEnd : public ::testing::Test {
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
    QtCapture capture;
    QtPlayer player;
    Services previous;
};

}  // namespace

TEST_F(SoundEndToEnd, AToneThatOneRecordPlaysIsRecordedByAnother) {
    ASSERT_GT(capture.deviceCount(), 0u) << "the private server offers no source";
    CVarnel tone, recorder;
    LoadTone(tone, 440.0, 5.0);

    tone.TogglePlay();
    ASSERT_EQ(tone.playing, 1);
    Wait(300);
    recorder.RecordSignal(0);
    EXPECT_TRUE(recorder.soundIn.WorkerRunning());
    Wait(2000);
    recorder.RecordSignal(1);
    tone.TogglePlay();
    EXPECT_TRUE(messages.shown().empty()) << messages.shown().front();

    const WaveHeader& h = recorder.wavHeader;
    EXPECT_EQ(h.formatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(h.channels, 1);
    EXPECT_EQ(h.sampleRate, kRate);
    EXPECT_EQ(h.bitsPerSample, 16);
    EXPECT_EQ(h.dataSize, recorder.soundIn.BytesRecorded());
    // About two seconds: more than one, less than three.
    EXPECT_GT(h.dataSize, 22050u);
    EXPECT_LT(h.dataSize, 66150u);
    EXPECT_EQ(recorder.pBuffer.size(), 4194348u);

    const std::size_t n = h.dataSize / 2;
    int peak = 0;
    for (std::size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(int{recorder.pSamples16[i]}));
    EXPECT_GE(peak, 16384) << "a normalised recording reaches at least half of full scale";
    EXPECT_LE(peak, 32767);
    EXPECT_NEAR(PeakHz(recorder.pSamples16, std::min<std::size_t>(n, 11025)), 440.0, 2.0);

    const std::string path = (std::filesystem::temp_directory_path() / "varnel-sound-test.wav").string();
    {
        FileArchive ar(path, FileArchive::Mode::Store);
        recorder.Serialize(ar);
        ar.close();
    }
    EXPECT_EQ(std::filesystem::file_size(path), std::uintmax_t{h.dataSize} + 44);
    std::filesystem::remove(path);
}

TEST_F(SoundEndToEnd, PlayAgainWhileTheSoundRunsStopsItAndAnEmptyRecordPlaysSilence) {
    CVarnel tone, empty;
    LoadTone(tone, 440.0, 3.0);
    tone.TogglePlay();
    Wait(200);
    tone.TogglePlay();
    EXPECT_EQ(tone.playing, 0);
    // The record may change its buffer at once: the player has its own copy.
    tone.pBuffer.resize(44, "Bad Memory Reallocation");
    empty.TogglePlay();
    EXPECT_EQ(empty.playing, 1);
    empty.TogglePlay();
    EXPECT_TRUE(messages.shown().empty());
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
