// A command line's --threads and --seed are that command line's engine settings: its
// records carry them, and the process's start-up settings stay as they were.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
