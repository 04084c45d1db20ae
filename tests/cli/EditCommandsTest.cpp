// varnel-cli normalize, adjust-zero and derivative, run in-process on small files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cli/RunCli.h"
#include "core/ImportFixtures.h"

using namespace varnel;

namespace {

// The exit status; what the command wrote to stderr in `err` when asked for.
int RunCli(const std::vector<std::string>& args, std::string* err = nullptr) {
    const clifx::Outcome run = clifx::RunCli(args);
    if (err) *err = run.err;
    return run.status;
}

// Runs each case through real files: builds a WAV at 8000 Hz, edits it to a second path, then
// compares header, samples and input bytes.
TEST(EditCommands, EditTheSamplesAndKeepTheHeader) {
    struct Case {
        const char* command;
        std::uint16_t channels, bits;
        // 16-bit lets one type hold signed samples and raw 8-bit values from 0 to 255, where 128
        // is silence.
        std::vector<std::int16_t> in, out;  // 8-bit: one byte each
    };
    // Normalize uses a whole gain: 32767 / 1000 gives 32, so 3 becomes 96. In 8-bit the peak
    // deviation is 40, 127 / 40 gives 3, and 88 becomes 128 - 120 = 8. Stereo shares one gain, so
    // 10 becomes 320. For adjust-zero on {0, 255} the shift is +1, and 255 stays at the upper
    // limit.
    const Case cases[] = {
        {"normalize", 1, 16, {1000, -500, 3}, {32000, -16000, 96}},
        {"normalize", 1, 8, {88, 168, 128, 138}, {8, 248, 128, 158}},
        {"normalize", 2, 16, {1000, 10, -20, 0}, {32000, 320, -640, 0}},
        {"adjust-zero", 1, 16, {10, 20}, {-5, 5}},
        {"adjust-zero", 1, 8, {0, 255}, {1, 255}},
        // Derivative, then Normalize: {1, 5, 2} -> {-4, 3, 0} -> gain 8191.
        {"derivative", 1, 16, {1, 5, 2}, {-32764, 24573, 0}},
        // {128, 130, 129} -> {126, 129, 128}, deviations -2, 1, 0 -> gain 63.
        {"derivative", 1, 8, {128, 130, 129}, {2, 191, 128}},
        {"derivative", 1, 16, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.bits) + "-bit");
        std::vector<std::uint8_t> payload;
        // An empty case leaves the payload empty, so the file is a header without samples.
        if (c.bits == 8)
            payload.assign(c.in.begin(), c.in.end());
        else if (!c.in.empty())
            payload = importfx::Words(c.in);
        const std::vector<std::uint8_t> file = importfx::WavBytes(c.channels, c.bits, 8000, payload);
        const std::string input = importfx::ScratchPath("edit-in.wav");
        const std::string output = importfx::ScratchPath("edit-out.wav");
        importfx::WriteBytes(input, file);
        // The cases share both paths; without this, an earlier case's output could pass for this
        // one's.
        std::filesystem::remove(output);

        std::string err;
        ASSERT_EQ(RunCli({c.command, input, "-o", output}, &err), cli::kExitOk) << err;
        const auto written = importfx::ReadBytes(output);
        ASSERT_EQ(written.size(), file.size());
        EXPECT_EQ(std::memcmp(written.data(), file.data(), kHeaderSize), 0) << "header unchanged";
        std::vector<std::int16_t> samples;
        if (c.bits == 8) {
            // Bytes widen unsigned, so 248 stays 248 and does not turn negative.
            samples.assign(written.begin() + kHeaderSize, written.end());
        } else {
            samples.resize((written.size() - kHeaderSize) / 2);
            // An empty vector's data() may be null, which memcpy must not be given.
            if (!samples.empty()) std::memcpy(samples.data(), written.data() + kHeaderSize, samples.size() * 2);
        }
        EXPECT_EQ(samples, c.out);
        EXPECT_EQ(importfx::ReadBytes(input), file) << "the input file is untouched";
    }
}

TEST(EditCommands, UsageAndFailures) {
    const std::string input = importfx::ScratchPath("edit-usage.wav");
    // A readable input, so the usage errors below cannot come from the file.
    importfx::WriteBytes(input, importfx::WavBytes(1, 16, 8000, importfx::Words({1, 2})));
    const std::string output = importfx::ScratchPath("edit-usage-out.wav");
    for (const char* command : {"normalize", "adjust-zero", "derivative"}) {
        EXPECT_EQ(RunCli({command, input}), cli::kExitUsage) << command << ": no -o";
        EXPECT_EQ(RunCli({command, input, "--level", "1", "-o", output}), cli::kExitUsage) << command;
        std::string err;
        // The command line is complete here, so the status is a failure and not a usage error.
        EXPECT_EQ(RunCli({command, importfx::ScratchPath("no-such-file.wav"), "-o", output}, &err),
                  cli::kExitFailed)
            << command;
        EXPECT_FALSE(err.empty());
    }
}

}  // namespace
