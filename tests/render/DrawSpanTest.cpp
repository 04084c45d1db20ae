// The drawing of a span of a record's axis: over the whole axis it is Draw's picture,
// a part of the axis is drawn as the same record cut to that part would be, short
// records are stretched, the deepest zoom marks the samples, and the envelope shows
// each column's smallest and largest sample.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <set>

#include "DrawFixtures.h"
#include "render/DrawSpan.h"
#include "render/DrawSummary.h"

using namespace drawtest;
using Pixels = std::vector<std::pair<int, int>>;

namespace {

Pixels RenderSpan(CVarnel& record, int width, int height, varnel::Span span, bool envelope = false,
                  const varnel::SampleSummary* summary = nullptr) {
    varnel::RasterSurface surface(width, height);
    varnel::DrawSpan(record, surface, 0, 0, width, height, span, envelope, summary);
    return BlackPixels(surface, width, height);
}

// Quiet noise whose loudness swells and fades, so that neighbouring columns span
// different rows, with spikes of random height about every 20000 samples that only
// one block of the summary holds.
std::vector<double> Swelling(std::size_t n, unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> samples(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double loudness = 0.2 + 0.2 * std::sin(static_cast<double>(i) * 6.283185307179586 / 9973.0);
        samples[i] = loudness * value(engine);
        if (engine() % 20'000 == 0) samples[i] = value(engine);
    }
    return samples;
}

std::vector<std::int16_t> Noise16(std::size_t n, unsigned seed) {
    std::vector<std::int16_t> samples;
    for (const double v : Swelling(n, seed)) samples.push_back(static_cast<std::int16_t>(v * 32767));
    return samples;
}

std::vector<std::uint8_t> Noise8(std::size_t n, unsigned seed) {
    std::vector<std::uint8_t> samples;
    for (const double v : Swelling(n, seed)) samples.push_back(static_cast<std::uint8_t>(128 + v * 127));
    return samples;
}

std::vector<std::int32_t> PointRows(const CVarnel& record) {
    std::vector<std::int32_t> rows;
    for (const DrawPoint& p : record.drawPoints) rows.push_back(p.y);
    return rows;
}

}  // namespace

TEST(DrawSpan, WholeAxisWithoutEnvelopeIsDrawsPicture) {
    struct Case {
        const char* name;
        std::uint16_t channels, bits;
        std::size_t frames;
        int width, height;
    };
    const Case cases[] = {
        {"8-bit mono, N = W", 1, 8, 200, 200, 90},      {"8-bit mono, long", 1, 8, 5003, 640, 480},
        {"16-bit stereo, N = W + 1", 2, 16, 301, 300, 200}, {"16-bit stereo, long", 2, 16, 100'000, 640, 479},
        {"16-bit mono, N = 7 W + 3", 1, 16, 7 * 97 + 3, 97, 33},
    };
    for (const Case& c : cases) {
        CVarnel record;
        if (c.bits == 8) FillPcm8(record, c.channels, Noise8(c.frames * c.channels, 3));
        else FillPcm16(record, c.channels, Noise16(c.frames * c.channels, 4));
        const Pixels expected = Render(record, c.width, c.height);
        const std::vector<std::int32_t> points = PointRows(record);
        EXPECT_EQ(RenderSpan(record, c.width, c.height, {0, c.frames}), expected) << c.name;
        EXPECT_EQ(PointRows(record), points) << c.name;
        // The workbench's summary of the samples leaves the plain drawing as it is.
        const std::optional<varnel::SampleSummary> summary = varnel::SampleSummary::Build(varnel::PcmSamplesOf(record));
        ASSERT_TRUE(summary) << c.name;
        EXPECT_EQ(RenderSpan(record, c.width, c.height, {0, c.frames}, false, &*summary), expected) << c.name;
        EXPECT_EQ(PointRows(record), points) << c.name;
    }

    std::vector<std::vector<Rec>> levels;
    for (std::uint32_t l = 0; l < 40; ++l) levels.push_back({Rec{l, 2 * l}, Rec{100 + l, 150 - l}, Rec{159, 3}});
    for (std::uint16_t kind : {varnel::TREE_MAXIMA, varnel::TREE_SKELETON}) {
        CVarnel tree;
        FillLevels(tree, kind, 160, levels);
        for (int width : {160, 97, 40}) EXPECT_EQ(RenderSpan(tree, width, 80, {0, 160}), Render(tree, width, 80));
    }
    CVarnel full;
    FillFullTree(full, 200, {{1.0, 0.0, 20, 60}, {0.8, 0.2, 150, 120}, {0.5, 0.1, 10, 190}, {0.3, 0.9, 199, 101}});
    for (int width : {200, 100, 33}) EXPECT_EQ(RenderSpan(full, width, 60, {0, 200}), Render(full, width, 60));
}

// A part [from, to) of a signal at least as long as the view is wide is drawn as the
// record holding only those samples is drawn whole.
TEST(DrawSpan, PartOfASignalIsTheCutOutSignalDrawn) {
    const std::vector<std::int16_t> frames = Noise16(2 * 3000, 9);
    CVarnel record;
    FillPcm16(record, 2, frames);
    for (const varnel::Span span : {varnel::Span{0, 640}, {1000, 2999}, {17, 3000}, {2999 - 700, 2999}}) {
        CVarnel cut;
        FillPcm16(cut, 2, std::vector<std::int16_t>(frames.begin() + 2 * span.from, frames.begin() + 2 * span.to));
        EXPECT_EQ(RenderSpan(record, 640, 200, span), Render(cut, 640, 200)) << span.from << ".." << span.to;
    }
}

TEST(DrawSpan, PartOfATreeIsTheShiftedTreeDrawn) {
    // Level l holds records at positions l, 60 + l and 130 + 2 l (mid = pos for the test).
    std::vector<std::vector<Rec>> levels;
    for (std::uint32_t l = 0; l < 30; ++l) levels.push_back({Rec{l, l}, Rec{60 + l, 60 + l}, Rec{130 + 2 * l, 130 + 2 * l}});
    CVarnel tree;
    FillLevels(tree, varnel::TREE_MAXIMA, 200, levels);
    const varnel::Span span{50, 150};
    std::vector<std::vector<Rec>> shifted(levels.size());
    for (std::size_t l = 0; l < levels.size(); ++l)
        for (const Rec& r : levels[l])
            if (r.mid >= span.from && r.mid < span.to) shifted[l].push_back({r.pos - 50, r.mid - 50});
    CVarnel cut;
    FillLevels(cut, varnel::TREE_MAXIMA, 100, shifted);
    EXPECT_EQ(RenderSpan(tree, 100, 60, span), Render(cut, 100, 60));
    EXPECT_EQ(RenderSpan(tree, 50, 60, span), Render(cut, 50, 60));
}

TEST(DrawSpan, FullTreeStrokesAreCutAtTheEdgesOfThePart) {
    // extent 32, span [16, 32) on 16 columns: x = mid2 - 16. The stroke from mid2 12
    // (x -4, row 0) to mid2 20 (x 4, row 8) enters at column 0 on row 4.
    CVarnel full;
    FillFullTree(full, 32, {{0.0, 0.9, 12, 20}});
    Pixels got = RenderSpan(full, 16, 9, {16, 32});
    Pixels expected;
    for (int x = 0; x < 4; ++x) expected.emplace_back(x, 4 + x);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);

    // In a rectangle right of a margin, nothing lands in the margin.
    varnel::RasterSurface surface(26, 9);
    varnel::DrawSpan(full, surface, 10, 0, 26, 9, {16, 32}, false);
    const Pixels offset = BlackPixels(surface, 26, 9);
    EXPECT_EQ(offset.size(), expected.size());
    for (const auto& [x, y] : offset) EXPECT_GE(x, 10) << y;
}

TEST(DrawSpan, ShortSignalsAreStretchedAsStepsAndDeepZoomMarksSamples) {
    // 4 samples on 8 columns: column k shows sample k / 2.
    CVarnel record;
    FillPcm8(record, 1, {128 + 64, 128, 128 - 64, 128});
    EXPECT_TRUE(Render(record, 8, 256).empty());
    RenderSpan(record, 8, 256, {0, 4});
    EXPECT_EQ(PointRows(record), (std::vector<std::int32_t>{64, 64, 128, 128, 192, 192, 128, 128}));

    // 2 samples on 16 columns: 8 columns each, marked in their middle (columns 3, 11).
    CVarnel two;
    FillPcm8(two, 1, {128, 128});
    const Pixels marked = RenderSpan(two, 16, 11, {0, 2});
    std::set<std::pair<int, int>> black(marked.begin(), marked.end());
    for (int x = 0; x < 15; ++x) EXPECT_TRUE(black.count({x, 5})) << x;
    for (const int centre : {3, 11})
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) EXPECT_TRUE(black.count({centre + dx, 5 + dy}));
    EXPECT_EQ(black.size(), 15u + 2u * 6u);
    // At fewer than 8 pixels per sample nothing is marked.
    EXPECT_EQ(RenderSpan(two, 15, 11, {0, 2}).size(), 14u);
}

