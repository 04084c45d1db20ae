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

}  // namespace
