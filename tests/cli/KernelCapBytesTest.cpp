// The same bytes on every processor: smoothing, the spectrum, the channel correlation
// and the trees give the same documents and the same exported doubles under each
// VARNEL_CPU cap this machine runs (baseline: the plain code; avx2; avx512).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/RunCli.h"
#include "support/ScratchFiles.h"

using clifx::RunCli;
using clifx::RunShell;

namespace {

const std::string kCli = VARNEL_CLI;
const std::string kDemo = std::string(VARNEL_EXAMPLES) + "/demo.wav";

TEST(KernelCapBytes, EveryCapGivesTheSameBytes) {
    // A stereo signal for the correlation: the demo beside its derivative.
    const std::string derivative = testfx::TestScratchPath("derivative.wav");
    const std::string stereo = testfx::TestScratchPath("stereo.wav");
    ASSERT_EQ(RunCli({"derivative", kDemo, "-o", derivative}).status, 0);
    ASSERT_EQ(RunCli({"add-channel", "--to", derivative, kDemo, "-o", stereo}).status, 0);

    struct Run {
        std::string name, arguments;  // OUT and EXPORT stand for the cap's files
    };
    const std::vector<Run> runs = {
        {"smooth-level", "smooth-level --level 0.9 '" + kDemo + "' -o OUT"},
        {"smooth-derivative", "smooth-level --level 0.4 --derivative '" + stereo + "' -o OUT"},
        {"smooth-fft", "smooth-fft --level 0.7 '" + stereo + "' -o OUT"},
        {"fft", "fft '" + stereo + "' -o OUT --export EXPORT.npy"},
        {"correlation", "correlation '" + stereo + "' -o OUT --export EXPORT.npy"},
        {"maxima-tree", "maxima-tree --levels 96 --length 8192 --interval 2 '" + stereo + "' -o OUT"},
        {"maxima-skeleton", "maxima-skeleton --levels 64 '" + kDemo + "' -o OUT"},
        {"tree-histogram", "tree-histogram --levels 96 '" + kDemo + "' -o OUT --export EXPORT.npy"},
        {"full-tree", "full-tree --length 512 --interval 1 '" + kDemo + "' -o OUT"},
        {"complete-full-tree", "full-tree --complete --first 4000 --length 256 --interval 1 '" + kDemo + "' -o OUT"},
        {"full-histogram", "full-histogram --length 1024 '" + stereo + "' -o OUT --export EXPORT.npy"},
    };
    std::vector<std::string> caps = {"baseline"};
    if (__builtin_cpu_supports("avx2")) caps.push_back("avx2");
    if (__builtin_cpu_supports("avx512f")) caps.push_back("avx512");
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        std::vector<std::uint8_t> document, numbers;
        for (const std::string& cap : caps) {
            const std::string out = testfx::TestScratchPath(run.name + "-" + cap + ".wav");
            const std::string exported = testfx::TestScratchPath(run.name + "-" + cap);
            std::string line = run.arguments;
            line.replace(line.find("OUT"), 3, "'" + out + "'");
            const bool exports = line.find("EXPORT") != std::string::npos;
            if (exports) line.replace(line.find("EXPORT"), 6, "'" + exported + "'");
            const auto outcome = RunShell("VARNEL_CPU=" + cap + " '" + kCli + "' " + line + " --quiet 2>&1");
            ASSERT_EQ(outcome.status, 0) << cap << ": " << outcome.out;
            if (cap == caps.front()) {
                document = testfx::ReadBytes(out);
                if (exports) numbers = testfx::ReadBytes(exported + ".npy");
                continue;
            }
            EXPECT_EQ(testfx::ReadBytes(out), document) << cap << " against " << caps.front();
            if (exports) {
                EXPECT_EQ(testfx::ReadBytes(exported + ".npy"), numbers) << cap << " against " << caps.front();
            }
        }
    }
    // A cap that names no level is refused before anything runs.
    EXPECT_EQ(RunShell("VARNEL_CPU=sse4 '" + kCli + "' info '" + kDemo + "' 2>&1").out,
              "varnel-cli: VARNEL_CPU=sse4: takes baseline, avx2 or avx512\n");
}

}  // namespace
