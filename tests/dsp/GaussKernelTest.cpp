// The two kernels: where they put the reference weight, where they end, their sums,
// and their failure text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "dsp/Gauss.h"
#include "dsp/GaussKernel.h"
#include "platform/Failure.h"
#include "platform/HeapBlock.h"

namespace {

using varnel::GaussKernel;

double SumOf(const GaussKernel& kernel) {
    double s = 1.0;
    for (std::uint32_t k = 0; k < kernel.size(); ++k) s += 2 * kernel.weight(k + 1);
    return s;
}

TEST(GaussKernel, WideAtHalfLevel) {
    // n = 1024, level 0.5: d = 22.627..., weight 1e-4 there; the weights stop at 182,
    // the first offset past 8 d = 181.02 with a weight below 1e-256.
    const GaussKernel kernel = GaussKernel::Wide(0.5, 1024);
    EXPECT_EQ(kernel.size(), 512u);
    EXPECT_EQ(kernel.reach(), 182u);
    EXPECT_LT(kernel.weight(182), 1e-256);
    EXPECT_GT(kernel.weight(182), 0.0);
    EXPECT_GE(kernel.weight(181), 1e-256);
    for (std::uint32_t k = 182; k < 512; ++k) ASSERT_EQ(kernel.weight(k + 1), 0.0) << k + 1;
    const double d = std::sqrt(512.0);
    const double step = varnel::GaussRadius(1e-4) / d;
    EXPECT_NEAR(varnel::GaussValue(d * step), 1e-4, 1e-16);
    EXPECT_NEAR(kernel.weight(22), varnel::GaussValue(22 * step), 1e-18);
    EXPECT_EQ(kernel.sum(), SumOf(kernel));
}

TEST(GaussKernel, WideAtTheEndsOfTheLevelRange) {
    const GaussKernel zero = GaussKernel::Wide(0.0, 1024);
    EXPECT_NEAR(zero.weight(1), 1e-4, 1e-17);
    EXPECT_LE(zero.reach(), 9u);
    EXPECT_EQ(zero.weight(zero.reach() + 1), 0.0);

    // Level 1: no weight is 0, the last is still about 1e-4.
    const GaussKernel one = GaussKernel::Wide(1.0, 1024);
    EXPECT_EQ(one.reach(), 512u);
    EXPECT_NEAR(one.weight(512), 1e-4, 1e-12);
    EXPECT_EQ(one.sum(), SumOf(one));
}

TEST(GaussKernel, NarrowEndsAtTheReferenceOffset) {
    struct Case {
        std::uint32_t n;
        double level;
        std::uint32_t count;
    };
    for (Case c : {Case{1024, 0.5, 22}, Case{1024, 0.0, 1}, Case{1024, 1.0, 512}, Case{1, 0.0, 1}, Case{1, 1.0, 0},
                   Case{3, 0.5, 1}, Case{1000, 0.75, 105}}) {
        SCOPED_TRACE(::testing::Message() << "n " << c.n << " level " << c.level);
        const GaussKernel kernel = GaussKernel::Narrow(c.level, c.n);
        EXPECT_EQ(kernel.size(), c.count);
        EXPECT_EQ(kernel.reach(), c.count);
        const double d = std::pow(static_cast<double>(c.n / 2), c.level);
        if (c.count > 0) {
            const double step = varnel::GaussRadius(1e-10) / d;
            EXPECT_EQ(kernel.weight(c.count), varnel::GaussValue(c.count * step));
            EXPECT_GE(kernel.weight(c.count), 1e-10 * (1 - 1e-12));
        }
        EXPECT_EQ(kernel.sum(), SumOf(kernel));
    }
}

TEST(GaussKernel, NarrowNeverLongerThanThePeriod) {
    // Levels beyond 1 are outside what the dialog offers; the kernel is cut at n rather
    // than asking for (n div 2)^level weights.
    EXPECT_EQ(GaussKernel::Narrow(3.0, 4096).size(), 4096u);
    EXPECT_EQ(GaussKernel::Narrow(-1.0, 4096).size(), 0u);
    EXPECT_EQ(GaussKernel::Narrow(std::nan(""), 4096).size(), 0u);
}

TEST(GaussKernel, AllocationFailureThrowsItsText) {
    varnel::HeapBlock::failAfter(0);
    try {
        GaussKernel::Wide(0.5, 1024);
        FAIL() << "the allocation was meant to fail";
    } catch (const varnel::Failure& failure) {
        EXPECT_STREQ(failure.what(), "Bad pdGauss memory Allocation");
    }
    varnel::HeapBlock::failAfter(-1);
}

}  // namespace
