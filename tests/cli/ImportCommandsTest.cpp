// varnel-cli load-eeg and add-channel, run in-process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/RunCli.h"
#include "core/ImportFixtures.h"
#include "core/WaveHeader.h"

using namespace varnel;
using clifx::Outcome;
using clifx::RunCli;
using testfx::HeaderOfImage;
using testfx::Samples16OfImage;

namespace {

// Each frame holds four words: the two channels, then tim and con. The second word is the one
// --channel 2 must pick, so the other three carry different patterns and a wrong column would show
// in the samples.
TEST(LoadEegCommand, PrintsTheHeadAndWritesTheChosenChannel) {
    importfx::Eeg eeg;
    // The second channel cycles through -32 to 31, so the factor 1023 checked below keeps it in 16
    // bits: -32 becomes -32736 and 31 becomes 31713.
    for (int f = 0; f < 1000; ++f)
        eeg.frames.push_back({static_cast<std::int16_t>(f), static_cast<std::int16_t>(f % 64 - 32),
                              static_cast<std::int16_t>(7), static_cast<std::int16_t>(-f)});
    const std::string input = importfx::ScratchPath("cli.eeg");
    importfx::WriteBytes(input, eeg.Bytes());
    const std::string output = importfx::ScratchPath("cli-eeg.wav");

    Outcome run = RunCli({"load-eeg", "--channel", "2", input, "-o", output});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "EEG info:\nName    : Jane Doe\nBirth   : 1970-01-01\nComment : resting\nChannels: 2\nRate:     128\n"
              "ChanNames:Fp1, O2, tim, con\nCurrent Channel = O2\n");
    const auto file = importfx::ReadBytes(output);
    // 44 bytes of WAV header and 1000 samples of 2 bytes make 2044.
    ASSERT_EQ(file.size(), 2044u);
    // The document gets 11025 although the printed head says 128: the rate of the recording is
    // shown but not carried over.
    EXPECT_EQ(HeaderOfImage(file).sampleRate, 11025u);
    const auto samples = Samples16OfImage(file);
    for (int f = 0; f < 1000; ++f) ASSERT_EQ(samples[static_cast<std::size_t>(f)], (f % 64 - 32) * 1023) << f;
    // Nothing stays armed: a plain read of the recording is refused.
    EXPECT_EQ(RunCli({"info", input}).status, 1);

    // Channel 5 passes the option parsing and is refused against this two-channel recording (1),
    // while 23 is already a usage error (2). The info call after them checks that failed loads
    // leave nothing armed either.
    run = RunCli({"load-eeg", "--channel", "5", input, "-o", output});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("ERROR: Wrong number of channels - too many"), std::string::npos) << run.err;
    EXPECT_EQ(RunCli({"load-eeg", "--channel", "23", input, "-o", output}).status, 2);
    EXPECT_EQ(RunCli({"info", input}).status, 1);
}

TEST(AddChannelCommand, AddsTheFileAsLeftChannelOfTheActiveSignal) {
    // The ramps start far apart, at 100 and at 9000, so each sample tells which file and which
    // position it came from.
    const std::string active = importfx::WriteMono16("cli-active.wav", importfx::Ramp(1500, 100));
    const std::string input = importfx::WriteMono16("cli-input.wav", importfx::Ramp(1000, 9000));
    const std::string output = importfx::ScratchPath("cli-merged.wav");

    struct Case {
        bool cropEnd;
        int activeFrom;
    };
    // The active signal is 500 samples longer than the input. Without --crop-end its samples 0 to
    // 999 stay, with it 500 to 1499, so the first right sample is 100 or 600.
    for (const Case c : {Case{false, 0}, Case{true, 500}}) {
        std::vector<std::string> args = {"add-channel", "--to", active, input, "-o", output};
        // Position 3 is just after the value of --to; any earlier and the flag would come between
        // the option and its file.
        if (c.cropEnd) args.insert(args.begin() + 3, "--crop-end");
        Outcome run = RunCli(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto file = importfx::ReadBytes(output);
        EXPECT_EQ(HeaderOfImage(file).channels, 2u);
        const auto samples = Samples16OfImage(file);
        ASSERT_EQ(samples.size(), 2000u);
        // Samples are interleaved: even indexes are the left channel (the added file), odd ones
        // the right (the active signal).
        for (int i = 0; i < 1000; ++i) {
            ASSERT_EQ(samples[2 * static_cast<std::size_t>(i)], 9000 + i);
            ASSERT_EQ(samples[2 * static_cast<std::size_t>(i) + 1], 100 + c.activeFrom + i);
        }
    }
    // Nothing stays armed: the file saves as the mono signal it is.
    ASSERT_EQ(RunCli({"save", input, "-o", output}).status, 0);
    EXPECT_EQ(HeaderOfImage(importfx::ReadBytes(output)).channels, 1u);
}

TEST(AddChannelCommand, RefusesWhatCannotBeMerged) {
    const std::string stereo = importfx::ScratchPath("cli-stereo.wav");
    importfx::WriteBytes(stereo, importfx::WavBytes(2, 16, 11025, importfx::Words(importfx::Ramp(20, 0))));
    const std::string mono = importfx::WriteMono16("cli-mono.wav", importfx::Ramp(10, 0));
    const std::string eight = importfx::ScratchPath("cli-eight.wav");
    // 128 is the zero level of unsigned 8-bit samples. The file is mono, so it gets past the
    // channel checks and fails on the bit depth alone.
    importfx::WriteBytes(eight, importfx::WavBytes(1, 8, 11025, std::vector<std::uint8_t>(10, 128)));
    const std::string output = importfx::ScratchPath("cli-refused.wav");

    struct Case {
        std::string active, input, message;
    };
    const Case cases[] = {
        {stereo, mono, "Only for 1 channel!\n"},
        {mono, stereo, "Target File must have 1 channel!\n"},
        {mono, eight, "Target and Source bit mismatch\n"},
    };
    for (const Case& c : cases) {
        Outcome run = RunCli({"add-channel", "--to", c.active, c.input, "-o", output});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.message);
    }
    EXPECT_EQ(RunCli({"add-channel", mono, "-o", output}).status, 2) << "--to is required";
}

}  // namespace
