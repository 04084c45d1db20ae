// The drawing of a record on the headless surface: the pixel rules of PCM signals,
// level rows of maxima trees and skeletons, full-tree strokes, and records whose
// header promises more than the buffer holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "DrawFixtures.h"

using namespace drawtest;
using Pixels = std::vector<std::pair<int, int>>;

namespace {

Pixels Row(int y, int fromX, int toX) {  // [fromX, toX)
    Pixels row;
    for (int x = fromX; x < toX; ++x) row.emplace_back(x, y);
    return row;
}

}  // namespace

TEST(DrawPcm, SilenceOfEightBitsIsOneRowAtHalfHeightWithoutItsEndPoint) {
    CVarnel record;
    FillPcm8(record, 1, std::vector<std::uint8_t>(8, 128));
    EXPECT_EQ(Render(record, 8, 10), Row(5, 0, 7));
    EXPECT_EQ(record.drawPoints.size(), 8u);
}

TEST(DrawPcm, SignalsShorterThanTheViewAreNotDrawn) {
    const int width = 10;
    for (const auto& [samples, drawn] : std::vector<std::pair<std::size_t, bool>>{{9, false}, {10, true}, {11, true}}) {
        CVarnel record;
        FillPcm8(record, 1, std::vector<std::uint8_t>(samples, 128));
        EXPECT_EQ(!Render(record, width, 6).empty(), drawn) << samples << " samples";
        EXPECT_EQ(record.drawPoints.empty(), !drawn) << samples << " samples";
    }
}

TEST(DrawPcm, EachColumnShowsTheFirstSampleOfItsShare) {
    // 8 samples on 4 columns: columns show samples 0, 2, 4, 6; the last sample of
    // N = W + 1 is never drawn.
    CVarnel record;
    std::vector<std::uint8_t> samples = {128 + 64, 0, 128, 0, 128 - 64, 0, 128, 0};
    FillPcm8(record, 1, samples);
    Render(record, 4, 256);
    ASSERT_EQ(record.drawPoints.size(), 4u);
    const int expected[] = {128 - 64, 128, 128 + 64, 128};  // y = 128 - 256 * v / 256
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(record.drawPoints[k].x, k);
        EXPECT_EQ(record.drawPoints[k].y, expected[k]);
    }

    CVarnel longer;
    std::vector<std::uint8_t> five = {128, 128, 128, 128, 255};
    FillPcm8(longer, 1, five);
    Render(longer, 4, 256);
    for (const DrawPoint& p : longer.drawPoints) EXPECT_EQ(p.y, 128);
}

TEST(DrawPcm, EightBitExtremesSpanTheBand) {
    CVarnel record;
    FillPcm8(record, 1, {255, 0});
    Render(record, 2, 100);
    ASSERT_EQ(record.drawPoints.size(), 2u);
    EXPECT_EQ(record.drawPoints[0].y, 50 - 100 * 127 / 256);  // near the top
    EXPECT_EQ(record.drawPoints[1].y, 50 + 50);               // the bottom edge
}

TEST(DrawPcm, StereoChannelsHaveTheirOwnBands) {
    // Channel 1 silent, channel 2 at full positive scale, H = 100: bands of 50 rows.
    CVarnel record;
    std::vector<std::int16_t> frames;
    for (int s = 0; s < 6; ++s) {
        frames.push_back(0);
        frames.push_back(32767);
    }
    FillPcm16(record, 2, frames);
    Pixels expected = Row(25, 0, 5);
    const Pixels lower = Row(50 + 25 - 50 * 32767 / 65536, 0, 5);
    expected.insert(expected.end(), lower.begin(), lower.end());
    EXPECT_EQ(Render(record, 6, 100), expected);
    ASSERT_EQ(record.drawPoints.size(), 12u);
    EXPECT_EQ(record.drawPoints[6].y, 51);  // near row H / 2
}

TEST(DrawPcm, DoublingTheWidthShowsEverySample) {
    CVarnel record;
    std::vector<std::int16_t> samples;
    for (int s = 0; s < 8; ++s) samples.push_back(static_cast<std::int16_t>(s * 4096));
    FillPcm16(record, 1, samples);
    Render(record, 4, 64);
    std::vector<int> narrow, wide;
    for (const DrawPoint& p : record.drawPoints) narrow.push_back(p.y);
    Render(record, 8, 64);
    for (const DrawPoint& p : record.drawPoints) wide.push_back(p.y);
    // q = 64 x (s x 4096) / 65536 = 4 s rows above the middle row 32.
    EXPECT_EQ(narrow, (std::vector<int>{32, 24, 16, 8}));
    EXPECT_EQ(wide, (std::vector<int>{32, 28, 24, 20, 16, 12, 8, 4}));
}

