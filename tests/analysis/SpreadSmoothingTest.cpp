// A convolution whose output blocks are spread over helper threads gives the same
// doubles, byte for byte, as the one computed on its own thread: with helpers that
// run the parts out of order on other threads, and on the worker pool itself, where
// idle workers help the running jobs.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "analysis/CommandHelpers.h"
#include "dsp/GaussConvolution.h"
#include "dsp/GaussKernel.h"
#include "platform/Progress.h"
#include "platform/Services.h"
#include "platform/WorkerPool.h"

using namespace varnel;

namespace {

std::vector<double> Signal(std::size_t count, unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> value(-2147483648.0, 2147483647.0);
    std::vector<double> out(count);
    for (double& v : out) v = value(engine) * 0.37;
    return out;
}

// Runs every part on a thread of its own, the last part first, and counts the parts.
class ScatteringHelpers final : public ConvolutionHelpers {
public:
    void spread(std::size_t count, const std::function<void(std::size_t)>& part) override {
        ++spreads;
        std::vector<std::thread> threads;
        for (std::size_t i = count; i-- > 0;) threads.emplace_back([&, i] {
            part(i);
            std::lock_guard<std::mutex> lock(mutex);
            ++runs[i];
        });
        for (std::thread& t : threads) t.join();
        parts += count;
    }
    std::mutex mutex;
    std::vector<int> runs = std::vector<int>(4096, 0);
    int spreads = 0;
    std::size_t parts = 0;
};

struct Case {
    const char* name;
    std::uint32_t n, channels;
    double level;
    bool narrow, derivative;
    double special;  // 0 for none, else written over a stretch of the signal
};

const std::vector<Case> kCases = {
    {"wide, coarse", 4096, 1, 1.0, false, false, 0},
    {"wide, middle, stereo", 3000, 2, 0.7, false, false, 0},
    {"narrow, coarse, derivative", 8192, 1, 1.0, true, true, 0},
    {"ragged last block", 4097, 1, 0.9, false, false, 0},
    {"negative zeros", 4096, 1, 0.3, false, false, -0.0},
    {"infinite values", 4096, 1, 0.3, false, false, std::numeric_limits<double>::infinity()},
};

std::vector<double> Input(const Case& c) {
    std::vector<double> input = Signal(std::size_t{c.channels} * c.n, c.n + c.channels);
    if (c.special != 0.0 || std::signbit(c.special))
        for (std::size_t i = 100; i < 900; ++i) input[i] = c.special;
    return input;
}

GaussKernel KernelOf(const Case& c) {
    return c.narrow ? GaussKernel::Narrow(c.level, c.n) : GaussKernel::Wide(c.level, c.n);
}

TEST(SpreadSmoothing, PartsOutOfOrderOnOtherThreadsGiveTheSameDoubles) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const GaussKernel kernel = KernelOf(c);
        std::vector<double> alone = Input(c), spread = alone;
        SmoothChannels(alone.data(), c.channels, c.n, kernel, c.derivative, nullptr);
        ScatteringHelpers helpers;
        {
            ScopedConvolutionHelpers scope(&helpers);
            SmoothChannels(spread.data(), c.channels, c.n, kernel, c.derivative, nullptr);
        }
        EXPECT_EQ(helpers.spreads, static_cast<int>(c.channels));
        const std::size_t blocks = (c.n + 255) / 256;
        EXPECT_EQ(helpers.parts, blocks * c.channels);
        for (std::size_t i = 0; i < blocks; ++i) EXPECT_EQ(helpers.runs[i], static_cast<int>(c.channels)) << i;
        ASSERT_EQ(std::memcmp(alone.data(), spread.data(), alone.size() * sizeof(double)), 0);
    }
}

TEST(SpreadSmoothing, SmallConvolutionsStayOnTheirThread) {
    ScatteringHelpers helpers;
    ScopedConvolutionHelpers scope(&helpers);
    std::vector<double> small = Signal(4096, 1);
    SmoothChannels(small.data(), 1, 4096, GaussKernel::Wide(0.1, 4096), false, nullptr);  // a few offsets
    EXPECT_EQ(helpers.spreads, 0);
}

// Counts the steps of the bar and the thread that takes them.
class StepCounter final : public Progress {
public:
    void begin(int, int, int) override {}
    void stepIt() override {
        ++steps;
        if (std::this_thread::get_id() != owner) ++foreign;
    }
    void end() override {}
    std::thread::id owner = std::this_thread::get_id();
    int steps = 0, foreign = 0;
};

