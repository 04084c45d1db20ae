// varnel-cli command lines that give one option two different values: each is a usage
// error (status 2) that names the option, and nothing is written. The same value said
// twice (a script that appends its defaults) still runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/RunCli.h"
#include "core/WavFixtures.h"

using namespace fixtures;
using clifx::Outcome;
using clifx::RunCli;

TEST(OptionParsing, AnOptionGivenTwoValuesIsAUsageError) {
    const std::string input = TestScratchPath("in.wav");
    const std::string first = TestScratchPath("first.wav");
    const std::string second = TestScratchPath("second.wav");
    WriteBytes(input, CanonicalPcm({1, 1, 11025, 16}, Samples16({0, 5, 0, -5, 0, 5, 0, -5})));
    struct Case {
        std::vector<std::string> args;
        const char* named;
    } cases[] = {
        {{"save", input, "-o", first, "-o", second}, "-o given twice with different files"},
        {{"smooth-level", "--level", "0.2", "--level", "0.9", input, "-o", first}, "--level given twice with different values"},
        {{"maxima-tree", "--length", "4", "--levels", "2", "--length", "8", input, "-o", first}, "--length given twice with different values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        const Outcome run = RunCli(c.args);
        EXPECT_EQ(run.status, varnel::cli::kExitUsage);
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        for (const std::string& path : {first, second}) {
            std::FILE* written = std::fopen(path.c_str(), "rb");
            EXPECT_EQ(written, nullptr) << path;
            if (written) std::fclose(written);
            std::remove(path.c_str());
        }
    }
    // A flag or a value said twice still says the same thing.
    const Outcome quiet = RunCli({"save", "--quiet", "--seed", "3", "--quiet", "--seed", "3", input, "-o", first, "-o", first});
    EXPECT_EQ(quiet.status, varnel::cli::kExitOk) << quiet.err;
    std::remove(first.c_str());
    std::remove(input.c_str());
}
