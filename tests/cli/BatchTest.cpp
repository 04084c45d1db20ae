// Batch runs (-O DIR, --jobs N): each output is byte for byte what a single run of its
// input writes, a failing input fails the batch (exit 1) without stopping the others,
// and every input gets its line on stderr. The children are the real varnel-cli.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/RunCli.h"
#include "core/ImportFixtures.h"
#include "support/ScratchFiles.h"

using clifx::Outcome;
using testfx::ReadBytes;
namespace fs = std::filesystem;

namespace {

const std::string kDemo = std::string(VARNEL_EXAMPLES) + "/demo.wav";

Outcome RunCli(const std::vector<std::string>& args) {
    varnel::cli::SetBatchProgram(VARNEL_CLI);
    return clifx::RunCli(args);
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Three inputs: the demo, a small ramp, and a file that is no document at all.
// They lie in a folder of the test's own, under their plain names.
struct Inputs {
    std::string folder = testfx::TestScratchPath("in");
    std::string demo = folder + "/demo.wav";
    std::string ramp = folder + "/ramp.wav";
    std::string broken = folder + "/broken.wav";
    Inputs() {
        fs::create_directories(folder);
        fs::copy_file(kDemo, demo, fs::copy_options::overwrite_existing);
        testfx::WriteBytes(ramp, importfx::WavBytes(1, 16, 11025, importfx::Words(importfx::Ramp(9000, -3000))));
        testfx::WriteBytes(broken, {'R', 'I', 'F', 'F', 1, 2});
    }
};

TEST(Batch, OutputsAreTheBytesOfSingleRunsAndAFailureFailsTheBatch) {
    const Inputs in;
    struct Case {
        std::vector<std::string> command;  // the command and its options
        const char* extension;
    } cases[] = {
        {{"maxima-tree", "--levels=32", "--quiet"}, ".wav"},
        {{"smooth-level", "--level", "0.25"}, ".wav"},
        {{"render", "--width", "64", "--height", "48"}, ".png"},
    };
    for (const auto& c : cases) {
        for (const char* jobs : {"1", "3"}) {
            SCOPED_TRACE(c.command.front() + " --jobs " + jobs);
            const std::string dir = testfx::TestScratchPath(c.command.front() + "-" + jobs);
            std::vector<std::string> args = c.command;
            args.insert(args.end(), {"--jobs", jobs, "-O", dir, in.demo, in.broken, in.ramp});
            const Outcome batch = RunCli(args);
            EXPECT_EQ(batch.status, 1) << batch.err;
            EXPECT_TRUE(Has(batch.err, "broken.wav: failed (exit status 1)")) << batch.err;
            EXPECT_FALSE(fs::exists(dir + "/broken." + c.command.front() + c.extension));
            for (const std::string& input : {in.demo, in.ramp}) {
                const std::string output = dir + "/" + fs::path(input).stem().string() + "." + c.command.front() + c.extension;
                std::vector<std::string> single = c.command;
                single.insert(single.end(), {input, "-o", dir + "/single"});
                ASSERT_EQ(clifx::RunCli(single).status, 0) << input;
                EXPECT_EQ(ReadBytes(output), ReadBytes(dir + "/single")) << output;
                if (!Has(batch.err, input + " -> " + output + ": done") && c.command.back() != "--quiet")
                    ADD_FAILURE() << "no summary line for " << input << " in " << batch.err;
            }
        }
    }
}

TEST(Batch, AllInputsDoneIsExitZeroAndCommandsWithoutOutputRunOnEach) {
    const Inputs in;
    const std::string dir = testfx::TestScratchPath("out");
    const Outcome done = RunCli({"fft", "--jobs=2", "-O", dir, in.demo, in.ramp});
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_TRUE(fs::exists(dir + "/demo.fft.wav"));
    EXPECT_TRUE(fs::exists(dir + "/ramp.fft.wav"));

    const Outcome info = RunCli({"info", in.demo, in.ramp});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(info.out, clifx::RunCli({"info", in.demo}).out + clifx::RunCli({"info", in.ramp}).out);
}

TEST(Batch, RefusesInputsWhoseOutputsWouldCollide) {
    const Inputs in;
    const std::string dir = testfx::TestScratchPath("collide");
    fs::create_directories(dir + "/other");
    fs::copy_file(in.ramp, dir + "/other/demo.wav");
    fs::copy_file(in.ramp, dir + "/demo.fft.wav");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"fft", "-O", dir, in.demo, dir + "/other/demo.wav"}, "would both write"},
        {{"fft", "-O", dir, in.demo, dir + "/demo.fft.wav"}, "would overwrite the input"},
        {{"fft", "-O", dir, "-", in.demo}, "standard input (-) cannot be one of several inputs"},
        {{"fft", "--jobs", "0", "-O", dir, in.demo}, "--jobs takes an integer from 1 to 1024"},
        {{"fft", "-O", dir}, "missing INPUT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const Outcome run = RunCli(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(Has(run.err, c.says)) << run.err;
    }
    EXPECT_FALSE(fs::exists(dir + "/demo.wav.fft.wav"));
    EXPECT_EQ(ReadBytes(dir + "/demo.fft.wav"), ReadBytes(in.ramp));  // the input was left alone
}

// A usage error found by the children is the same for every input: the batch stops.
TEST(Batch, AUsageErrorOfTheChildrenEndsTheBatchWithTwo) {
    const Inputs in;
    const std::string dir = testfx::TestScratchPath("usage");
    const Outcome run = RunCli({"maxima-tree", "--levels", "many", "-O", dir, in.demo, in.ramp});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Has(run.err, "Please enter an integer.")) << run.err;
    EXPECT_FALSE(fs::exists(dir + "/ramp.maxima-tree.wav"));
}

}  // namespace