// With a bar, a whole-signal smoothing spreads its blocks in rounds: the same doubles
// and the same steps, all taken on the calling thread, with helpers of either kind and
// with the command's own helper threads.
TEST(SpreadSmoothing, WithABarTheBlocksGoOutInRoundsAndTheBarStepsOnTheCallingThread) {
    StepCounter counter;
    const Services previous = installServices({nullptr, &counter, nullptr, nullptr});
    std::vector<Case> cases = kCases;
    cases.push_back({"long: many rounds", 40000, 2, 0.6, false, false, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GaussKernel kernel = KernelOf(c);
        std::vector<double> alone = Input(c);
        {
            ProgressBar bar(0, 100);
            SmoothChannels(alone.data(), c.channels, c.n, kernel, c.derivative, &bar);
        }
        const int steps = counter.steps;
        counter.steps = 0;
        for (unsigned threads : {0u, 1u, 3u, 8u}) {
            std::vector<double> spread = Input(c);
            ScatteringHelpers scattering;
            CommandHelpers command(threads);
            ConvolutionHelpers* helpers = threads == 0 ? static_cast<ConvolutionHelpers*>(&scattering) : &command;
            {
                ScopedConvolutionHelpers scope(helpers);
                ProgressBar bar(0, 100);
                SmoothChannels(spread.data(), c.channels, c.n, kernel, c.derivative, &bar);
            }
            if (threads == 0 && c.n == 40000) {
                EXPECT_EQ(scattering.spreads, 2 * 10);  // 157 blocks, 16 to a round
            }
            EXPECT_EQ(counter.steps, steps) << threads;
            counter.steps = 0;
            ASSERT_EQ(std::memcmp(alone.data(), spread.data(), alone.size() * sizeof(double)), 0) << threads;
        }
    }
    EXPECT_EQ(counter.foreign, 0);
    installServices(previous);
}

// The AVX-512 loop's window slides once a round: spread over helpers, with and without
// a bar (rounds of a bar step, or of the window), the same doubles as the plain loop
// on the calling thread alone, and the same steps of the bar. The last case takes the
// window of SmoothChannels itself.
TEST(SpreadSmoothing, SlidingWindowsGoOutInRoundsWithTheSameDoubles) {
    if (!GaussLoopRuns(GaussLoop::Avx512)) GTEST_SKIP() << "no AVX-512";
    StepCounter counter;
    const Services previous = installServices({nullptr, &counter, nullptr, nullptr});
    struct WindowCase {
        const char* name;
        std::uint32_t n, channels;
        double level;
        bool derivative, sparse;
        std::size_t window;
    };
    const WindowCase cases[] = {
        {"rounds of two blocks", 30000, 2, 0.5, false, false, 64},
        {"sparse, derivative", 30001, 1, 0.6, true, true, 96},
        {"a window wider than a round", 40000, 1, 0.4, false, true, 1024},
        {"the default window", 300000, 2, 0.45, true, true, kGaussWindowRows},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GaussKernel kernel = GaussKernel::Wide(c.level, c.n);
        std::vector<double> input = Signal(std::size_t{c.channels} * c.n, c.n);
        if (c.sparse)
            for (std::size_t i = 0; i < input.size(); ++i)
                if (i % (kernel.reach() * 5 / 2 + 1) != 0) input[i] = 0.0;
        std::vector<double> plain = input;
        counter.steps = 0;
        {
            ProgressBar bar(0, 100);
            SmoothChannelsWith(GaussLoop::Plain, plain.data(), c.channels, c.n, kernel, c.derivative, &bar);
        }
        const int steps = counter.steps;
        for (unsigned threads : {0u, 3u}) {
            for (bool stepped : {false, true}) {
                if (threads == 0 && c.n > 100000) continue;  // a thread for each of a thousand blocks
                std::vector<double> spread = input;
                ScatteringHelpers scattering;
                CommandHelpers command(threads);
                ConvolutionHelpers* helpers = threads == 0 ? static_cast<ConvolutionHelpers*>(&scattering) : &command;
                counter.steps = 0;
                {
                    ScopedConvolutionHelpers scope(helpers);
                    std::optional<ProgressBar> bar;
                    if (stepped) bar.emplace(0, 100);
                    SmoothChannelsWith(GaussLoop::Avx512, spread.data(), c.channels, c.n, kernel, c.derivative,
                                       stepped ? &*bar : nullptr, c.window);
                }
                EXPECT_EQ(counter.steps, stepped ? steps : 0) << threads;
                ASSERT_EQ(std::memcmp(plain.data(), spread.data(), plain.size() * sizeof(double)), 0)
                    << threads << " threads, bar " << stepped;
            }
        }
    }
    EXPECT_EQ(counter.foreign, 0);
    installServices(previous);
}

TEST(SpreadSmoothing, IdleWorkersOfThePoolHelpWithoutChangingADouble) {
    // Fewer jobs than threads, so most workers are idle and help the running ones.
    for (unsigned threads : {2u, 8u}) {
        SCOPED_TRACE(threads);
        std::vector<std::vector<double>> outputs(kCases.size());
        OrderedJobs jobs(kCases.size(), threads);
        std::vector<std::vector<double>> work(OrderedJobs::SlotsFor(threads));
        jobs.start([&](std::size_t job, std::size_t slot) {
            const Case& c = kCases[job];
            work[slot] = Input(c);
            SmoothChannels(work[slot].data(), c.channels, c.n, KernelOf(c), c.derivative, nullptr);
        });
        for (std::size_t i = 0; i < kCases.size(); ++i) {
            jobs.take(i);
            const Case& c = kCases[i];
            std::vector<double> alone = Input(c);
            SmoothChannels(alone.data(), c.channels, c.n, KernelOf(c), c.derivative, nullptr);
            const std::vector<double>& spread = work[i % work.size()];
            ASSERT_EQ(spread.size(), alone.size()) << c.name;
            EXPECT_EQ(std::memcmp(alone.data(), spread.data(), alone.size() * sizeof(double)), 0) << c.name;
        }
    }
}

}  // namespace
