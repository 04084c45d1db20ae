// SmoothGauss and SmoothGaussNarrow as the record's operations: the whole sequence
// (mean removal, smoothing, normalisation, extremum count), hand-computed values,
// progress, failures and concurrent calls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/Varnel.h"
#include "dsp/Gauss.h"
#include "dsp/GaussConvolution.h"
#include "dsp/GaussKernel.h"
#include "dsp/GaussSmoothReference.h"
#include "platform/EngineSettings.h"
#include "platform/Failure.h"
#include "platform/HeapBlock.h"
#include "platform/Progress.h"
#include "platform/Services.h"

namespace {

using varnel::GaussKernel;
using varnel::WaveHeader;

// Only the fields set here are non-zero, as the braces clear the rest. dataSize allows two bytes
// for each 16-bit value, so 300 stereo frames give 1200.
WaveHeader HeaderFor(std::uint16_t channels, std::uint32_t n) {
    WaveHeader h{};
    h.formatTag = 1;
    h.channels = channels;
    h.bitsPerSample = 16;
    h.dataSize = n * channels * 2;
    return h;
}

// Whole 16-bit sample values moved up to the 32-bit scale: 30000 becomes 1966080000, still below
// 2^31. Multiplying by a power of two is exact, so no fractions enter the signal.
std::vector<double> Signal(std::size_t count, unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> value(-30000.0, 30000.0);
    std::vector<double> out(count);
    for (double& v : out) v = std::round(value(engine)) * 65536.0;
    return out;
}

enum class Kind { Wide, Narrow };

struct Counts {
    std::uint32_t count1 = 0, count2 = 0;
};

// Smooths values in place; their number must be a multiple of channels. The record is given n in
// frames, so 600 stereo values mean n = 300. The two pointers after the counts are null, so only
// the two counts come back.
Counts Smooth(CVarnel& record, Kind kind, std::vector<double>& values, std::uint16_t channels, double level,
           std::int16_t derivative, int progress = 0) {
    const auto n = static_cast<std::uint32_t>(values.size() / channels);
    const WaveHeader h = HeaderFor(channels, n);
    Counts c;
    if (kind == Kind::Wide)
        record.SmoothGauss(values.data(), &h, level, n, &c.count1, &c.count2, nullptr, nullptr, derivative, progress, 0);
    else
        record.SmoothGaussNarrow(values.data(), &h, level, n, &c.count1, &c.count2, nullptr, nullptr, derivative,
                                 progress, 0);
    return c;
}

// Rebuilds the operation from its separate stages on a copy and asks for identical bytes. The
// order matters: the mean goes before the kernel is applied, the gain is set by the smoothed
// doubles, and the maxima are counted on the scaled ones.
TEST(SmoothGauss, IsMeanRemovalSmoothingNormalisationAndCount) {
    // The direct path's doubles, bit for bit (the filtered path keeps only what the
    // results depend on exact: GaussFilteredTest).
    varnel::EngineSettings direct = varnel::startupSettings();
    direct.smoothing = varnel::SmoothingPath::Direct;
    CVarnel record(direct);
    for (Kind kind : {Kind::Wide, Kind::Narrow}) {
        for (std::uint16_t channels : {std::uint16_t{1}, std::uint16_t{2}}) {
            for (double level : {0.0, 0.5, 1.0}) {
                for (std::int16_t derivative : {std::int16_t{0}, std::int16_t{1}}) {
                    SCOPED_TRACE(::testing::Message() << (kind == Kind::Wide ? "wide" : "narrow") << " channels "
                                                      << channels << " level " << level << " derivative " << derivative);
                    const std::uint32_t n = 300;
                    std::vector<double> got = Signal(channels * n, channels);
                    // Copied before the call, because Smooth overwrites got and both ways must
                    // start from the same doubles.
                    std::vector<double> want = got;
                    const Counts counts = Smooth(record, kind, got, channels, level, derivative);

                    const WaveHeader h = HeaderFor(channels, n);
                    record.RemoveMean(want.data(), &h);
                    const GaussKernel g = kind == Kind::Wide ? GaussKernel::Wide(level, n) : GaussKernel::Narrow(level, n);
                    varnel::SmoothChannelsReference(want.data(), channels, n, g, derivative != 0, nullptr);
                    record.NormalizeDoubles(want.data(), &h);
                    Counts expected;
                    record.CountMax(want.data(), &h, &expected.count1, &expected.count2, nullptr, nullptr, 0);

                    // Comparing bytes also tells -0 from +0, which == on doubles does not.
                    ASSERT_EQ(std::memcmp(got.data(), want.data(), got.size() * sizeof(double)), 0);
                    EXPECT_EQ(counts.count1, expected.count1);
                    EXPECT_EQ(counts.count2, expected.count2);
                    // Keeps the two comparisons above from passing merely because nothing was
                    // counted.
                    EXPECT_GT(counts.count1, 0u);
                }
            }
        }
    }
}

TEST(SmoothGauss, HandComputedFourSamples) {
    // Narrow kernel, n = 4, level 1: d = 2, two weights, g_2 = 1e-10. From (1, 0, 0, 0)
    // the sums are (1, g1, 2 g2, g1), divided by S = 1 + 2 g1 + 2 g2.
    const GaussKernel kernel = GaussKernel::Narrow(1.0, 4);
    ASSERT_EQ(kernel.size(), 2u);
    const double step = varnel::GaussRadius(1e-10) / 2;
    const double g1 = varnel::GaussValue(step), g2 = varnel::GaussValue(2 * step);
    const double s = 1 + 2 * g1 + 2 * g2;
    EXPECT_EQ(kernel.sum(), s);

    std::vector<double> smooth = {1, 0, 0, 0};
    varnel::SmoothChannels(smooth.data(), 1, 4, kernel, false, nullptr);
    // In a period of four, two places left and two places right of sample 2 are both sample 0,
    // hence g2 twice. Sample 3 reaches sample 0 by wrapping one place forward and gets g1, like
    // sample 1.
    EXPECT_EQ(smooth, (std::vector<double>{1 / s, g1 / s, (0 + g2 * 2) / s, g1 / s}));

    std::vector<double> derivative = {1, 0, 0, 0};
    varnel::SmoothChannels(derivative.data(), 1, 4, kernel, true, nullptr);
    // The derivative is each output minus the next, wrapping at the end: the last value is the g1
    // of sample 3 minus the 1 of sample 0. The comparison is exact, so the difference is written
    // before the division by s; dividing first could round differently.
    EXPECT_EQ(derivative, (std::vector<double>{(1 - g1) / s, (g1 - g2 * 2) / s, (g2 * 2 - g1) / s, (g1 - 1) / s}));
}

TEST(SmoothGauss, SilenceConstantsAndImpulses) {
    CVarnel record;
    for (Kind kind : {Kind::Wide, Kind::Narrow}) {
        std::vector<double> zeros(2 * 128, 0.0);
        Smooth(record, kind, zeros, 2, 0.5, 0);
        EXPECT_EQ(zeros, std::vector<double>(2 * 128, 0.0));

        // 100 x 12345 is summed and divided without rounding, so removing the mean leaves exact
        // zeros. Normalisation then meets a peak of 0 and has to leave the zeros alone.
        std::vector<double> constant(100, 12345.0);
        Smooth(record, kind, constant, 1, 0.5, 0);
        EXPECT_EQ(constant, std::vector<double>(100, 0.0));

        // An impulse at sample 0 spreads to both sides alike, across the wrap.
        const std::uint32_t n = 64;
        std::vector<double> impulse(n, 0.0);
        // The mean is 1e9 / 64 = 15625000 exactly, so the other samples all become -15625000 and
        // the two sides can be compared without a tolerance.
        impulse[0] = 1e9;
        Smooth(record, kind, impulse, 1, 0.5, 0);
        // Sample 0 still has the largest magnitude after smoothing, so the gain takes it to full
        // scale.
        EXPECT_DOUBLE_EQ(impulse[0], 2147483647.0);
        // k stops before n / 2 = 32, which is its own mirror image.
        for (std::uint32_t k = 1; k < n / 2; ++k) EXPECT_EQ(impulse[k], impulse[n - k]) << k;
        EXPECT_GT(impulse[1], impulse[2]);
        EXPECT_GT(impulse[2], impulse[n / 2]);
    }
}

// Keeps begin and end as text in order of arrival but only counts the steps, so a test can compare
// the life of the bar without listing hundreds of entries.
class RecordingProgress final : public varnel::Progress {
public:
    void begin(int low, int high, int step) override {
        calls.push_back("begin " + std::to_string(low) + " " + std::to_string(high) + " " + std::to_string(step));
    }
    void stepIt() override { ++steps; }
    void end() override { calls.push_back("end"); }
    std::vector<std::string> calls;
    long steps = 0;
};

// Installs p for the length of a scope and puts the earlier services back in the destructor, also
// when an exception or a failed ASSERT leaves the test early. Declare it after the Progress it
// points to: destruction runs in reverse order, so that object outlives its installation.
struct ProgressInstalled {
    explicit ProgressInstalled(varnel::Progress* p) {
        varnel::Services s;
        s.progress = p;
        previous = varnel::installServices(s);
    }
    ~ProgressInstalled() { varnel::installServices(previous); }
    varnel::Services previous;
};

TEST(SmoothGauss, ProgressBarCoversEveryChannel) {
    RecordingProgress progress;
    ProgressInstalled installed(&progress);
    CVarnel record;
    std::vector<double> values = Signal(2 * 4116, 5);  // 4116 = 98 x 42: 98 steps a channel
    Smooth(record, Kind::Wide, values, 2, 0.5, 0, 1);
    // The range allots 100 steps to each channel, but here the steps fall on indices 0, 42, ...
    // 4074, which makes 98 a channel. The bar therefore ends at 196 of 200.
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"begin 0 200 1", "end"}));
    EXPECT_EQ(progress.steps, 196);

    progress.calls.clear();
    // With progress 0 no bar may be opened, even though a Progress is installed.
    Smooth(record, Kind::Narrow, values, 2, 0.5, 0, 0);
    EXPECT_TRUE(progress.calls.empty());
}

