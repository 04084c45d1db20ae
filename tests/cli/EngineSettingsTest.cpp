// A command line's --threads and --seed are that command line's engine settings: the
// analyses get them as values, and they end with it.
#include <gtest/gtest.h>

#include <string>

#include "RunCli.h"
#include "core/ImportFixtures.h"
#include "platform/EngineSettings.h"

namespace {

using clifx::RunCli;

TEST(EngineSettings, ThreadsAndSeedLastForOneCommandLine) {
    const varnel::EngineSettings before = varnel::engineSettings();
    const std::string input = std::string(VARNEL_EXAMPLES) + "/demo.wav";
    const std::string one = importfx::ScratchPath("settings-1.wav");
    const std::string many = importfx::ScratchPath("settings-7.wav");
    ASSERT_EQ(RunCli({"maxima-tree", "--quiet", "--levels", "20", "--threads", "1", "--seed", "9", input, "-o", one}).status, 0);
    ASSERT_EQ(RunCli({"maxima-tree", "--quiet", "--levels", "20", "--threads", "7", "--seed", "9", input, "-o", many}).status, 0);
    EXPECT_EQ(importfx::ReadBytes(one), importfx::ReadBytes(many)) << "the result does not depend on the threads";
    EXPECT_EQ(varnel::engineSettings().threads, before.threads);
    EXPECT_EQ(varnel::engineSettings().ditherSeed, before.ditherSeed);
    // The one accepted range.
    EXPECT_EQ(RunCli({"maxima-tree", "--threads", "1025", input, "-o", one}).status, 2);
    EXPECT_EQ(RunCli({"maxima-tree", "--threads", "0", input, "-o", one}).status, 2);
}

}  // namespace
