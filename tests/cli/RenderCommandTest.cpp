// varnel-cli render, run in-process, where the machine cannot give it the memory it
// asks for.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "cli/RunCli.h"
#include "core/WavFixtures.h"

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
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer maps its own shadow memory beyond any address space limit";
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