TEST(DrawPcm, LongSignalsMapColumnsWithoutWrapping) {
    // 10 million samples on 1000 columns: k x N reaches 10^10, beyond 32 bits.
    const std::uint32_t n = 10'000'000;
    std::vector<std::int16_t> samples(n, 0);
    for (std::uint32_t k = 0; k < 1000; ++k) samples[k * 10'000] = static_cast<std::int16_t>((k % 64) * 512);
    CVarnel record;
    FillPcm16(record, 1, samples);
    Render(record, 1000, 128);
    ASSERT_EQ(record.drawPoints.size(), 1000u);
    for (std::uint32_t k = 0; k < 1000; ++k)
        ASSERT_EQ(record.drawPoints[k].y, 64 - static_cast<int>(128 * ((k % 64) * 512) / 65536)) << k;
}

TEST(DrawPcm, HeaderClaimingMoreThanTheBufferDrawsNothing) {
    CVarnel record;
    FillPcm(record, 1, 16, std::vector<std::uint8_t>(20, 0), 4000);  // 2000 samples claimed, 10 held
    EXPECT_TRUE(Render(record, 100, 50).empty());
    EXPECT_TRUE(record.drawPoints.empty());
}

TEST(DrawPcm, ViewsWithoutAreaDrawNothing) {
    CVarnel record;
    FillPcm8(record, 1, std::vector<std::uint8_t>(16, 0));
    EXPECT_TRUE(Render(record, 0, 10).empty());
    varnel::RasterSurface surface(8, 8);
    record.Draw(surface, 0, 0, 8, 0);
    EXPECT_TRUE(BlackPixels(surface, 8, 8).empty());
}

TEST(DrawTree, MaximaTreeLevelsTakeThreeRowsOrEverySecondRow) {
    // 192 levels, level l holding one record with midpoint l; extent = W = 192.
    std::vector<std::vector<Rec>> levels;
    for (std::uint32_t l = 0; l < 192; ++l) levels.push_back({Rec{191 - l, l}});
    CVarnel record;
    FillLevels(record, varnel::TREE_MAXIMA, 192, levels);

    Pixels tall;
    for (int l = 0; l < 192; ++l)
        for (int r = 0; r < 3; ++r) tall.emplace_back(l, 3 * l + r);
    Pixels got = Render(record, 192, 576);
    std::sort(got.begin(), got.end());
    std::sort(tall.begin(), tall.end());
    EXPECT_EQ(got, tall);

    Pixels shorter;
    for (int r = 0; r < 96; ++r) shorter.emplace_back(2 * r, r);
    EXPECT_EQ(Render(record, 192, 96), shorter);
}

TEST(DrawTree, MaximaTreePlotsMidpointsAndSkeletonPositions) {
    // One level, two records; the second's midpoint wrapped round to the left.
    std::vector<std::vector<Rec>> levels = {{Rec{10, 30}, Rec{50, 2}}};
    CVarnel tree;
    FillLevels(tree, varnel::TREE_MAXIMA, 64, levels);
    EXPECT_EQ(Render(tree, 32, 1), (Pixels{{1, 0}, {15, 0}}));  // x = p * 32 / 64
    CVarnel skeleton;
    FillLevels(skeleton, varnel::TREE_SKELETON, 64, levels);
    EXPECT_EQ(Render(skeleton, 32, 1), (Pixels{{5, 0}, {25, 0}}));
}

TEST(DrawTree, NarrowExtentsOtherTagsAndKindsDrawNothing) {
    std::vector<std::vector<Rec>> levels = {{Rec{1, 2}}};
    CVarnel narrow;
    FillLevels(narrow, varnel::TREE_MAXIMA, 10, levels);
    EXPECT_TRUE(Render(narrow, 11, 5).empty());
    EXPECT_FALSE(Render(narrow, 10, 5).empty());

    CVarnel kind3;
    FillLevels(kind3, varnel::TREE_MAXIMA, 10, levels);
    kind3.treeHead.kind = 3;
    EXPECT_TRUE(Render(kind3, 10, 5).empty());

    CVarnel otherTag;
    FillPcm8(otherTag, 1, std::vector<std::uint8_t>(20, 0));
    otherTag.wavHeader.formatTag = 3;
    EXPECT_TRUE(Render(otherTag, 10, 5).empty());

    CVarnel noLevels;
    FillLevels(noLevels, varnel::TREE_MAXIMA, 10, {});
    EXPECT_TRUE(Render(noLevels, 10, 5).empty());
}

TEST(DrawTree, CountsBeyondThePayloadDrawNothing) {
    CVarnel record;
    FillLevels(record, varnel::TREE_MAXIMA, 8, {{Rec{1, 1}}, {Rec{2, 2}}});
    record.treeHead.count1 = 1'000'000;  // the head promises records the buffer lacks
    EXPECT_TRUE(Render(record, 8, 4).empty());

    CVarnel full;
    FillFullTree(full, 16, {{0.0, 1.0, 2, 4}});
    full.treeHead.count1 = 500'000;  // m / 2 nodes far beyond the buffer
    full.treeHead.top1 = 0;
    EXPECT_TRUE(Render(full, 8, 8).empty());
}

TEST(DrawTree, FullTreeNodesAreStrokesAndWrappedOnesAreSkipped) {
    // extent 16 (an analysed length of 8) on a view 8 wide: x = mid2 / 2.
    CVarnel record;
    FillFullTree(record, 16,
                 {{1.0, 0.0, 6, 6},     // vertical stroke at x 3 from row 8 up to (not incl.) row 0
                  {0.5, 0.5, 0, 14}});  // |0 - 14| >= 8: wraps round, not drawn
    Pixels expected;
    for (int y = 8; y > 0; --y) expected.emplace_back(3, y);
    Pixels got = Render(record, 8, 9);
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
}

namespace {

// The picture as the walk drew it before lines were clipped: every pixel of every
// line visited, those inside kept.
class UnclippedSurface final : public varnel::Surface {
public:
    UnclippedSurface(int width, int height) : raster_(width, height) {}
    void moveTo(int x, int y) override { x_ = x, y_ = y; }
    void lineTo(int x, int y) override {
        const std::int64_t dx = std::llabs(std::int64_t{x} - x_), dy = -std::llabs(std::int64_t{y} - y_);
        const int sx = x_ < x ? 1 : -1, sy = y_ < y ? 1 : -1;
        std::int64_t err = dx + dy;
        for (int px = x_, py = y_; px != x || py != y;) {
            raster_.setPixel(px, py, varnel::Rgb{});
            const std::int64_t e2 = 2 * err;
            if (e2 >= dy) err += dy, px += sx;
            if (e2 <= dx) err += dx, py += sy;
        }
        x_ = x, y_ = y;
    }
    void setPixel(int x, int y, varnel::Rgb colour) override { raster_.setPixel(x, y, colour); }
    varnel::Rgb pixel(int x, int y) const override { return raster_.pixel(x, y); }
    const std::vector<std::uint8_t>& rgb() const { return raster_.rgb(); }

private:
    varnel::RasterSurface raster_;
    int x_ = 0, y_ = 0;
};

}  // namespace

// Node values that put strokes millions of rows outside the picture: the pixels inside
// are those the whole walk paints, and none is lost or added.
TEST(DrawTree, StrokesFromFarOutsideKeepThePixelsInside) {
    CVarnel record;
    FillFullTree(record, 64,
                 {{-3.0e5, 0.5, 4, 30},      // from far above down into the picture
                  {0.25, 2.0e6, 60, 40},     // from inside to far below
                  {-7.5e5, 7.5e5, 20, 24},   // across, both ends outside
                  {2.0e7, 2.1e7, 0, 30},     // wholly below
                  {0.1, 0.9, 2, 32}});
    varnel::RasterSurface clipped(32, 40);
    UnclippedSurface whole(32, 40);
    record.Draw(clipped, 0, 0, 32, 40);
    record.Draw(whole, 0, 0, 32, 40);
    EXPECT_EQ(clipped.rgb(), whole.rgb());
    EXPECT_NE(std::count(clipped.rgb().begin(), clipped.rgb().end(), 0), 0);
}
