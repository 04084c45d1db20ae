// A command line's --threads and --seed are that command line's engine settings: its
// records carry them, and the process's start-up settings stay as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunCli.h"
#include "core/ImportFixtures.h"
#include "platform/EngineSettings.h"

namespace {

using clifx::RunCli;

TEST(EngineSettings, ThreadsAndSeedLastForOneCommandLine) {
    const varnel::EngineSettings before = varnel::startupSettings();
    const std::string input = std::string(VARNEL_EXAMPLES) + "/demo.wav";
    const std::string one = importfx::ScratchPath("settings-1.wav");
    const std::string many = importfx::ScratchPath("settings-7.wav");
    ASSERT_EQ(RunCli({"maxima-tree", "--quiet", "--levels", "20", "--threads", "1", "--seed", "9", input, "-o", one}).status, 0);
    ASSERT_EQ(RunCli({"maxima-tree", "--quiet", "--levels", "20", "--threads", "7", "--seed", "9", input, "-o", many}).status, 0);
    EXPECT_EQ(importfx::ReadBytes(one), importfx::ReadBytes(many)) << "the result does not depend on the threads";
    EXPECT_EQ(varnel::startupSettings().threads, before.threads);
    EXPECT_EQ(varnel::startupSettings().ditherSeed, before.ditherSeed);
    // The one accepted range.
    EXPECT_EQ(RunCli({"maxima-tree", "--threads", "1025", input, "-o", one}).status, 2);
    EXPECT_EQ(RunCli({"maxima-tree", "--threads", "0", input, "-o", one}).status, 2);
}

// --dither off converts without the dither for that command line only: the result
// differs from the dithered one and repeats; anything but on or off is a usage error.
TEST(EngineSettings, DitherOffForOneCommandLine) {
    const std::string input = std::string(VARNEL_EXAMPLES) + "/demo.wav";
    const std::string on = importfx::ScratchPath("dither-on.wav");
    const std::string off = importfx::ScratchPath("dither-off.wav");
    const std::string again = importfx::ScratchPath("dither-off-again.wav");
    const std::vector<std::string> common = {"maxima-tree", "--quiet", "--levels", "8", "--length", "1024", input};
    auto run = [&](std::vector<std::string> extra, const std::string& out) {
        std::vector<std::string> args = common;
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {"-o", out});
        return RunCli(args).status;
    };
    ASSERT_EQ(run({"--dither", "on"}, on), 0);
    ASSERT_EQ(run({"--dither", "off", "--seed", "5"}, off), 0);
    ASSERT_EQ(run({"--dither=off", "--seed", "6"}, again), 0);
    EXPECT_NE(importfx::ReadBytes(on), importfx::ReadBytes(off));
    EXPECT_EQ(importfx::ReadBytes(off), importfx::ReadBytes(again)) << "without the dither the seed changes nothing";
    EXPECT_TRUE(varnel::startupSettings().dither);
    EXPECT_EQ(run({"--dither", "maybe"}, off), 2);
}

// --smoothing picks how the Gaussian smoothings sum, for one command line; the filtered
// path saves the direct path's bytes.
TEST(EngineSettings, SmoothingPathsSaveTheSameBytes) {
    const varnel::EngineSettings before = varnel::startupSettings();
    const std::string input = std::string(VARNEL_EXAMPLES) + "/demo.wav";
    for (const char* command : {"smooth-level", "maxima-tree", "tree-histogram", "full-tree"}) {
        SCOPED_TRACE(command);
        // The document, and for the histogram its export (whose metadata lists the
        // options that change numbers: --smoothing is not one of them).
        std::vector<std::vector<unsigned char>> outputs, exports;
        for (const char* path : {"direct", "filtered", "auto"}) {
            const std::string out = importfx::ScratchPath(std::string("smoothing-") + path + ".out");
            const std::string exported = importfx::ScratchPath(std::string("smoothing-") + path + ".json");
            std::vector<std::string> args = {command, "--quiet", "--smoothing", path, input, "-o", out};
            const std::string name = command;
            if (name == "smooth-level") args.insert(args.begin() + 1, {"--level", "0.9", "--derivative"});
            else if (name == "full-tree") args.insert(args.begin() + 1, {"--complete", "--length", "1024", "--interval", "1"});
            else args.insert(args.begin() + 1, {"--levels", "12"});
            if (name == "tree-histogram") args.insert(args.begin() + 1, {"--export", exported});
            ASSERT_EQ(RunCli(args).status, 0) << path;
            outputs.push_back(importfx::ReadBytes(out));
            if (name == "tree-histogram") exports.push_back(importfx::ReadBytes(exported));
        }
        EXPECT_EQ(outputs[0], outputs[1]);
        EXPECT_EQ(outputs[0], outputs[2]);
        if (!exports.empty()) {
            EXPECT_EQ(exports[0], exports[1]);
            EXPECT_EQ(exports[0], exports[2]);
        }
    }
    EXPECT_EQ(varnel::startupSettings().smoothing, before.smoothing);
    const std::string out = importfx::ScratchPath("smoothing-bad.wav");
    const auto bad = RunCli({"smooth-level", "--smoothing", "fast", input, "-o", out});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--smoothing takes auto, direct or filtered"), std::string::npos) << bad.err;
    // VARNEL_SMOOTHING as the program reads it at start-up: a path it names, or refused.
    const std::string cli = VARNEL_CLI;
    EXPECT_EQ(clifx::RunShell("VARNEL_SMOOTHING=fast '" + cli + "' info '" + input + "' 2>&1").out,
              "varnel-cli: VARNEL_SMOOTHING=fast: takes auto, direct or filtered\n");
    const std::string forced = importfx::ScratchPath("smoothing-env.wav");
    ASSERT_EQ(clifx::RunShell("VARNEL_SMOOTHING=filtered '" + cli + "' smooth-level --quiet --level 0.9 '" + input +
                              "' -o '" + forced + "' 2>&1")
                  .status,
              0);
}

}  // namespace
