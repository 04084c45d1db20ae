/*
 * Checks Spectrum on small signals whose outcome can be worked out: the peak of a tone, the whole
 * curve against a slow transform written out here, and a single sample per channel. ToneAndNoise
 * makes repeatable input. The results are read from pvdData, where each bin fills two neighbouring
 * samples and the values are centred on their mean and scaled to 2147483647.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "dsp/PcmRecord.h"
#include "dsp/SignalOps.h"

using namespace varnel;

namespace {

// bin counts cycles per 1024 samples whatever n is, so 37.5 falls between two bins. noise is the
// full width of the disturbance: 4000 means up to 2000 either way, which keeps the sum near 22000
// and inside 16 bits.
std::vector<std::int16_t> ToneAndNoise(std::size_t n, double bin, double noise) {
    std::vector<std::int16_t> s(n);
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < n; ++i) {
        // The state wraps modulo 2^32 by unsigned arithmetic. Its upper 24 bits divided by 2^24
        // give a value from 0 up to but not including 1.
        state = state * 1664525u + 1013904223u;
        const double r = (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * noise;
        s[i] = static_cast<std::int16_t>(
            std::lround(20000 * std::sin(2 * std::numbers::pi * bin * static_cast<double>(i) / 1024.0) + r));
    }
    return s;
}

}  // namespace

TEST(Spectrum, ToneShowsItsBinTwoSamplesWide) {
    signalfx::Services services;
    CVarnel record;
    pcmfx::Load16(record, ToneAndNoise(1024, 100, 50));
    std::uint32_t c1 = 0, c2 = 0;
    record.Spectrum(0.5, &c1, &c2);
    const WaveHeader& h = signalfx::ResultHeader(record);
    EXPECT_EQ(h.dataSize, 2048u);
    const double* v = signalfx::ResultValues(record);
    std::size_t peak = 0;
    for (std::size_t i = 0; i < 1024; ++i) {
        if (i % 2 == 1) {
            ASSERT_EQ(v[i], v[i - 1]) << i;
        }
        // The strict comparison keeps the first of two equal samples, so bin 100 is found at 200
        // and not at 201.
        if (v[i] > v[peak]) peak = i;
    }
    EXPECT_EQ(peak, 200u);
    EXPECT_DOUBLE_EQ(v[peak], 2147483647.0);
}

// 1000 samples are transformed zero-padded to 1024; the result keeps 1000 samples and
// shows bins 0 ... 499, centred and brought to full scale. Checked against a plain
// DFT of the samples.
TEST(Spectrum, MatchesAPlainTransformOfTheZeroPaddedSignal) {
    signalfx::Services services;
    const auto samples = ToneAndNoise(1000, 37.5, 4000);
    CVarnel record;
    pcmfx::Load16(record, samples);
    std::uint32_t c1 = 0, c2 = 0;
    record.Spectrum(0.5, &c1, &c2);
    ASSERT_EQ(record.pvdData.size(), 44u + 1000 * 8);

    std::vector<double> expected(1000);
    for (std::size_t k = 0; k < 500; ++k) {
        std::complex<double> sum = 0;
        // The 24 padding zeros add nothing and are left out of the sum. Reducing m * k modulo 1024
        // keeps the angle within one turn, where it is most precise.
        for (std::size_t m = 0; m < 1000; ++m)
            sum += 65536.0 * samples[m] * std::polar(1.0, -2 * std::numbers::pi * double(m * k % 1024) / 1024);
        expected[2 * k] = expected[2 * k + 1] = std::log10(std::abs(sum) + 1e-10);
    }
    double mean = 0;
    for (double e : expected) mean += e / 1000;
    double peak = 0;
    // Centres each value and finds the largest magnitude in the same pass, so the mean must
    // already be complete.
    for (double& e : expected) peak = std::fmax(peak, std::fabs(e -= mean));
    const double* v = signalfx::ResultValues(record);
    for (std::size_t i = 0; i < 1000; ++i)
        ASSERT_NEAR(v[i], expected[i] * 2147483647.0 / peak, 1e-6 * 2147483647.0) << i;
}

// A single sample per channel: one bin, shown in that sample; nothing is read beyond
// the channel.
TEST(Spectrum, OneSamplePerChannel) {
    signalfx::Services services;
    std::uint32_t c1 = 0, c2 = 0;
    CVarnel mono;
    pcmfx::Load16(mono, {1234});
    mono.Spectrum(0.5, &c1, &c2);
    ASSERT_EQ(mono.pvdData.size(), 44u + 8);
    // The expected value is 0 and not NaN: scaling has to cope with a peak of zero.
    EXPECT_EQ(signalfx::ResultValues(mono)[0], 0.0);  // its own mean

    CVarnel stereo;
    pcmfx::Load16(stereo, {1000, -30000}, 2);
    stereo.Spectrum(0.5, &c1, &c2);
    ASSERT_EQ(stereo.pvdData.size(), 44u + 16);
    const double* v = signalfx::ResultValues(stereo);
    // The mean is taken over both channels together. Two values lie equally far from their mean,
    // so they land on the two ends of full scale.
    EXPECT_NEAR(v[0], -2147483647.0, 1e-3);  // log10 of the smaller magnitude, below the mean
    EXPECT_NEAR(v[1], 2147483647.0, 1e-3);
}
