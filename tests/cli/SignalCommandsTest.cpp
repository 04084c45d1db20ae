// varnel-cli smooth-level, smooth-fft, fft, resample2n, histogram, histogram-log and
// correlation, run in-process on small files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/RunCli.h"
#include "core/ImportFixtures.h"
#include "core/SignalCheck.h"

using namespace varnel;
using clifx::Outcome;
using clifx::RunCli;
using testfx::HeaderOfImage;
using testfx::Samples16OfImage;

namespace {

// 1000 stereo frames: the right channel is the left one delayed by 25 frames. Each
// test writes its own file, since ctest runs the tests side by side.
std::string StereoInput(const std::string& name) {
    // Only left gets 1000 elements; frames starts empty and grows to 2000 interleaved samples.
    std::vector<std::int16_t> left(1000), frames;
    // The two amplitudes add up to at most 13000, so the sum fits 16 bits. The second term's
    // frequency rises with j, which keeps the signal from repeating itself the way a plain sine
    // would.
    for (std::size_t j = 0; j < 1000; ++j)
        left[j] = static_cast<std::int16_t>(8000 * std::sin(0.21 * double(j)) + 5000 * std::sin(0.013 * double(j * j)));
    for (std::size_t j = 0; j < 1000; ++j) {
        frames.push_back(left[j]);
        // The delay is circular: frame 0 takes left[975] and frame 25 takes left[0]. Adding 1000
        // before subtracting 25 keeps the unsigned index from going below zero.
        frames.push_back(left[(j + 1000 - 25) % 1000]);
    }
    const std::string path = importfx::ScratchPath(name);
    importfx::WriteBytes(path, importfx::WavBytes(2, 16, 11025, importfx::Words(frames)));
    return path;
}

}  // namespace

// Runs each command twice with one seed: the first run is checked for its header and size, the
// second for giving identical bytes.
TEST(SignalCommands, EachCommandWritesItsAdoptedResult) {
    const std::string input = StereoInput("signal-stereo-each.wav");
    struct Case {
        std::vector<std::string> command;
        std::uint16_t channels;
        // Bytes of samples after the header. The input's 1000 stereo frames take 1000 x 2 x 2 =
        // 4000; results brought to a power of two have 1024 frames, so 4096; the histograms have
        // 2048 bins for each channel, so 8192; the correlation is one channel of 1000 values, so
        // 2000.
        std::uint32_t dataSize;
    };
    const Case cases[] = {
        {{"smooth-level"}, 2, 4000},
        {{"smooth-level", "--level", "0.8", "--derivative"}, 2, 4000},
        {{"smooth-fft"}, 2, 4096},
        {{"smooth-fft", "--level", "0", "--derivative"}, 2, 4096},
        {{"fft"}, 2, 4000},
        {{"resample2n"}, 2, 4096},
        {{"histogram"}, 2, 8192},
        {{"histogram-log", "--differences"}, 2, 8192},
        {{"correlation"}, 1, 2000},
    };
    const std::string output = importfx::ScratchPath("signal-out.wav");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command[0]);
        std::vector<std::string> args = c.command;
        for (const char* more : {"--seed", "7"}) args.push_back(more);
        args.push_back(input);
        args.push_back("-o");
        args.push_back(output);
        // All cases share one output path; removing the file first means that what is read below
        // comes from this run.
        std::filesystem::remove(output);
        const Outcome first = RunCli(args);
        ASSERT_EQ(first.status, 0) << first.err;
        const auto file = importfx::ReadBytes(output);
        // 44 bytes is the canonical WAV header. The test stops on a wrong size, before the header
        // is decoded from the image.
        ASSERT_EQ(file.size(), 44u + c.dataSize);
        const WaveHeader h = HeaderOfImage(file);
        EXPECT_EQ(h.formatTag, 1);
        EXPECT_EQ(h.channels, c.channels);
        EXPECT_EQ(h.bitsPerSample, 16);
        EXPECT_EQ(h.dataSize, c.dataSize);
        // The RIFF size leaves out its own 8 bytes of tag and length, so it is 44 - 8 = 36 more
        // than the data: 4036 for 4000 bytes of samples.
        EXPECT_EQ(h.riffSize, c.dataSize + 36);
        EXPECT_EQ(h.sampleRate, 11025u);
        // The same seed gives the same file.
        ASSERT_EQ(RunCli(args).status, 0);
        EXPECT_EQ(importfx::ReadBytes(output), file);
    }
}

