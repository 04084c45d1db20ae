// The rulers' scales and the cursor readout: ticks stand where the drawing puts the
// position or value they name, labels are 1, 2 or 5 times a power of ten, and the
// readout names the sample, channel and level under the pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DrawFixtures.h"
#include "render/DrawReadout.h"
#include "render/DrawRulers.h"
#include "render/DrawZoom.h"
#include "render/ResultAxes.h"

using namespace drawtest;

namespace {

std::vector<varnel::Tick> Majors(const std::vector<varnel::Tick>& ticks) {
    std::vector<varnel::Tick> majors;
    for (const varnel::Tick& t : ticks)
        if (t.major) majors.push_back(t);
    return majors;
}

}  // namespace

TEST(DrawRulers, NiceStepIsTheSmallestOneTwoOrFiveTimesAPowerOfTen) {
    const std::pair<double, double> cases[] = {{0.3, 0.5}, {1, 1}, {1.1, 2}, {2.5, 5}, {7, 10}, {0.012, 0.02}, {9922.5, 10000}};
    for (const auto& [least, step] : cases) EXPECT_DOUBLE_EQ(varnel::NiceStep(least), step) << least;
}

// Each labelled tick of the time ruler stands on the first column that shows its
// position (seconds x rate, or the sample index itself).
TEST(DrawRulers, TimeTicksStandWhereTheDrawingShowsTheirPosition) {
    struct Case {
        varnel::Span span;
        int width;
        bool seconds;
        const char* firstLabel;
        const char* secondLabel;
    };
    const Case cases[] = {
        {{0, 110'250}, 1000, true, "0", "1"},           // 10 s: a label a second
        {{0, 110'250}, 1000, false, "0", "10000"},      // the same in samples
        {{27'562, 38'587}, 800, true, "2.6", "2.8"},    // 1 s from 2.5 s, zoomed in
        {{1'000'003, 1'000'083}, 640, false, "1000020", "1000040"},  // deep zoom: whole samples
    };
    for (const Case& c : cases) {
        varnel::PositionScale scale;  // seconds at 11025 Hz, or the positions themselves
        scale.seconds = c.seconds;
        scale.whole = !c.seconds;
        scale.perPosition = c.seconds ? 1.0 / 11025 : 1.0;
        const std::vector<varnel::Tick> majors = Majors(varnel::PositionTicks(c.span, c.width, scale, 90));
        ASSERT_GE(majors.size(), 2u) << c.firstLabel;
        EXPECT_EQ(majors[0].label, c.firstLabel);
        EXPECT_EQ(majors[1].label, c.secondLabel);
        EXPECT_GE(majors[1].pixel - majors[0].pixel, 90) << c.firstLabel;
        for (const varnel::Tick& t : majors) {
            const double value = std::stod(t.label);
            const auto position = static_cast<std::uint64_t>(std::llround(c.seconds ? value * 11025 : value));
            ASSERT_GE(t.pixel, 0);
            ASSERT_LT(t.pixel, c.width);
            EXPECT_LE(varnel::PositionAt(c.span, c.width, static_cast<int>(t.pixel)), position) << t.label;
            if (t.pixel > 0) {
                EXPECT_LT(varnel::PositionAt(c.span, c.width, static_cast<int>(t.pixel) - 1), position) << t.label;
            }
        }
    }
}

// The amplitude ruler's zero stands on each band's middle row, as the drawing's zero
// line; tree rulers count levels down the band, or the smoothing value.
TEST(DrawRulers, AmplitudeTicksFollowTheBandsOfTheDrawing) {
    auto rowOf = [](const std::vector<varnel::Tick>& ticks, const std::string& label) {
        std::vector<std::int64_t> rows;
        for (const varnel::Tick& t : ticks)
            if (t.major && t.label == label) rows.push_back(t.pixel);
        return rows;
    };
    CVarnel mono, stereo, bytes;
    FillPcm16(mono, 1, std::vector<std::int16_t>(1000));
    FillPcm16(stereo, 2, std::vector<std::int16_t>(2000));
    FillPcm8(bytes, 1, std::vector<std::uint8_t>(1000, 128));
    EXPECT_EQ(rowOf(varnel::AmplitudeTicks(mono, 400, 30), "0"), (std::vector<std::int64_t>{200}));
    EXPECT_EQ(rowOf(varnel::AmplitudeTicks(mono, 400, 30), "20000"), (std::vector<std::int64_t>{200 - 400 * 20000 / 65536}));
    EXPECT_EQ(rowOf(varnel::AmplitudeTicks(stereo, 400, 30), "0"), (std::vector<std::int64_t>{100, 300}));
    EXPECT_EQ(rowOf(varnel::AmplitudeTicks(bytes, 400, 30), "-100"), (std::vector<std::int64_t>{200 + 400 * 100 / 256}));

    std::vector<std::vector<Rec>> levels(40, std::vector<Rec>{Rec{1, 2}});
    CVarnel tree;
    FillLevels(tree, varnel::TREE_MAXIMA, 160, levels);
    EXPECT_EQ(rowOf(varnel::AmplitudeTicks(tree, 400, 30), "0"), (std::vector<std::int64_t>{0}));
    EXPECT_EQ(rowOf(varnel::AmplitudeTicks(tree, 400, 30), "10"), (std::vector<std::int64_t>{100}));
    CVarnel full;
    FillFullTree(full, 200, {{1.0, 0.0, 20, 60}});
    EXPECT_EQ(rowOf(varnel::AmplitudeTicks(full, 400, 30), "0.5"), (std::vector<std::int64_t>{200}));

    CVarnel empty;
    EXPECT_TRUE(varnel::AmplitudeTicks(empty, 400, 30).empty());
}

TEST(DrawRulers, ReadoutNamesWhatLiesUnderThePointer) {
    std::vector<std::int16_t> samples(2 * 2000);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i % 2 ? -int(i) : int(i));
    CVarnel stereo;
    FillPcm16(stereo, 2, samples);
    std::vector<std::vector<Rec>> levels(40, std::vector<Rec>{Rec{1, 2}});
    CVarnel tree;
    FillLevels(tree, varnel::TREE_MAXIMA, 160, levels);
    CVarnel full;
    FillFullTree(full, 200, {{1.0, 0.0, 20, 60}});
    struct Case {
        const CVarnel* record;
        varnel::Span span;
        int x, y;
        const char* text;
    };
    const Case cases[] = {
        {&stereo, {0, 2000}, 100, 10, "0.01814 s  sample 200  value 400  channel 1"},
        {&stereo, {0, 2000}, 100, 390, "0.01814 s  sample 200  value -401  channel 2"},
        {&stereo, {1000, 1100}, 400, 10, "0.09433 s  sample 1040  value 2080  channel 1"},
        {&tree, {0, 160}, 320, 150, "position 51  level 15"},
        {&full, {0, 200}, 0, 300, "position 0  smoothing 0.750"},
        {&stereo, {0, 2000}, -1, 10, ""},
        {&stereo, {0, 2000}, 100, 400, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(varnel::ReadoutAt(*c.record, c.span, 1000, 400, c.x, c.y), c.text) << c.x << "," << c.y;
}
