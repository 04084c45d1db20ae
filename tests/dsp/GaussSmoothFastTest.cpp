// The fast smoothing loops (each one this processor runs) against the straightforward
// one: the doubles must be identical, byte for byte, for every kernel, level, length,
// channel count and the derivative option; and the progress bar must be stepped the
// same number of times.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "dsp/GaussConvolution.h"
#include "dsp/GaussKernel.h"
#include "dsp/GaussSmoothReference.h"
#include "platform/Progress.h"
#include "platform/Services.h"

namespace {

using varnel::GaussKernel;

std::vector<double> Signal(std::size_t count, unsigned seed) {
    // Values of the sizes a double buffer holds (full scale 2^31), with fractions.
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> value(-2147483648.0, 2147483647.0);
    std::vector<double> out(count);
    for (double& v : out) v = value(engine) * 0.37;
    return out;
}

// The loops this processor runs.
std::vector<varnel::GaussLoop> Loops() {
    std::vector<varnel::GaussLoop> out;
    for (auto loop : {varnel::GaussLoop::Plain, varnel::GaussLoop::Avx, varnel::GaussLoop::Avx512})
        if (varnel::GaussLoopRuns(loop)) out.push_back(loop);
    return out;
}

class CountingProgress final : public varnel::Progress {
public:
    void begin(int, int, int) override {}
    void stepIt() override { ++steps; }
    void end() override {}
    long steps = 0;
};

TEST(GaussSmoothFast, BitIdenticalToTheStraightforwardLoop) {
    const std::uint32_t lengths[] = {1, 2, 3, 5, 17, 97, 98, 255, 256, 257, 1000, 1024, 2049};
    const double levels[] = {0.0, 0.25, 0.5, 0.75, 1.0};
    using Maker = GaussKernel (*)(double, std::uint32_t);
    const struct {
        const char* name;
        Maker make;
    } kernels[] = {{"wide", &GaussKernel::Wide}, {"narrow", &GaussKernel::Narrow}};

    for (std::uint32_t n : lengths) {
        for (std::uint32_t channels : {1u, 2u}) {
            const std::vector<double> input = Signal(channels * n, n * 3 + channels);
            for (const auto& kernel : kernels) {
                for (double level : levels) {
                    const GaussKernel g = kernel.make(level, n);
                    for (bool derivative : {false, true}) {
                        SCOPED_TRACE(::testing::Message() << kernel.name << " n " << n << " channels " << channels
                                                          << " level " << level << " derivative " << derivative);
                        std::vector<double> reference = input;
                        varnel::SmoothChannelsReference(reference.data(), channels, n, g, derivative, nullptr);
                        if (n > 2 && level > 0) {
                            EXPECT_NE(reference, input) << "the signal was not smoothed";
                        }
                        for (varnel::GaussLoop loop : Loops()) {
                            std::vector<double> fast = input;
                            varnel::SmoothChannelsWith(loop, fast.data(), channels, n, g, derivative, nullptr);
                            ASSERT_EQ(std::memcmp(fast.data(), reference.data(), fast.size() * sizeof(double)), 0)
                                << "loop " << static_cast<int>(loop);
                        }
                    }
                }
            }
        }
    }
}

TEST(GaussSmoothFast, SignedZerosAndNonFiniteValuesComeOutAlike) {
    // Where the wide kernel ends in weights that are exactly 0, the full sum still adds
    // 0 * (a + b): that turns a sum of -0 into +0 when a + b >= 0, and anything into NaN
    // when a + b is infinite.
    std::vector<double> zeros(300, -0.0);
    for (std::size_t i = 0; i < zeros.size(); i += 37) zeros[i] = 1.0;
    for (std::size_t i = 20; i < zeros.size(); i += 41) zeros[i] = -2.0;
    std::vector<double> infinite = Signal(300, 4);
    infinite[100] = std::numeric_limits<double>::infinity();
    for (const std::vector<double>& input : {zeros, infinite}) {
        for (double level : {0.0, 0.01, 0.2}) {
            const GaussKernel g = GaussKernel::Wide(level, 300);
            ASSERT_LT(g.reach(), g.size());
            for (bool derivative : {false, true}) {
                std::vector<double> reference = input;
                varnel::SmoothChannelsReference(reference.data(), 1, 300, g, derivative, nullptr);
                for (varnel::GaussLoop loop : Loops()) {
                    std::vector<double> fast = input;
                    varnel::SmoothChannelsWith(loop, fast.data(), 1, 300, g, derivative, nullptr);
                    EXPECT_EQ(std::memcmp(fast.data(), reference.data(), fast.size() * sizeof(double)), 0)
                        << "level " << level << " derivative " << derivative << " loop " << static_cast<int>(loop);
                }
            }
        }
    }
}

TEST(GaussSmoothFast, SteppedLikeTheStraightforwardLoop) {
    CountingProgress counting;
    varnel::Services services;
    services.progress = &counting;
    const varnel::Services previous = varnel::installServices(services);
    struct Case {
        std::uint32_t n;
        long stepsPerChannel;  // indices that are multiples of max(n div 98, 1)
    };
    for (Case c : {Case{1, 1}, Case{50, 50}, Case{98, 98}, Case{196, 98}, Case{1000, 100}, Case{4096, 100}, Case{4116, 98}}) {
        SCOPED_TRACE(c.n);
        const GaussKernel g = GaussKernel::Wide(0.5, c.n);
        std::vector<double> values = Signal(2 * c.n, c.n);
        for (auto smooth : {&varnel::SmoothChannels, &varnel::SmoothChannelsReference}) {
            counting.steps = 0;
            {
                varnel::ProgressBar bar(0, 200, 1);
                smooth(values.data(), 2, c.n, g, false, &bar);
            }
            EXPECT_EQ(counting.steps, 2 * c.stepsPerChannel);
        }
    }
    varnel::installServices(previous);
}

}  // namespace
