// varnel-cli run as a program on streams and on targets shared between runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>

#include "core/WavFixtures.h"

using namespace fixtures;

namespace {

const std::string kCli = VARNEL_CLI;
const std::string kDemo = std::string(VARNEL_EXAMPLES) + "/demo.wav";

struct Shell {
    int status;
    std::string out;
};

// Runs a shell command line; its stdout is captured, its exit status returned.
Shell RunShell(const std::string& line) {
    Shell result{-1, {}};
    std::FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) return result;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    const int raw = ::pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

std::string AsText(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(CliStreams, StandardInputAndOutputCarryExactlyTheBytesOfFiles) {
    const std::string file = TestScratchPath("normalized.wav");
    const std::string err = TestScratchPath("err.txt");
    ASSERT_EQ(RunShell(kCli + " normalize " + kDemo + " -o " + file).status, 0);

    // "-o -": the document alone on stdout, the messages on stderr.
    const Shell toStdout = RunShell(kCli + " normalize " + kDemo + " -o - 2>" + err);
    EXPECT_EQ(toStdout.status, 0);
    EXPECT_EQ(toStdout.out, AsText(ReadBytes(file)));

    const Shell byName = RunShell(kCli + " info " + kDemo);
    ASSERT_EQ(byName.status, 0);
    for (const std::string& line : {"cat " + kDemo + " | " + kCli + " info -", kCli + " info - <" + kDemo,
                                    "cat " + kDemo + " | " + kCli + " info /dev/stdin"}) {
        const Shell piped = RunShell(line);
        EXPECT_EQ(piped.status, 0) << line;
        EXPECT_EQ(piped.out, byName.out) << line;
    }
    // Read from a pipe and written to one: the same bytes as from file to file.
    const Shell through = RunShell("cat " + kDemo + " | " + kCli + " normalize - -o - | cat");
    EXPECT_EQ(through.out, AsText(ReadBytes(file)));

    // A stream that is no document gets the message a file of those bytes gets.
    const Shell bad = RunShell("printf 'RIFX1234' | " + kCli + " info - 2>&1");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "Not a RIFF format in Wav File!\n");
}

TEST(CliStreams, ASaveErrorNamesThePathAndTheCauseOnASecondLine) {
    const std::string dir = TestScratchPath("dir");
    std::filesystem::create_directories(dir);
    struct Case {
        std::string target, detail;
    } cases[] = {
        {dir, dir + ": Is a directory"},
        {dir + "/missing/x.wav", dir + "/missing/x.wav: No such file or directory"},
        {"/dev/full", "/dev/full: No space left on device"},
    };
    for (const Case& c : cases) {
        const Shell run = RunShell(kCli + " normalize " + kDemo + " -o " + c.target + " 2>&1 >/dev/null");
        EXPECT_EQ(run.status, 1) << c.target;
        EXPECT_EQ(run.out, "Failed to save document.\n" + c.detail + "\n");
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

// Thirty runs writing one target at once: afterwards it is one complete output that
// reopens, and no temporary file is left.
TEST(CliStreams, ConcurrentRunsOnOneTargetLeaveOneCompleteOutput) {
    const std::string dir = TestScratchPath("shared");
    std::filesystem::create_directories(dir);
    const std::string reference = TestScratchPath("reference.wav");
    ASSERT_EQ(RunShell(kCli + " derivative " + kDemo + " -o " + reference).status, 0);
    const std::string target = dir + "/target.wav";
    const Shell runs = RunShell("for i in $(seq 30); do " + kCli + " derivative --quiet " + kDemo + " -o " + target +
                                " & done; wait");
    EXPECT_EQ(runs.status, 0);
    EXPECT_EQ(ReadBytes(target), ReadBytes(reference));
    EXPECT_EQ(RunShell(kCli + " info " + target).status, 0);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1u);
}

}  // namespace
