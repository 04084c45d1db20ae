/*
 * Runs the two smoothing operations on records filled with a synthetic wave and compares the
 * doubles they leave in pvdData with values worked out separately. Converted supplies the input as
 * the operations see it, Result copies the output, and Normalize brings a reference to the same
 * full scale. SmoothLevel is held against SmoothGauss exactly, SmoothFFT against a direct
 * convolution within a tolerance. The remaining tests cover result sizes, the refusal of an empty
 * signal and levels above one. Each test sets up its Services object before its first record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "dsp/PcmRecord.h"
#include "dsp/SignalOps.h"

using namespace varnel;

namespace {

// A slow sine, a fast sine and a sawtooth of period 17, so smoothing has both something to keep
// and something to remove. The sum stays between -16000 and 9000 + 7000 + 16 x 300 = 20800, so the
// cast to 16 bits cannot overflow.
std::vector<std::int16_t> Wiggle(std::size_t n) {
    std::vector<std::int16_t> s(n);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<std::int16_t>(9000 * std::sin(0.05 * double(i)) + 7000 * std::sin(0.9 * double(i)) +
                                         double(i % 17) * 300);
    return s;
}

// The record's doubles as the operations convert them (the fixed seed repeats the
// dither).
std::vector<double> Converted(CVarnel& record) {
    // n counts the samples of one channel, so the buffer needs n times the channel count.
    const std::uint32_t n = SamplesPerChannel(record.wavHeader);
    pcmfx::DoubleBuffer buffer(record.wavHeader, std::size_t{n} * record.wavHeader.channels);
    record.DoubleFromPcm(buffer.data(), record.pBuffer.data(), 0, record.wavHeader.dataSize, 1,
                         record.wavHeader.bitsPerSample, record.wavHeader.channels, 0);
    return {buffer.values(), buffer.values() + std::size_t{n} * record.wavHeader.channels};
}

std::vector<double> Result(const CVarnel& record) {
    const double* v = signalfx::ResultValues(record);
    // The values follow a 44-byte header as 8-byte doubles: a result of 8236 bytes holds (8236 -
    // 44) / 8 = 1024 of them.
    return {v, v + (record.pvdData.size() - 44) / 8};
}

// Scales the values so that the largest magnitude becomes 2147483647, keeping the signs. At least
// one value must be nonzero, since the peak is the divisor.
void Normalize(std::vector<double>& v) {
    double peak = 0;
    for (double x : v) peak = std::fmax(peak, std::fabs(x));
    for (double& x : v) x *= 2147483647.0 / peak;
}

void SmoothFft(CVarnel& record, double level, int derivative) {
    std::uint32_t c1 = 0, c2 = 0;
    record.SmoothFFT(level, &c1, &c2, derivative);
}

}  // namespace

TEST(SmoothCommands, LengthsOfTheResults) {
    signalfx::Services services;
    struct Case {
        std::uint32_t n, fftLength;
        std::uint16_t channels;
    };
    // SmoothFFT's result has the next power of two as its length: 1000 grows to 1024 and 3 to 4,
    // while 1024 and 1 stay as they are.
    for (const Case c : {Case{1000, 1024, 1}, Case{1024, 1024, 2}, Case{3, 4, 1}, Case{1, 1, 2}}) {
        CVarnel record;
        pcmfx::Load16(record, Wiggle(std::size_t{c.n} * c.channels), c.channels);
        std::uint32_t c1 = 0, c2 = 0;
        record.SmoothLevel(0.5, &c1, &c2, 0);
        // The header still counts two bytes per sample although the buffer stores doubles. For
        // 1000 mono samples dataSize is 2000 and the buffer has 8044 bytes.
        EXPECT_EQ(signalfx::ResultHeader(record).dataSize, 2u * c.channels * c.n);
        EXPECT_EQ(record.pvdData.size(), 44u + 8u * c.channels * c.n);
        SmoothFft(record, 0.5, 0);
        EXPECT_EQ(signalfx::ResultHeader(record).dataSize, 2u * c.channels * c.fftLength) << c.n;
        EXPECT_EQ(signalfx::ResultHeader(record).riffSize, 2u * c.channels * c.fftLength + 36);
        EXPECT_EQ(record.pvdData.size(), 44u + 8u * c.channels * c.fftLength);
        EXPECT_EQ(record.pValues, signalfx::ResultValues(record));
        EXPECT_EQ(pcmfx::Words(record), Wiggle(std::size_t{c.n} * c.channels));  // source untouched
    }
}

TEST(SmoothCommands, SmoothLevelIsSmoothGaussOfTheConvertedSignal) {
    signalfx::Services services;
    CVarnel record;
    pcmfx::Load16(record, Wiggle(2 * 700), 2);
    std::vector<double> values = Converted(record);
    std::uint32_t e1 = 0, e2 = 0;
    // SmoothGauss works in place, so afterwards values holds the expected result and no longer the
    // input.
    record.SmoothGauss(values.data(), &record.wavHeader, 0.3, 700, &e1, &e2, nullptr, nullptr, 1, 0, 1);
    std::uint32_t c1 = 0, c2 = 0;
    record.SmoothLevel(0.3, &c1, &c2, 1);
    // Exact equality is possible because both paths start from the same converted doubles, dither
    // included.
    EXPECT_EQ(Result(record), values);
    EXPECT_EQ(c1, e1);
    EXPECT_EQ(c2, e2);
    EXPECT_GT(c1, 0u);
}

// SmoothByFFT against a direct circular convolution with its kernel: level rule
// d = (N div 2)^level, weight 1e-10 at d, cut at trunc(d).
TEST(SmoothCommands, SmoothFftIsTheCircularGaussianConvolution) {
    signalfx::Services services;
    constexpr std::size_t N = 256;
    CVarnel record;
    pcmfx::Load16(record, Wiggle(N));
    std::vector<double> x = Converted(record);
    // The mean comes off before the convolution. A constant offset would survive the smoothing and
    // change the peak that Normalize divides by.
    double mean = 0;
    for (double v : x) mean += v / N;
    for (double& v : x) v -= mean;

    for (double level : {0.0, 0.5, 1.0}) {
        // With N / 2 = 128, level 0 gives d = 1, level 0.5 gives about 11.3 (count 11) and level 1
        // gives 128.
        const double d = std::pow(double(N / 2), level);
        const std::size_t count = std::size_t(d);
        // Solves exp(-(d * step)^2 / 2) = 1e-10 for step, which puts that weight exactly at
        // distance d.
        const double step = std::sqrt(-2 * std::log(1e-10)) / d;
        std::vector<double> g(count + 1, 1.0);
        for (std::size_t k = 1; k <= count; ++k) g[k] = std::exp(-(double(k) * step) * (double(k) * step) / 2);
        std::vector<double> expected(N, 0.0), derivative(N);
        for (std::size_t i = 0; i < N; ++i) {
            expected[i] = x[i];
            // Adding N before subtracting k keeps the unsigned index from wrapping below zero. At
            // k = 128 both terms reach the same sample, which is then counted twice.
            for (std::size_t k = 1; k <= count; ++k) expected[i] += g[k] * (x[(i + k) % N] + x[(i + N - k) % N]);
        }
        // The derivative is each value minus its successor, so a falling curve gives positive
        // numbers.
        for (std::size_t i = 0; i < N; ++i) derivative[i] = expected[i] - expected[(i + 1) % N];
        Normalize(expected);
        Normalize(derivative);

        SmoothFft(record, level, 0);
        std::vector<double> smoothed = Result(record);
        for (std::size_t i = 0; i < N; ++i)
            ASSERT_NEAR(smoothed[i], expected[i], 1e-6 * 2147483647.0) << level << " " << i;
        // With the derivative the last value wraps to the channel's start.
        SmoothFft(record, level, 1);
        smoothed = Result(record);
        for (std::size_t i = 0; i < N; ++i)
            ASSERT_NEAR(smoothed[i], derivative[i], 1e-6 * 2147483647.0) << level << " " << i;
    }
}

TEST(SmoothCommands, EmptySignalIsRefused) {
    signalfx::Services services;
    CVarnel record;
    pcmfx::Load8(record, {});
    std::uint32_t c1 = 0, c2 = 0;
    record.SmoothLevel(0.5, &c1, &c2, 0);
    EXPECT_FALSE(record.pvdData);
    SmoothFft(record, 0.5, 1);
    EXPECT_FALSE(record.pvdData);
    // One message from each of the two calls; the list is not cleared in between.
    EXPECT_EQ(services.messages.shown().size(), 2u);
}

// Levels beyond the dialog's range still keep the kernel inside its N entries.
TEST(SmoothCommands, SmoothByFftBeyondLevelOne) {
    signalfx::Services services;
    CVarnel record;
    pcmfx::Load16(record, Wiggle(64));
    // With N = 64 the level rule gives d = 32^1.5, about 181, and 32^3 = 32768, both far longer
    // than the signal.
    for (double level : {1.5, 3.0}) {
        SmoothFft(record, level, 0);
        ASSERT_TRUE(record.pvdData);
        for (double v : Result(record)) ASSERT_TRUE(std::isfinite(v));
    }
}
