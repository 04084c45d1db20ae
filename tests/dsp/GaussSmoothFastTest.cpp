// The fast smoothing loops (each one this processor runs) against the straightforward
// one: the doubles must be identical, byte for byte, for every kernel, level, length,
// channel count and the derivative option; and the progress bar must be stepped the
// same number of times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "dsp/GaussConvolution.h"
#include "dsp/GaussKernel.h"
#include "dsp/GaussLanes.h"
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

// The AVX-512 loop with a window sliding over the channel, a few rows of lanes at a
// time, against the plain loop: several rounds and a short last one, a reach at the
// window's limit (reach + 256 = S), a padding past the length, stereo, the derivative;
// with -0 in the signal the channel takes the whole copy, with an infinity every
// offset counts.
TEST(GaussSmoothFast, SlidingWindowsGiveTheDoublesOfThePlainLoop) {
    if (!varnel::GaussLoopRuns(varnel::GaussLoop::Avx512)) GTEST_SKIP() << "no AVX-512";
    struct Case {
        const char* name;
        std::uint32_t n, channels;
        double level;  // < 0: the widest reach the window allows
        bool derivative;
        std::size_t window;
        double special;  // 0 for none, else written over a stretch of the signal
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"rounds of one block", 16384, 1, 0.5, false, 32, 0},
        {"ragged last round, padded", 20001, 2, 0.6, true, 96, 0},
        {"reach at the limit", 12800, 1, -1, false, 64, 0},
        {"reach at the limit, padded, stereo", 12801, 2, -1, true, 160, 0},
        {"window just below S", 8192, 1, 0.5, false, 992, 0},
        {"negative zeros", 16384, 2, 0.2, false, 64, -0.0},
        {"infinity", 16384, 1, 0.2, true, 64, inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t padded = (c.n + 255) / 256 * 256;
        double level = c.level;
        if (level < 0) {
            // The reach grows with the level: the widest level below the limit.
            double low = 0.0, high = 1.0;
            for (int step = 0; step < 40; ++step) {
                const double middle = (low + high) / 2;
                (GaussKernel::Wide(middle, c.n).reach() + 256 <= padded / 8 ? low : high) = middle;
            }
            level = low;
        }
        const GaussKernel g = GaussKernel::Wide(level, c.n);
        if (c.level < 0) {
            EXPECT_GT(g.reach() + 256 + 3, padded / 8);
        }
        if (c.special == 0.0 && !std::signbit(c.special)) {
            ASSERT_TRUE(varnel::gauss::LaneCopy::Slides(padded, g.reach(), c.window)) << g.reach();
        }
        // Dense, and sparse: single values further apart than the reach, so that an
        // output far from them sums only far neighbours, and one taken from the wrong
        // place shows.
        for (bool sparse : {false, true}) {
        std::vector<double> input = Signal(std::size_t{c.channels} * c.n, c.n);
        if (sparse)
            for (std::size_t i = 0; i < input.size(); ++i)
                if (i % (g.reach() * 5 / 2 + 1) != 0) input[i] = 0.0;
        if (c.special != 0.0 || std::signbit(c.special)) {
            for (std::size_t i = 0; i < 400; ++i) input[i] = c.special;
            for (std::size_t i = c.n - 300; i < std::min<std::size_t>(c.n + 500, input.size()); ++i)
                input[i] = c.special;
        }
        for (bool derivative : {false, c.derivative}) {
            std::vector<double> plain = input, windowed = input;
            varnel::SmoothChannelsWith(varnel::GaussLoop::Plain, plain.data(), c.channels, c.n, g, derivative,
                                       nullptr);
            varnel::SmoothChannelsWith(varnel::GaussLoop::Avx512, windowed.data(), c.channels, c.n, g, derivative,
                                       nullptr, c.window);
            ASSERT_EQ(std::memcmp(plain.data(), windowed.data(), plain.size() * sizeof(double)), 0)
                << "sparse " << sparse << " derivative " << derivative;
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
