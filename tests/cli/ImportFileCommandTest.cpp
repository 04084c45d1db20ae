// varnel-cli import: exit statuses, what goes to stdout and stderr, and the imported
// document running analyses like any other.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "cli/RunCli.h"
#include "core/DocumentFile.h"
#include "core/Varnel.h"
#include "io/ImportFileFixtures.h"

using clifx::Outcome;
using clifx::RunCli;

namespace {

// Channel c at frame f has the value (f * 37 + c * 1000) % 20000 in its upper 16 bits; the shift
// binds weaker than the modulo and comes last. Frame 1 of the third channel is 2037. The bits
// below are zero, so neither the 24-bit file nor the way back to 16 bits loses anything.
std::string FourChannels(const std::string& name) {
    const std::string path = testfx::TestScratchPath(name);
    std::vector<int> samples;
    for (int f = 0; f < 400; ++f)
        for (int c = 0; c < 4; ++c) samples.push_back((f * 37 + c * 1000) % 20000 << 16);
    iofx::WriteSound(path, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 4, 22050, samples);
    return path;
}

// Three seconds of two signals with different rates, 600 samples of Fp1 and 150 of ECG, so a test
// can tell whether a signal keeps its own rate. ECG simply counts down from 0 to -149.
std::string TwoSignalEdf(const std::string& name) {
    const std::string path = testfx::TestScratchPath(name);
    std::vector<int> a, b;
    for (int i = 0; i < 3 * 200; ++i) a.push_back(i * 50 - 15000);
    for (int i = 0; i < 3 * 50; ++i) b.push_back(-i);
    iofx::WriteEdf(path, EDFLIB_FILETYPE_EDFPLUS,
                   {{"Fp1", 200, -32768, 32767, -3200, 3200, "uV", a}, {"ECG", 50, -1000, 1000, -5, 5, "mV", b}});
    return path;
}

}  // namespace

