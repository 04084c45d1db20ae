// varnel-cli render, run in-process, where the machine cannot give it the memory it
// asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "cli/RunCli.h"
#include "core/DocumentFile.h"
#include "core/Varnel.h"
#include "core/WavFixtures.h"
#include "platform/headless/RasterSurface.h"
#include "platform/Sanitizers.h"

using namespace fixtures;
using clifx::Outcome;
using clifx::RunCli;

namespace {

// The bytes of address space the process has mapped now.
unsigned long long MappedBytes() {
    std::ifstream statm("/proc/self/statm");
    unsigned long long pages = 0;
    statm >> pages;
    return pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
}

}  // namespace

// A 16384 x 16384 image needs close to 1 GiB for its pixels alone; with 256 MiB of
// address space left, the command fails with the allocation message and status 1
// instead of ending the process, and writes nothing.
TEST(RenderCommand, ImageTooLargeForMemoryIsAFailure) {
#if defined(VARNEL_ASAN) || defined(VARNEL_TSAN)
    GTEST_SKIP() << "The sanitizer maps its own shadow memory beyond any address space limit";
#else
    const std::string input = TestScratchPath("small.wav");
    const std::string output = TestScratchPath("huge.png");
    WriteBytes(input, CanonicalPcm({1, 1, 11025, 16}, Samples16({0, 5, 0, -5})));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = MappedBytes() + (256ull << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    const Outcome run = RunCli({"render", "--width", "16384", "--height", "16384", input, "-o", output});
    setrlimit(RLIMIT_AS, &saved);
    EXPECT_EQ(run.status, varnel::cli::kExitFailed);
    EXPECT_EQ(run.err, "Bad Memory Allocation\n");
    std::FILE* written = std::fopen(output.c_str(), "rb");
    EXPECT_EQ(written, nullptr);
    if (written) std::fclose(written);
    std::remove(input.c_str());
#endif
}

// A valid full tree whose node values put its strokes up to a billion rows outside
// the picture: it renders at once (the walk is clipped to the picture), and the
// strokes that cross the picture are still there.
TEST(RenderCommand, StrokesFarOutsideThePictureRenderAtOnce) {
    Bytes file = StereoFullTree();
    const std::size_t nodes = 7;
    for (std::size_t j = 0; j < nodes; ++j) {
        varnel::TreeNode node{};
        const std::size_t at = varnel::kTreeHeadersSize + j * sizeof node;
        std::memcpy(&node, file.data() + at, sizeof node);
        node.scaleCoarse = j % 2 ? -4.0e6 : 4.0e6;
        node.scaleFine = -node.scaleCoarse;
        std::memcpy(file.data() + at, &node, sizeof node);
    }
    const std::string input = TestScratchPath("far.wav");
    const std::string output = TestScratchPath("far.png");
    WriteBytes(input, file);
    const Outcome run = RunCli({"render", "--width", "32", "--height", "480", input, "-o", output});
    EXPECT_EQ(run.status, varnel::cli::kExitOk) << run.err;
    EXPECT_FALSE(ReadBytes(output).empty());
    CVarnel record;
    varnel::ReadDocument(record, input);
    varnel::RasterSurface surface(32, 480);
    record.Draw(surface, 0, 0, 32, 480);
    EXPECT_GT(std::count(surface.rgb().begin(), surface.rgb().end(), 0), 480);
}
