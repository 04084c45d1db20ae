// NormalizeDoubles and RemoveMean on double buffers of one and two channels.
#include <gtest/gtest.h>

#include <vector>

#include "dsp/PcmRecord.h"

using namespace varnel;

namespace {

std::vector<double> Apply(void (CVarnel::*op)(double*, const WaveHeader*), std::uint16_t channels,
                          const std::vector<double>& values) {
    // The header describes the PCM form: 16-bit, values.size() / channels per channel.
    pcmfx::DoubleBuffer buffer(pcmfx::Header(channels, 16, static_cast<std::uint32_t>(values.size() * 2)),
                               values.size() + 1);
    for (std::size_t i = 0; i < values.size(); ++i) buffer.values()[i] = values[i];
    CVarnel record;
    (record.*op)(buffer.values(), buffer.header());
    EXPECT_EQ(buffer.values()[values.size()], -12345.0) << "nothing beyond n x channels values";
    return {buffer.values(), buffer.values() + values.size()};
}

TEST(NormalizeDoubles, BringsThePeakMagnitudeToFullScale) {
    struct Case {
        std::uint16_t channels;
        std::vector<double> in, out;
    };
    const double g = 2147483647.0 / 4.0;
    const Case cases[] = {
        {1, {1, -2, 4}, {g, -2 * g, 2147483647.0}},
        {1, {1, -4, 2}, {g, -2147483647.0, 2 * g}},
        // One gain for both channels: the quiet channel stays quiet.
        {2, {0.5, -1, 4, 2}, {0.5 * g, -g, 2147483647.0, 2 * g}},
        {1, {7, 7, 7}, {7, 7, 7}},  // constant: unchanged
        {1, {}, {}},                // empty
    };
    for (const Case& c : cases) EXPECT_EQ(Apply(&CVarnel::NormalizeDoubles, c.channels, c.in), c.out);
}

TEST(RemoveMean, SubtractsOneCommonMean) {
    struct Case {
        std::uint16_t channels;
        std::vector<double> in, out;
    };
    const Case cases[] = {
        {1, {1, 2, 3, 6}, {-2, -1, 0, 3}},
        {2, {0, 0, 10, 10}, {-5, -5, 5, 5}},  // the mean of both channels together
        {1, {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Apply(&CVarnel::RemoveMean, c.channels, c.in), c.out);
}

}  // namespace