// A usage error exits with 2, a refusal with 1; neither writes anything.
TEST(ImportFileCommand, UsageErrorsAndRefusalsWriteNothing) {
    const std::string four = FourChannels("four.wav");
    // With the annotation signal this file has three signal headers, so its header takes 256 + 3 *
    // 256 = 1024 bytes. The cut at 600 bytes in the last case therefore falls inside the header.
    const std::string edf = TwoSignalEdf("two.edf");
    // All cases name the same output and nothing removes it between them, so a file written by one
    // case makes the later ones fail too. The first case reported is the one to look at.
    const std::string out = testfx::TestScratchPath("out.wav");
    const struct {
        std::vector<std::string> args;
        int status;
        std::string text;
    } cases[] = {
        {{"import", four, "-o", out}, 2, four + " has 4 channels: choose one with --channel N (1 to 4) or mix them with --mix"},
        {{"import", edf, "-o", out}, 2, "has 2 signals: choose one with --channel N (1 to 2) or --label L"},
        {{"import", four, "--mix", "--channel", "2", "-o", out}, 2, "--channel, --label and --mix exclude each other"},
        {{"import", four, "--label", "x", "--channel", "2", "-o", out}, 2, "--channel, --label and --mix exclude each other"},
        {{"import", four, "--bits", "12", "--mix", "-o", out}, 2, "--bits takes 8 or 16"},
        {{"import", four, "--channel", "0", "-o", out}, 2, "--channel takes an integer from 1"},
        {{"import", four, "--mix"}, 2, "missing -o OUTPUT"},
        {{"import", four, "--channel", "5", "-o", out}, 1, "no channel 5: the file has 4 channels"},
        {{"import", edf, "--label", "Cz", "-o", out}, 1, edf + ": no signal labelled \"Cz\" (the file has 2 signals: Fp1, ECG)"},
        {{"import", edf, "--label", "EDF Annotations", "-o", out}, 1, "annotation signal"},
        {{"import", iofx::Truncated(edf, 600, "cut.edf"), "--channel", "1", "-o", out}, 1, "damaged header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Outcome outcome = RunCli(c.args);
        EXPECT_EQ(outcome.status, c.status);
        // The text may be a part of the message only, as "annotation signal" is, so it is searched
        // for and not compared whole.
        EXPECT_NE(outcome.err.find(c.text), std::string::npos) << outcome.err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST(ImportFileCommand, ListPrintsEverySignalAndWritesNothing) {
    const std::string edf = TwoSignalEdf("listed.edf");
    // --list needs neither -o nor a choice of signal, though importing the same file without a
    // choice is a usage error.
    const Outcome outcome = RunCli({"import", edf, "--list"});
    EXPECT_EQ(outcome.status, 0);
    // The whole output is compared, tabs included. The annotation signal is counted in the first
    // line but gets no row, so the numbers shown are those --channel takes.
    EXPECT_EQ(outcome.out,
              "EDF+, 2 signals (and 1 annotation signal, not importable)\n"
              "signal\tlabel\tsamples/s\tdimension\tphysical min\tphysical max\n"
              "1\tFp1\t200\tuV\t-3200\t3200\n"
              "2\tECG\t50\tmV\t-5\t5\n");
    const Outcome sound = RunCli({"import", FourChannels("listed.wav"), "--list"});
    EXPECT_EQ(sound.status, 0);
    EXPECT_EQ(sound.out, "WAV (Microsoft), Signed 24 bit PCM, 4 channels, 22050 Hz, 400 frames\n");
}

TEST(ImportFileCommand, ScaleGoesToStdoutClippingToStderr) {
    const std::string edf = TwoSignalEdf("scaled.edf");
    const std::string out = testfx::TestScratchPath("ecg.wav");
    const Outcome eeg = RunCli({"import", edf, "--label", "ECG", "-o", out});
    EXPECT_EQ(eeg.status, 0) << eeg.err;
    // The scale follows from the ranges given to ECG: 10 mV over 2000 digital steps is 0.005 mV
    // per step, and with both ranges symmetric about zero the offset is 0.
    EXPECT_EQ(eeg.out, "Physical scale: 0.005 mV per LSB, offset 0 mV (physical = sample x scale + offset)\n");
    EXPECT_EQ(eeg.err, "");
    CVarnel record;
    varnel::ReadDocument(record, out);
    // The rate is that of ECG itself, not the 200 of Fp1 beside it. Index 149 is its last sample,
    // and the digital value -149 arrives unscaled: the physical scale is only reported.
    EXPECT_EQ(record.wavHeader.sampleRate, 50u);
    EXPECT_EQ(record.pSamples16[149], -149);

    const std::string loud = testfx::TestScratchPath("loud.wav");
    // Two interleaved stereo frames, (2.0, 0.0) and (0.5, -3.0). Full scale is 1.0, so one sample
    // of each channel clips and the count of 2 covers both channels. Clipping is a warning: the
    // status stays 0.
    iofx::WriteSoundDoubles(loud, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 8000, {2.0, 0.0, 0.5, -3.0});
    // Two channels import as stereo, so unlike the four-channel file this one needs neither
    // --channel nor --mix.
    const Outcome clipped = RunCli({"import", loud, "-o", out});
    EXPECT_EQ(clipped.status, 0);
    EXPECT_EQ(clipped.out, "");
    EXPECT_EQ(clipped.err, "2 samples clipped\n");
}

TEST(ImportFileCommand, TheSeedOptionFixesTheDither) {
    const std::string noise = testfx::TestScratchPath("noise.wav");
    iofx::Values values(11);
    std::vector<int> samples(2000);
    // The samples use bits below the 16 that are kept, which gives the dither something to decide.
    // Samples like those of FourChannels, with zeros there, would come out alike under every seed.
    for (int& s : samples) s = values.next();
    iofx::WriteSound(noise, SF_FORMAT_WAV | SF_FORMAT_PCM_32, 1, 8000, samples);
    auto bytesWithSeed = [&](const char* seed, const char* name) {
        const std::string out = testfx::TestScratchPath(name);
        // The lambda returns a value, so a fatal ASSERT, which returns nothing, would not compile
        // here.
        EXPECT_EQ(RunCli({"import", noise, "--seed", seed, "-o", out}).status, 0);
        return testfx::ReadBytes(out);
    };
    // Equal seeds must give equal files and different seeds different ones; the second check shows
    // that the seed really reaches the dither.
    EXPECT_EQ(bytesWithSeed("3", "a.wav"), bytesWithSeed("3", "b.wav"));
    EXPECT_NE(bytesWithSeed("3", "a.wav"), bytesWithSeed("4", "c.wav"));
}

// Four channels: --channel takes one exactly, --mix their mean (on one of the two
// neighbours where the mean has a fraction).
TEST(ImportFileCommand, ChannelAndMixOfFourChannels) {
    const std::string four = FourChannels("four_chosen.wav");
    const std::string out = testfx::TestScratchPath("chosen.wav");
    for (const bool mix : {false, true}) {
        SCOPED_TRACE(mix ? "--mix" : "--channel 3");
        const Outcome outcome = RunCli(mix ? std::vector<std::string>{"import", four, "--mix", "-o", out}
                                           : std::vector<std::string>{"import", four, "--channel", "3", "-o", out});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        CVarnel record;
        varnel::ReadDocument(record, out);
        ASSERT_EQ(record.wavHeader.channels, 1);
        EXPECT_EQ(record.wavHeader.sampleRate, 22050u);
        ASSERT_EQ(record.wavHeader.dataSize, 2u * 400);
        for (int f = 0; f < 400; ++f) {
            // --channel counts from 1, so channel 3 is c = 2 in FourChannels and starts at 2000.
            double expected = (f * 37 + 2000) % 20000;
            if (mix) {
                expected = 0;
                // The modulo never wraps in 400 frames (399 * 37 + 3000 = 17763), so the mean is f
                // * 37 + 1500, a whole number. Floor and ceiling then meet, and the bounds below
                // pin the sample exactly in both modes.
                for (int c = 0; c < 4; ++c) expected += (f * 37 + c * 1000) % 20000 / 4.0;
            }
            ASSERT_GE(record.pSamples16[f], std::floor(expected)) << f;
            ASSERT_LE(record.pSamples16[f], std::ceil(expected)) << f;
        }
    }
}

// An EEG recording of 20 s: "Fp1" at 256 samples per second, a slow wave with faster
// ones on it (its first 1024 samples smooth down to a single hump).
std::string WavesEdf(const std::string& name) {
    const std::string path = testfx::TestScratchPath(name);
    std::vector<int> waves;
    // 20 * 256 = 5120 samples. The amplitudes add up to at most 16500, so the sum stays inside the
    // 16-bit digital range.
    for (int i = 0; i < 20 * 256; ++i)
        waves.push_back(
            static_cast<int>(12000 * std::sin(i / 300.0) + 3000 * std::sin(i / 5.3) + 1500 * std::sin(i * 1.7)));
    iofx::WriteEdf(path, EDFLIB_FILETYPE_EDFPLUS, {{"Fp1", 256, -32768, 32767, -3200, 3200, "uV", waves}});
    return path;
}

// The imported documents are documents like any other: every analysis runs on them.
// The demo, widened by sox to 24-bit stereo, imports as stereo and back to exactly the
// demo as one channel; an EEG signal becomes a mono document.
TEST(ImportFileCommand, ImportedDocumentsRunEveryAnalysis) {
    const std::string demo = VARNEL_EXAMPLES "/demo.wav";
    const std::string wide = testfx::TestScratchPath("demo24.wav");
    ASSERT_TRUE(iofx::Sox(demo + " -b 24 -c 2 " + wide));
    const std::string stereo = testfx::TestScratchPath("stereo.wav");
    ASSERT_EQ(RunCli({"import", wide, "-o", stereo}).status, 0);
    const std::string mono = testfx::TestScratchPath("mono.wav");
    // Sox copied the mono demo into both channels, so either one leads back to it. The comparison
    // of whole files covers the header as well as the samples.
    ASSERT_EQ(RunCli({"import", wide, "--channel", "2", "-o", mono}).status, 0);
    EXPECT_EQ(testfx::ReadBytes(mono), testfx::ReadBytes(demo));
    const std::string eeg = testfx::TestScratchPath("fp1.wav");
    ASSERT_EQ(RunCli({"import", WavesEdf("waves.edf"), "-o", eeg}).status, 0);

    using Line = std::vector<std::string>;
    // Each line is a command with its options; the document and -o are appended in the loop. These
    // run on all three documents.
    const Line signalAnalyses[] = {{"normalize"}, {"adjust-zero"}, {"derivative"}, {"smooth-level", "--level", "0.3"},
                                   {"smooth-fft"}, {"fft"}, {"resample2n"}, {"histogram"}, {"histogram-log"},
                                   {"maxima-tree"}, {"maxima-skeleton"}, {"tree-histogram"}};
    // The full analyses take a second each on the demo: its stereo form is left out.
    const struct {
        // What is listed here runs on this document only: correlation where there are two
        // channels, and the full analyses with a shorter length on the EEG signal.
        std::string document;
        std::vector<Line> more;
    } documents[] = {{stereo, {{"correlation"}}},
                     {mono, {{"full-histogram"}, {"full-tree"}}},
                     {eeg, {{"full-histogram", "--length", "1024"}, {"full-tree", "--length", "1024"}}}};
    for (const auto& d : documents) {
        std::vector<Line> analyses(std::begin(signalAnalyses), std::end(signalAnalyses));
        analyses.insert(analyses.end(), d.more.begin(), d.more.end());
        for (const Line& analysis : analyses) {
            SCOPED_TRACE(analysis[0] + " of " + d.document);
            // Every analysis writes to this same path, so its result has to be read back before
            // the next one replaces it.
            const std::string out = testfx::TestScratchPath("result.wav");
            Line line = analysis;
            line.insert(line.end(), {d.document, "-o", out});
            const Outcome outcome = RunCli(line);
            EXPECT_EQ(outcome.status, 0) << outcome.err;
            EXPECT_EQ(RunCli({"info", out}).status, 0);
            // extract-level works on the output of maxima-tree, not on the document, so it has to
            // run here while that tree is still in the result file.
            if (analysis[0] == "maxima-tree") {
                const std::string level = testfx::TestScratchPath("level.wav");
                EXPECT_EQ(RunCli({"extract-level", "--level", "1", out, "-o", level}).status, 0);
            }
        }
    }
}