// The number of allocations let through selects the buffer that fails: with 0 it is the kernel's
// weights, with 1 the kernel is built and the next allocation fails. A change in the order of
// allocations changes which text appears.
TEST(SmoothGauss, AllocationFailuresThrowTheirTexts) {
    RecordingProgress progress;
    ProgressInstalled installed(&progress);
    CVarnel record;
    struct Case {
        long allocationsBefore;
        const char* text;
    };
    for (Kind kind : {Kind::Wide, Kind::Narrow}) {
        for (Case c : {Case{0, "Bad pdGauss memory Allocation"}, Case{1, "Bad pdTemp memory Allocation"}}) {
            SCOPED_TRACE(c.text);
            progress.calls.clear();
            std::vector<double> values = Signal(256, 1);
            varnel::HeapBlock::failAfter(c.allocationsBefore);
            try {
                Smooth(record, kind, values, 1, 0.5, 0, 1);
                ADD_FAILURE() << "the allocation was meant to fail";
            } catch (const varnel::Failure& failure) {
                EXPECT_STREQ(failure.what(), c.text);
            }
            // Ends the forced failure, which would otherwise reach into the next round or a later
            // test.
            varnel::HeapBlock::failAfter(-1);
            EXPECT_EQ(progress.calls.back(), "end") << "the progress bar must go away";
        }
    }
}

// The threads share one record but each has its own array, so working state kept in the record
// would show up as differing doubles. Kinds alternate with t and levels run from 0 to 0.7, so
// different kernels are in use at the same time.
TEST(SmoothGauss, ConcurrentCallsOnDifferentArraysAgreeWithSequentialOnes) {
    CVarnel record;
    constexpr int kThreads = 8;
    std::vector<std::vector<double>> parallel(kThreads), sequential(kThreads);
    // Both outer vectors have their final size from the start, so the elements the threads refer
    // to never move.
    for (int t = 0; t < kThreads; ++t) parallel[t] = sequential[t] = Signal(2000, 100 + t);
    for (int t = 0; t < kThreads; ++t)
        Smooth(record, t % 2 ? Kind::Wide : Kind::Narrow, sequential[t], 1, 0.1 * t, 0);

    std::vector<std::thread> threads;
    // t is captured by value because the loop goes on changing it while threads run. The rest is
    // captured by reference, which holds because the threads are joined before these locals go
    // away.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] { Smooth(record, t % 2 ? Kind::Wide : Kind::Narrow, parallel[t], 1, 0.1 * t, 0); });
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(parallel[t], sequential[t]) << t;
}

}  // namespace
