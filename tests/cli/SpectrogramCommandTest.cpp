// varnel-cli spectrogram and render --spectrogram: the NPY array's shape and values,
// the CSV and JSON layouts, the pictures, and the refusals (a value outside its range
// is a usage error; a document without a signal fails naming the file).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "cli/RunCli.h"
#include "core/WavFixtures.h"
#include "support/JsonValue.h"
#include "support/ScratchFiles.h"

using clifx::RunCli;
using fixtures::Bytes;

namespace {

// A stereo 16-bit signal of 300 frames: channel 1 ramps, channel 2 is constant 7.
std::string StereoSignal() {
    // Channel 1 runs from -1500 to 1490 in steps of 10. The cast to unsigned keeps the two's
    // complement bits of the negative values.
    Bytes samples;
    for (int i = 0; i < 300; ++i) {
        fixtures::Put16(samples, static_cast<std::uint16_t>(i * 10 - 1500));
        fixtures::Put16(samples, 7);
    }
    // Fields not set here keep the defaults of Format. The rate of 8000 fixes the frequencies
    // expected below: 8000 / 256 = 31.25 Hz a bin and 4000 Hz for the last one.
    fixtures::Format f;
    f.channels = 2;
    f.rate = 8000;
    const std::string path = testfx::TestScratchPath("stereo.wav");
    testfx::WriteBytes(path, fixtures::CanonicalPcm(f, samples));
    return path;
}

}  // namespace

// Uses the rect window so that the expected powers can be worked out by hand: bin 0 is then the
// plain sum of the samples in the window, squared.
TEST(SpectrogramCommand, NpyHoldsChannelsFramesAndBins) {
    const std::string input = StereoSignal(), out = testfx::TestScratchPath("s.npy");
    ASSERT_EQ(RunCli({"spectrogram", "--window", "64", "--hop", "50", "--function", "rect", input, "-o", out}).status, 0);
    const auto bytes = testfx::ReadBytes(out);
    // A string built from the byte range keeps embedded zeros, so the header can be searched
    // although binary data follows it.
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.compare(0, 6, "\x93NUMPY"), 0);
    EXPECT_NE(text.find("'shape': (2, 5, 33)"), std::string::npos);  // (300 - 64) / 50 + 1 frames
    // An NPY version 1.0 file starts with 6 magic bytes, 2 version bytes and a little-endian
    // 16-bit header length at offset 8, so the array begins 10 bytes plus that length into the
    // file.
    const std::size_t data = 10 + (static_cast<std::size_t>(bytes[8]) | static_cast<std::size_t>(bytes[9]) << 8);
    // The NPY header is padded so that the array starts on a multiple of 64 bytes.
    ASSERT_EQ(data % 64, 0u);
    // Two channels of 5 frames with 64 / 2 + 1 = 33 bins, each an 8-byte double: 2640 bytes and
    // nothing after them.
    ASSERT_EQ(bytes.size(), data + 2 * 5 * 33 * 8);
    // Channel 2, frame 3, bin 0 under rect: (64 x 7)^2; its other bins 0.
    double v[33];
    // The order is channel, frame, bin, so channel 2 follows the 5 rows of channel 1 and its frame
    // 3 is row 8, at byte 8 x 33 x 8 = 2112 of the array.
    std::memcpy(v, bytes.data() + data + (5 + 3) * 33 * 8, sizeof v);
    EXPECT_DOUBLE_EQ(v[0], 448.0 * 448.0);
    // A tolerance rather than an exact 0, since the transform may leave a rounding residue.
    EXPECT_NEAR(v[5], 0.0, 1e-9);
    // Channel 1, frame 0, bin 0: the sum of the first 64 ramp values, squared.
    std::memcpy(v, bytes.data() + data, sizeof v);
    double sum = 0;
    // Comes to 20160 - 96000 = -75840; the power is its square, so the sign is lost.
    for (int i = 0; i < 64; ++i) sum += i * 10 - 1500;
    EXPECT_DOUBLE_EQ(v[0], sum * sum);
}

