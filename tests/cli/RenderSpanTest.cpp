// varnel-cli render --from/--to/--envelope: the file holds exactly the picture the
// engine draws of that span, ranges outside the document are refused, and a signal
// shorter than the picture is wide is stretched across it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "cli/RunCli.h"
#include "core/DocumentFile.h"
#include "core/Varnel.h"
#include "core/WavFixtures.h"
#include "platform/headless/RasterSurface.h"
#include "render/DrawSpan.h"

using namespace fixtures;
using namespace testfx;
using clifx::Outcome;
using clifx::RunCli;

namespace {

// Interleaved 16-bit stereo: a sine of about 126 frames a period at amplitude 9000, with the right
// channel the left negated and halved. Frames 997, 1994 and so on use amplitude 32000 and stand
// out as single-frame spikes; frame 0 is scaled too but stays 0, because sin(0) is 0.
Bytes Tone(std::size_t frames) {
    Bytes samples;
    for (std::size_t i = 0; i < frames; ++i) {
        const double v = std::sin(static_cast<double>(i) * 0.05) * (i % 997 == 0 ? 32000.0 : 9000.0);
        // The value goes through int16_t first because converting a negative double straight to an
        // unsigned type is undefined; the second cast only keeps the two's complement bits for
        // Put16.
        Put16(samples, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
        Put16(samples, static_cast<std::uint16_t>(static_cast<std::int16_t>(-v / 2)));
    }
    return CanonicalPcm({1, 2, 11025, 16}, samples);
}

// The PNG of the span as DrawSpan paints it on a blank picture.
Bytes Expected(const std::string& input, int width, int height, varnel::Span span, bool envelope) {
    // The picture is made without the command line, so a comparison with it covers how the command
    // turns its options into a span. Size, span and envelope flag must match the run exactly,
    // since the callers compare whole PNG files.
    CVarnel record;
    varnel::ReadDocument(record, input);
    varnel::RasterSurface surface(width, height);
    varnel::DrawSpan(record, surface, 0, 0, width, height, span, envelope);
    return varnel::EncodePng(width, height, surface.rgb());
}

}  // namespace

TEST(RenderSpan, TheFileHoldsThePictureOfTheSpan) {
    const std::string input = TestScratchPath("tone.wav");
    const std::string output = TestScratchPath("tone.png");
    WriteBytes(input, Tone(20'000));
    struct Case {
        std::vector<std::string> options;
        // The frames the options must select, with the end exclusive. Without --from it starts at
        // 0, and without --to it ends at the document's length, so --from 19000 means 19000 to
        // 20000.
        varnel::Span span;
        bool envelope;
    } cases[] = {
        {{}, {0, 20'000}, false},
        {{"--envelope"}, {0, 20'000}, true},
        {{"--from", "1000", "--to", "1040"}, {1000, 1040}, false},  // 8 pixels a sample: marked
        {{"--from", "5000", "--to", "9000", "--envelope"}, {5000, 9000}, true},
        {{"--from", "19000"}, {19'000, 20'000}, false},
        {{"--to", "700", "--envelope"}, {0, 700}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"render", "--width", "320", "--height", "100"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {input, "-o", output});
        const Outcome run = RunCli(args);
        // Every case writes the same output path, so the test stops here on a failure instead of
        // comparing a picture left by the case before.
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(ReadBytes(output), Expected(input, 320, 100, c.span, c.envelope)) << c.span.from << ".." << c.span.to;
    }
}

TEST(RenderSpan, RangesOutsideTheDocumentAreRefused) {
    const std::string input = TestScratchPath("short.wav");
    const std::string output = TestScratchPath("short.png");
    WriteBytes(input, Tone(100));
    // In order: an empty range, a reversed one, an end one past the 100 frames, and a start equal
    // to the length, which is empty once --to defaults to 100.
    const std::vector<std::vector<std::string>> ranges = {
        {"--from", "50", "--to", "50"}, {"--from", "60", "--to", "40"}, {"--to", "101"}, {"--from", "100"}};
    for (const auto& range : ranges) {
        std::vector<std::string> args = {"render"};
        args.insert(args.end(), range.begin(), range.end());
        args.insert(args.end(), {input, "-o", output});
        const Outcome run = RunCli(args);
        EXPECT_EQ(run.status, varnel::cli::kExitFailed) << range[1];
        EXPECT_NE(run.err.find("does not lie within the document's 100 positions."), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(output));
    // A negative position is refused as a usage error, unlike the ranges above, which parse
    // correctly and fail only against the document.
    EXPECT_EQ(RunCli({"render", "--from", "-1", input, "-o", output}).status, varnel::cli::kExitUsage);
}

TEST(RenderSpan, ASignalNarrowerThanThePictureIsStretchedAcrossIt) {
    const std::string input = TestScratchPath("tiny.wav");
    const std::string output = TestScratchPath("tiny.png");
    WriteBytes(input, Tone(100));
    ASSERT_EQ(RunCli({"render", "--width", "400", "--height", "50", input, "-o", output}).status, 0);
    const Bytes png = ReadBytes(output);
    EXPECT_EQ(png, Expected(input, 400, 50, {0, 100}, false));
    // The comparison above would also hold if both pictures were blank, so this one requires that
    // something was drawn.
    EXPECT_NE(png, varnel::EncodePng(400, 50, varnel::RasterSurface(400, 50).rgb()));
}
