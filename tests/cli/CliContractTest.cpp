// The conventions of varnel-cli's command line: help and version on stdout with exit 0,
// usage errors on stderr with exit 2 and the accepted range, --opt=value, -- ending
// the options, the interval options refused with the dialog's own messages, and a
// fixed dither seed by default.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "analysis/IntervalRule.h"
#include "cli/RunCli.h"
#include "support/ScratchFiles.h"

using clifx::Outcome;
using clifx::RunCli;
using testfx::ReadBytes;

namespace {

const std::string kDemo = std::string(VARNEL_EXAMPLES) + "/demo.wav";

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CliContract, HelpAndVersionGoToStdoutWithExitZero) {
    struct Case {
        std::vector<std::string> args;
        std::string shows;  // a part of stdout
    } cases[] = {
        {{"--help"}, "usage: varnel-cli COMMAND"},
        {{"-h"}, "maxima-skeleton"},
        {{"help"}, "Exit status: 0 done"},
        {{"help", "fft"}, "usage: varnel-cli fft [--export FILE] INPUT -o OUTPUT"},
        {{"smooth-level", "--help"}, "--level X"},
        {{"maxima-tree", "-h", kDemo}, "(default 192)"},
        {{"--version"}, "varnel-cli 1."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
        const Outcome run = RunCli(c.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(Has(run.out, c.shows)) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

TEST(CliContract, UsageErrorsExitTwoWithTheAcceptedRange) {
    const std::string out = testfx::TestScratchPath("out.wav");
    struct Case {
        std::vector<std::string> args;
        std::string says;  // a part of stderr
    } cases[] = {
        {{}, "usage: varnel-cli COMMAND"},
        {{"no-such-command"}, "unknown command no-such-command"},
        {{"help", "no-such-command"}, "unknown: no-such-command"},
        {{"fft", "--nope", kDemo, "-o", out}, "unknown option --nope"},
        {{"fft", "-x", kDemo, "-o", out}, "unknown option -x"},
        {{"full-tree", "--bogus", "--help"}, "unknown option --bogus"},
        {{"histogram", "--differences=1", kDemo, "-o", out}, "--differences takes no value"},
        {{"smooth-level", kDemo, "-o", out, "--level"}, "--level needs a value"},
        {{"smooth-level", "--level=2", kDemo, "-o", out}, "--level takes a number from 0 to 1"},
        {{"render", "--width", "0", kDemo, "-o", out}, "--width takes an integer from 1 to 16384"},
        {{"fft", "--seed", "soon", kDemo, "-o", out}, "--seed takes an integer from 0 to 4294967295, or time"},
        {{"fft", "--threads=0", kDemo, "-o", out}, "--threads takes an integer from 1 to 1024"},
        {{"fft", kDemo, "-o", out, "-O", "dir"}, "-o and -O cannot be given together"},
        {{"fft", kDemo, kDemo, "-o", out}, "several INPUTs need -O DIR"},
        {{"fft", "-o", out}, "expected exactly one INPUT file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(nothing)" : c.args.front() + " " + c.says);
        std::filesystem::remove(out);
        const Outcome run = RunCli(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(Has(run.err, c.says)) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// The dialog reads First sample, Length and Interval as unsigned 32-bit integers and
// Levels as a signed 16-bit one; what it refuses, the command line refuses with its words.
TEST(CliContract, IntervalOptionsAreReadByTheDialogsRule) {
    const std::string out = testfx::TestScratchPath("tree.wav");
    struct Case {
        const char* option;
        const char* value;
        const char* message;  // nullptr: accepted
    } cases[] = {
        {"--first", "-1", varnel::kEnterPositiveInteger},
        {"--length", "4294967296", varnel::kEnterPositiveInteger},
        {"--interval", "3x", varnel::kEnterPositiveInteger},
        {"--interval", "", varnel::kEnterPositiveInteger},
        {"--levels", "40000", varnel::kEnterInteger},
        {"--levels", "+-3", varnel::kEnterInteger},
        {"--levels", " +16 ", nullptr},
        {"--length", "+512", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " '" + c.value + "'");
        std::filesystem::remove(out);
        const Outcome run = RunCli({"maxima-tree", "--quiet", std::string(c.option) + "=" + c.value, kDemo, "-o", out});
        if (!c.message) {
            EXPECT_EQ(run.status, 0) << run.err;
            continue;
        }
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind(std::string("varnel-cli maxima-tree: ") + c.option + " " + c.value + ": " + c.message, 0),
                  0u)
            << run.err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// --opt=value and --opt value say the same; after -- every word is an INPUT, even one
// that starts with a dash.
TEST(CliContract, EqualsFormAndEndOfOptions) {
    const std::string spaced = testfx::TestScratchPath("spaced.wav");
    const std::string joined = testfx::TestScratchPath("joined.wav");
    ASSERT_EQ(RunCli({"maxima-tree", "--quiet", "--levels", "24", "--length", "2048", kDemo, "-o", spaced}).status, 0);
    ASSERT_EQ(RunCli({"maxima-tree", "--quiet", "--levels=24", "--length=2048", kDemo, "-o", joined}).status, 0);
    EXPECT_EQ(ReadBytes(spaced), ReadBytes(joined));

    // A relative name that looks like an option, in the test's working folder.
    const std::string dashed = "-input-" + std::to_string(::getpid()) + ".wav";
    std::filesystem::copy_file(kDemo, dashed, std::filesystem::copy_options::overwrite_existing);
    const std::string saved = testfx::TestScratchPath("saved.wav");
    EXPECT_EQ(RunCli({"save", dashed, "-o", saved}).status, 2);
    const Outcome ended = RunCli({"save", "-o", saved, "--", dashed});
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_EQ(ReadBytes(saved), ReadBytes(kDemo));
    std::filesystem::remove(dashed);
}

// Without --seed the dither seed is VARNEL_SEED, else fixed, so the real program
// gives the same bytes twice; another seed gives other bytes.
TEST(CliContract, TwoRunsWithoutASeedGiveTheSameBytes) {
    auto run = [](const std::string& options, const std::string& output, const std::string& seed = "-u VARNEL_SEED") {
        const std::string line = "env " + seed + " '" + std::string(VARNEL_CLI) + "' maxima-tree --quiet " + options +
                                 " '" + kDemo + "' -o '" + output + "' 2>/dev/null";
        const int status = std::system(line.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const std::string first = testfx::TestScratchPath("first.wav");
    const std::string second = testfx::TestScratchPath("second.wav");
    const std::string seeded = testfx::TestScratchPath("seeded.wav");
    const std::string other = testfx::TestScratchPath("other.wav");
    ASSERT_EQ(run("", first), 0);
    ASSERT_EQ(run("", second), 0);
    ASSERT_EQ(run("--seed=1", seeded), 0);
    ASSERT_EQ(run("--seed=2", other), 0);
    EXPECT_EQ(ReadBytes(first), ReadBytes(second));
    EXPECT_EQ(ReadBytes(first), ReadBytes(seeded));  // the default the help names
    EXPECT_NE(ReadBytes(first), ReadBytes(other));
    // VARNEL_SEED sets the default; --seed still overrides it.
    const std::string fromEnvironment = testfx::TestScratchPath("environment.wav");
    ASSERT_EQ(run("", fromEnvironment, "VARNEL_SEED=2"), 0);
    EXPECT_EQ(ReadBytes(fromEnvironment), ReadBytes(other));
    ASSERT_EQ(run("--seed 1", fromEnvironment, "VARNEL_SEED=2"), 0);
    EXPECT_EQ(ReadBytes(fromEnvironment), ReadBytes(first));
    EXPECT_EQ(run("--seed time", other), 0);
    EXPECT_EQ(run("", other, "VARNEL_SEED=time"), 0);
    // A value the program cannot take is a usage error, not a silent default.
    for (const char* bad : {"VARNEL_SEED=abc", "VARNEL_SEED=-1", "VARNEL_SEED=4294967296", "VARNEL_THREADS=0"})
        EXPECT_EQ(run("", other, bad), 2) << bad;
}

}  // namespace