TEST(SpectrogramCommand, CsvAndJsonLayouts) {
    const std::string input = StereoSignal();
    const std::string csv = testfx::TestScratchPath("s.csv"), json = testfx::TestScratchPath("s.json");
    ASSERT_EQ(RunCli({"spectrogram", "--window", "256", input, "-o", csv}).status, 0);
    // The two runs differ only in the output's extension, which selects the layout.
    ASSERT_EQ(RunCli({"spectrogram", "--window", "256", input, "-o", json}).status, 0);
    const std::string text = testfx::ReadText(csv);
    EXPECT_NE(text.find("# parameters.hop: 64\n"), std::string::npos);
    EXPECT_NE(text.find("# bin_width: 31.25\n"), std::string::npos);
    EXPECT_NE(text.find("\nchannel,frame,time,power_0,"), std::string::npos);
    // power_128 is the last of the 129 bins, and the first data row must follow the column line
    // directly. Channels count from 1 and frames from 0.
    EXPECT_NE(text.find(",power_128\n1,0,0,"), std::string::npos);
    EXPECT_NE(text.find("\n2,0,0,"), std::string::npos);
    const auto doc = testfx::ParseJson(testfx::ReadText(json));
    // Stops before the parsed document is dereferenced if the text was not valid JSON.
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["frames"].number, 1);  // (300 - 256) / 64 + 1
    EXPECT_EQ((*doc)["bins"].number, 129);
    ASSERT_EQ((*doc)["power"].items.size(), 2u);
    ASSERT_EQ((*doc)["power"].items[1].items.size(), 1u);
    EXPECT_EQ((*doc)["power"].items[1].items[0].items.size(), 129u);
    // Bin 128 x 31.25 Hz is half the sample rate.
    EXPECT_EQ((*doc)["frequency"].items[128].number, 4000);
    EXPECT_EQ((*doc)["meta"]["parameters"]["function"].text, "hann");
}

// 300 frames cannot fill a window of 512. That is a success with 0 frames, and the power array
// still has one empty entry for each channel.
TEST(SpectrogramCommand, AShortSignalHasNoFrames) {
    const std::string input = StereoSignal(), out = testfx::TestScratchPath("none.json");
    ASSERT_EQ(RunCli({"spectrogram", "--window", "512", input, "-o", out}).status, 0);
    const auto doc = testfx::ParseJson(testfx::ReadText(out));
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["frames"].number, 0);
    ASSERT_EQ((*doc)["power"].items.size(), 2u);
    EXPECT_TRUE((*doc)["power"].items[0].items.empty());
}

TEST(SpectrogramCommand, Refusals) {
    const std::string input = StereoSignal(), out = testfx::TestScratchPath("r.npy");
    struct Case {
        std::vector<std::string> args;
        int status;
        // The text is searched for anywhere in stderr, so a case fixes the reason and not the
        // whole line. 100 lies inside the window's range but is no power of two, while 8 is a
        // power of two below the range, so the two checks are told apart.
        const char* message;
    } const cases[] = {
        {{"--window", "100"}, 2, "--window takes a power of two"},
        {{"--window", "8"}, 2, "--window takes an integer from 16 to 65536"},
        {{"--hop", "0"}, 2, "--hop takes an integer from 1"},
        {{"--function", "blackman"}, 2, "--function takes hann, hamming or rect"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"spectrogram"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {input, "-o", out});
        const auto run = RunCli(args);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // An extension that names none of the layouts is a usage error.
    EXPECT_EQ(RunCli({"spectrogram", input, "-o", testfx::TestScratchPath("r.txt")}).status, 2);
    const std::string tree = testfx::TestScratchPath("tree.wav");
    testfx::WriteBytes(tree, fixtures::StereoMaximaTree());
    const auto run = RunCli({"spectrogram", tree, "-o", out});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(tree + ": This document holds no signal."), std::string::npos) << run.err;
    // Covers the bad option values and the tree document together, since all of them were given
    // this output path.
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(SpectrogramCommand, RenderDrawsItAsPngOrSvg) {
    const std::string input = StereoSignal();
    const std::string png = testfx::TestScratchPath("s.png"), svg = testfx::TestScratchPath("s.svg");
    ASSERT_EQ(RunCli({"render", "--spectrogram", "--window", "32", "--axes", "--width", "300", "--height", "200", input,
                      "-o", png}).status, 0);
    const auto bytes = testfx::ReadBytes(png);
    // A PNG starts with an 8-byte signature whose second byte is 'P'; the size is checked before
    // indexing.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes[1], 'P');
    ASSERT_EQ(RunCli({"render", "--spectrogram", "--axes", "--window", "32", input, "-o", svg}).status, 0);
    const std::string text = testfx::ReadText(svg);
    // The SVG carries the spectrogram as an embedded image, with the axis labels as real text that
    // can be searched.
    EXPECT_NE(text.find("<image "), std::string::npos);
    EXPECT_NE(text.find(">frequency (Hz)<"), std::string::npos);
    EXPECT_NE(text.find(">dB<"), std::string::npos);
    // A reversed range is refused with status 1, as for the plain picture.
    EXPECT_EQ(RunCli({"render", "--spectrogram", "--from", "10", "--to", "5", input, "-o", png}).status, 1);
}
