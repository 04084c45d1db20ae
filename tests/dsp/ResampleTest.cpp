/*
 * Checks resampling on two levels. Resample turns a doubles per channel into m and is compared
 * with a plain periodic cubic interpolation. Resample2n takes a loaded PCM record to a
 * power-of-two length and leaves header and doubles in pvdData, which the tests inspect directly
 * or hand to a fresh record to get PCM back. An empty signal must end in a message and no result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/SignalCheck.h"
#include "dsp/PcmRecord.h"
#include "dsp/SignalOps.h"

using namespace varnel;

namespace {

// Catmull-Rom in its polynomial form, written apart from the operation's own.
double CatmullRom(double pm, double p0, double p1, double p2, double t) {
    // At t = 0 this gives p0 and at t = 1 it gives p1; pm and p2 only shape the slopes.
    return 0.5 * (2 * p0 + (p1 - pm) * t + (2 * pm - 5 * p0 + 4 * p1 - p2) * t * t +
                  (3 * p0 - pm - 3 * p1 + p2) * t * t * t);
}

// Output j reads x at position j * a / m, with x taken as a ring. For 3 to 4 the positions are 0,
// 0.75, 1.5 and 2.25; the last one lies between x[2] and x[0], with x[1] as both outer points.
std::vector<double> PlainResample(const std::vector<double>& x, std::size_t m) {
    const std::size_t a = x.size();
    std::vector<double> y(m);
    for (std::size_t j = 0; j < m; ++j) {
        const double b = double(j) * double(a) / double(m);
        const std::size_t i = std::size_t(b);
        const double t = b - double(i);
        // A position within 0.0001 of a sample takes that sample without interpolating. Below,
        // adding a before subtracting 1 keeps the unsigned index from wrapping at i = 0.
        if (t < 0.0001) y[j] = x[i % a];
        else if (t > 0.9999) y[j] = x[(i + 1) % a];
        else y[j] = CatmullRom(x[(i + a - 1) % a], x[i], x[(i + 1) % a], x[(i + 2) % a], t);
    }
    return y;
}

}  // namespace

TEST(Resample, MatchesThePlainFormulaPerChannel) {
    CVarnel record;
    struct Case {
        std::uint32_t a, m;
    };
    for (const Case c : {Case{1000, 1024}, Case{3, 4}, Case{5, 2}, Case{1025, 2048}, Case{1, 4}}) {
        // Channel-major: c.a left values, then c.a right ones. The output has the same order but
        // no header, so its right channel starts at c.m.
        pcmfx::DoubleBuffer source(pcmfx::Header(2, 16, 4 * c.a), 2 * c.a);
        std::vector<double> left(c.a), right(c.a);
        for (std::uint32_t k = 0; k < c.a; ++k) {
            left[k] = source.values()[k] = 1e9 * std::sin(0.37 * k) + 1e6 * k;
            right[k] = source.values()[c.a + k] = -5e8 * std::cos(0.11 * k * k);
        }
        std::vector<double> out(2 * c.m);
        record.Resample(source.data(), out.data(), c.a, c.m);
        const auto l = PlainResample(left, c.m), r = PlainResample(right, c.m);
        for (std::uint32_t j = 0; j < c.m; ++j) {
            // The tolerance is 2000, about 0.03 of a 16-bit step of 65536.
            ASSERT_NEAR(out[j], l[j], 1e-6 * 2e9) << c.a << "->" << c.m << " j " << j;
            ASSERT_NEAR(out[c.m + j], r[j], 1e-6 * 2e9) << c.a << "->" << c.m << " j " << j;
        }
    }
}

TEST(Resample2n, PowerOfTwoLengthComesBackUnchanged) {
    signalfx::Services services;
    std::vector<std::int16_t> words(2 * 1024);
    // Non-negative words only: DoubleFromPcm's dither would bring a negative one back one unit
    // nearer zero.
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = static_cast<std::int16_t>((i * 37) % 30000);
    std::vector<std::uint8_t> bytes(1024);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 13);

    CVarnel stereo16;
    pcmfx::Load16(stereo16, words, 2);
    stereo16.Resample2n();
    EXPECT_EQ(pcmfx::Words(*signalfx::Adopted(stereo16)), words);

    CVarnel mono8;
    pcmfx::Load8(mono8, bytes);
    mono8.Resample2n();
    EXPECT_EQ(pcmfx::Bytes(*signalfx::Adopted(mono8)), bytes);
}

TEST(Resample2n, LengthsHeadersAndScale) {
    signalfx::Services services;
    struct Case {
        std::uint32_t n, N;
        std::uint16_t channels, bits;
    };
    for (const Case c : {Case{1000, 1024, 1, 16}, Case{1025, 2048, 2, 16}, Case{3, 4, 1, 8}, Case{1, 1, 2, 8}}) {
        CVarnel record;
        std::vector<std::uint8_t> payload(std::size_t{c.n} * c.channels * c.bits / 8, 0);
        for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>(i * 7 + 3);
        pcmfx::Load(record, c.channels, c.bits, payload.data(), payload.size());
        record.Resample2n();
        ASSERT_TRUE(record.pvdData) << c.n;
        const WaveHeader& h = signalfx::ResultHeader(record);
        // The header states the PCM size although the block holds doubles: 1025 stereo 16-bit
        // frames become 2048, so 8192 bytes are stated and 44 + 32768 are held.
        EXPECT_EQ(h.dataSize, std::uint32_t{c.channels} * c.bits / 8 * c.N) << c.n;
        EXPECT_EQ(h.riffSize, h.dataSize + 36);
        EXPECT_EQ(h.channels, c.channels);
        EXPECT_EQ(h.bitsPerSample, c.bits);
        EXPECT_EQ(h.sampleRate, 11025u);
        EXPECT_EQ(record.pvdData.size(), 44u + 8u * c.channels * c.N);
        EXPECT_EQ(record.pValues, signalfx::ResultValues(record));
        // No normalisation: sample 0 keeps its double scale.
        const double first = c.bits == 8 ? (payload[0] - 128) * 16777216.0 : 65536.0 * (payload[0] | payload[1] << 8);
        EXPECT_NEAR(signalfx::ResultValues(record)[0], first, 1.0);
        EXPECT_EQ(pcmfx::Bytes(record), payload);  // the source is untouched
    }
}

// The refusal is one shown message, not an exception, so the call returns normally.
TEST(Resample2n, EmptySignalIsRefused) {
    signalfx::Services services;
    CVarnel record;
    pcmfx::Load16(record, {});
    record.Resample2n();
    EXPECT_FALSE(record.pvdData);
    ASSERT_EQ(services.messages.shown().size(), 1u);
    EXPECT_EQ(services.messages.shown()[0], kNoSamples);
}