TEST(SignalCommands, CorrelationFindsTheDelayAndRefusesMono) {
    const std::string input = StereoInput("signal-stereo-correlation.wav");
    const std::string output = importfx::ScratchPath("signal-correlation.wav");
    ASSERT_EQ(RunCli({"correlation", input, "-o", output}).status, 0);
    const auto r = Samples16OfImage(importfx::ReadBytes(output));
    // The strict comparison below keeps the first of several equal maxima, so the result is the
    // smallest lag that reaches the peak.
    std::size_t peak = 0;
    for (std::size_t i = 0; i < r.size(); ++i)
        if (r[i] > r[peak]) peak = i;
    EXPECT_EQ(peak, 25u);
    // The result is scaled so that its largest value is the 16-bit maximum.
    EXPECT_EQ(r[peak], 32767);

    const std::string mono = importfx::WriteMono16("signal-mono.wav", importfx::Ramp(100, -50));
    // The successful run above left a file here; without removing it the last check could not show
    // that the refused run wrote nothing.
    std::filesystem::remove(output);
    const Outcome refused = RunCli({"correlation", mono, "-o", output});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "Only 2 Channels\n");
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST(SignalCommands, HistogramAsksItsQuestion) {
    // One 8-bit sample for each value from 0 to 99, so all occupied classes of the signal's
    // histogram have the same count.
    std::vector<std::uint8_t> ramp(100);
    for (int i = 0; i < 100; ++i) ramp[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    const std::string input = importfx::ScratchPath("signal-ramp8.wav");
    importfx::WriteBytes(input, importfx::WavBytes(1, 8, 8000, ramp));
    const std::string output = importfx::ScratchPath("signal-histogram.wav");

    const Outcome signal = RunCli({"histogram", input, "-o", output});
    ASSERT_EQ(signal.status, 0) << signal.err;
    EXPECT_EQ(signal.out, "Use signal(Yes) or its derivation(No)?\n");
    auto bins = Samples16OfImage(importfx::ReadBytes(output));
    // 2048 bins for 256 byte values makes 8 bins a value, hence the factor 8 in the indices below.
    ASSERT_EQ(bins.size(), 2048u);
    EXPECT_EQ(bins[8 * 50], 32767);  // byte 50 occurs once, like every byte 0 ... 99
    // Byte 100 is the first value the ramp does not reach.
    EXPECT_EQ(bins[8 * 100], 0);

    const Outcome differences = RunCli({"histogram", "--differences", input, "-o", output});
    ASSERT_EQ(differences.status, 0) << differences.err;
    EXPECT_EQ(differences.out, "Use signal(Yes) or its derivation(No)?\n");
    bins = Samples16OfImage(importfx::ReadBytes(output));
    // Class 0 of the differences sits in the middle, at bin 1024. Differences are halved towards
    // zero to fit 256 classes, so 1 falls into class 0 and the wrap's -99 into class -49, at bin
    // 1024 - 392 = 632.
    EXPECT_EQ(bins[1024], 32767);  // 99 differences of 1 in class 0
    EXPECT_EQ(bins[1024 - 8 * 49], 330);  // the wrap 99 -> 0: 2147483647 / 99 / 65536, truncated
    // Bin 400 was full for the signal itself; here it stands for class -78, which no difference
    // reaches.
    EXPECT_EQ(bins[8 * 50], 0);

    // --quiet keeps the question (answered all the same) off stdout.
    const Outcome quiet = RunCli({"histogram", "--quiet", "--differences", input, "-o", output});
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.out, "");
    // Bin 1024 would belong to byte 128 in the signal's own histogram, which the ramp lacks, so a
    // full bin shows that the differences were still chosen.
    EXPECT_EQ(Samples16OfImage(importfx::ReadBytes(output))[1024], 32767);
}

TEST(SignalCommands, UsageAndRefusals) {
    const std::string input = StereoInput("signal-stereo-usage.wav");
    const std::string output = importfx::ScratchPath("signal-usage.wav");
    // Above the range, below it, and not a number: each is refused as a usage error.
    for (const char* level : {"1.5", "-0.1", "x"})
        EXPECT_EQ(RunCli({"smooth-level", "--level", level, input, "-o", output}).status, 2) << level;
    // Leaving out the output is a usage error too.
    EXPECT_EQ(RunCli({"fft", input}).status, 2);

    // A tree document holds no signal.
    const std::string tree = importfx::ScratchPath("signal-tree.wav");
    // The tree is made by the program itself, with few levels and samples to keep it small; the
    // refusal below means nothing unless this run succeeds.
    ASSERT_EQ(RunCli({"maxima-tree", "--quiet", "--levels", "4", "--length", "64", input, "-o", tree}).status, 0);
    std::filesystem::remove(output);
    const Outcome refused = RunCli({"resample2n", tree, "-o", output});
    // The command line is well formed and the document is what does not fit, so the status is 1
    // and not the usage status 2.
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, std::string(kNoSignal) + "\n");
    EXPECT_FALSE(std::filesystem::exists(output));
}
