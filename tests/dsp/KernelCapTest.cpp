// VARNEL_CPU caps every run-time kernel choice at the level it names, never above what
// the processor runs. The choices are made once per process, so each cap is tried in
// a run of this test program of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "analysis/ExtremumScanPcm.h"
#include "dsp/FftKernels.h"
#include "dsp/GaussConvolution.h"
#include "dsp/NumberTheoreticKernels.h"
#include "platform/KernelCap.h"

namespace {

using varnel::KernelLevel;

TEST(KernelCap, ParsesTheThreeLevels) {
    EXPECT_EQ(varnel::ParseKernelLevel("baseline"), KernelLevel::Baseline);
    EXPECT_EQ(varnel::ParseKernelLevel("avx2"), KernelLevel::Avx2);
    EXPECT_EQ(varnel::ParseKernelLevel("avx512"), KernelLevel::Avx512);
    for (const char* bad : {"", "AVX2", "sse2", "avx", static_cast<const char*>(nullptr)}) EXPECT_EQ(varnel::ParseKernelLevel(bad), std::nullopt);
}

// Run by the test below under each VARNEL_CPU: every choice is the widest the
// processor runs within the cap.
TEST(KernelCap, DISABLED_ChoicesOfThisRun) {
    const KernelLevel cap = varnel::ParseKernelLevel(std::getenv("VARNEL_CPU")).value_or(KernelLevel::Avx512);
    ASSERT_EQ(varnel::KernelCap(), cap);
    const bool avx512 = cap >= KernelLevel::Avx512 && varnel::GaussLoopRuns(varnel::GaussLoop::Avx512);
    const bool avx = cap >= KernelLevel::Avx2 && varnel::GaussLoopRuns(varnel::GaussLoop::Avx);
    EXPECT_EQ(varnel::WidestGaussLoop(), avx512 ? varnel::GaussLoop::Avx512
                                         : avx  ? varnel::GaussLoop::Avx
                                                : varnel::GaussLoop::Plain);

    const varnel::ntt::Kernels* ntt = &varnel::ntt::PlainKernels();
    if (cap >= KernelLevel::Avx2 && varnel::ntt::Avx2Kernels()) ntt = varnel::ntt::Avx2Kernels();
    if (cap >= KernelLevel::Avx512 && varnel::ntt::Avx512Kernels()) ntt = varnel::ntt::Avx512Kernels();
    EXPECT_EQ(&varnel::ntt::FastestKernels(), ntt);

    const bool fftAvx = cap >= KernelLevel::Avx2 && varnel::fft::AvxButterflies() && __builtin_cpu_supports("avx");
    EXPECT_EQ(&varnel::fft::ButterfliesForThisMachine(),
              fftAvx ? varnel::fft::AvxButterflies() : &varnel::fft::PlainButterflies());

    const std::vector<std::int16_t> samples = {1, 5, 2, 7, 3, 9, 0, 4};
    std::uint32_t count1 = 0, count2 = 0;
    const bool scan = cap >= KernelLevel::Avx2 && __builtin_cpu_supports("avx2");
    EXPECT_EQ(varnel::CountExtremaPcm(samples.data(), false, 1, 8, &count1, &count2), scan);
}

TEST(KernelCap, EveryCapIsHeldInARunOfItsOwn) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    for (const char* level : {"baseline", "avx2", "avx512"}) {
        const std::string line = std::string("VARNEL_CPU=") + level + " '" + self +
                                 "' --gtest_also_run_disabled_tests"
                                 " --gtest_filter=KernelCap.DISABLED_ChoicesOfThisRun >/dev/null 2>&1";
        const int status = std::system(line.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << level;
    }
}

}  // namespace