TEST(DrawSpan, EnvelopeColumnsSpanTheirSmallestAndLargestSample) {
    // Column 0: samples 0..3 and the next column's first (+40); column 1: samples 4..7.
    CVarnel record;
    FillPcm8(record, 1, {128 + 10, 128 - 20, 128 + 5, 128, 128 + 40, 128, 128, 128 - 60});
    Pixels expected;
    for (int y = 88; y <= 188; ++y) {
        if (y <= 148) expected.emplace_back(0, y);
        expected.emplace_back(1, y);
    }
    EXPECT_EQ(RenderSpan(record, 2, 256, {0, 8}, true), expected);
    // Within a part, the sample after the part still joins the last column.
    Pixels part;
    for (int y = 88; y <= 148; ++y) part.emplace_back(0, y);
    EXPECT_EQ(RenderSpan(record, 1, 256, {0, 4}, true), part);
    // Where a column holds one sample or less, the envelope is the plain drawing.
    EXPECT_EQ(RenderSpan(record, 8, 256, {0, 8}, true), RenderSpan(record, 8, 256, {0, 8}));
}

// The summary changes nothing in the picture: the envelope drawn from it is the one
// drawn from every sample, over whole signals and over parts whose ends fall anywhere
// in the summary's blocks.
TEST(DrawSpan, EnvelopeFromTheSummaryIsTheEnvelopeOfEverySample) {
    struct Case {
        std::uint16_t channels, bits;
        std::size_t frames;
        int width;
        varnel::Span span;  // {0, 0}: the whole signal
    };
    const Case cases[] = {
        {1, 16, 300'007, 640, {}},        {2, 16, 200'000, 333, {}},        {1, 8, 1'000'003, 1024, {}},
        {2, 8, 70'000, 640, {255, 69'999}}, {1, 16, 400'000, 100, {65'535, 262'145}}, {2, 16, 140'000, 640, {1, 2000}},
        {1, 16, 3'000'000, 20, {}},         {2, 8, 1'500'000, 7, {12'345, 1'499'000}},
    };
    for (const Case& c : cases) {
        CVarnel record;
        if (c.bits == 8) FillPcm8(record, c.channels, Noise8(c.frames * c.channels, 5));
        else FillPcm16(record, c.channels, Noise16(c.frames * c.channels, 6));
        const auto summary = varnel::SampleSummary::Build(varnel::PcmSamplesOf(record));
        ASSERT_TRUE(summary.has_value());
        const varnel::Span span = c.span.to ? c.span : varnel::Span{0, c.frames};
        const Pixels fromSamples = RenderSpan(record, c.width, 300, span, true);
        EXPECT_EQ(RenderSpan(record, c.width, 300, span, true, &*summary), fromSamples) << c.frames << " " << c.width;
        EXPECT_NE(fromSamples, RenderSpan(record, c.width, 300, span)) << "the envelope differs from the plain drawing";
    }
}

TEST(DrawSpan, DrawingIntoAnOffsetRectangleShiftsThePicture) {
    CVarnel record;
    FillPcm16(record, 2, Noise16(2 * 5000, 8));
    for (const bool envelope : {false, true}) {
        const Pixels atOrigin = RenderSpan(record, 300, 100, {100, 4000}, envelope);
        varnel::RasterSurface surface(340, 130);
        varnel::DrawSpan(record, surface, 40, 30, 340, 130, {100, 4000}, envelope);
        Pixels shifted;
        for (const auto& [x, y] : atOrigin) shifted.emplace_back(x + 40, y + 30);
        std::sort(shifted.begin(), shifted.end(), [](auto a, auto b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
        EXPECT_EQ(BlackPixels(surface, 340, 130), shifted) << envelope;
    }
}

TEST(DrawSpan, SpansOutsideTheAxisDrawNothing) {
    CVarnel record;
    FillPcm8(record, 1, Noise8(100, 1));
    for (const varnel::Span span : {varnel::Span{0, 0}, {50, 50}, {60, 40}, {0, 101}, {100, 101}})
        EXPECT_TRUE(RenderSpan(record, 20, 20, span, true).empty()) << span.from << ".." << span.to;
    CVarnel shortBuffer;
    FillPcm(shortBuffer, 1, 16, std::vector<std::uint8_t>(20, 0), 4000);  // 2000 samples claimed, 10 held
    EXPECT_TRUE(RenderSpan(shortBuffer, 20, 20, {0, 2000}).empty());
    EXPECT_TRUE(RenderSpan(shortBuffer, 20, 20, {0, 2000}, true).empty());
    EXPECT_EQ(varnel::AxisLength(shortBuffer), 2000u);
}
