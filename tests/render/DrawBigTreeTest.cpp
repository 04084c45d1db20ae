// A maxima tree or skeleton whose levels hold many more records than the view has
// columns is summed up per column: the picture is pixel for pixel the one that
// plotting every record gives (the last record of a maxima tree's level, whose
// midpoint wraps, included), over the whole axis and any part of it, at any size;
// and levels out of order (a damaged document) are plotted record by record.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "DrawFixtures.h"
#include "render/DrawSpan.h"

using namespace drawtest;
using Pixels = std::vector<std::pair<int, int>>;

namespace {

// Every record's pixel, as the level drawing defines it.
Pixels Literal(const std::vector<std::vector<Rec>>& levels, std::uint16_t kind, int width, int height,
               varnel::Span span, bool whole) {
    std::set<std::pair<int, int>> lit;
    const std::uint64_t L = levels.size();
    for (int row = 0; row < height; ++row) {
        const std::uint64_t level = L * static_cast<std::uint64_t>(row) / static_cast<std::uint64_t>(height);
        if (level >= L) break;
        for (const Rec& r : levels[level]) {
            const std::uint64_t p = kind == varnel::TREE_MAXIMA ? r.mid : r.pos;
            if (!whole && (p < span.from || p >= span.to)) continue;
            // Positions and widths of the test fit 64 bits; the span holds p here or
            // lies wholly to its left or right.
            const std::int64_t offset = (static_cast<std::int64_t>(p) - static_cast<std::int64_t>(span.from)) * width;
            const std::int64_t length = static_cast<std::int64_t>(span.to - span.from);
            const std::int64_t x = offset / length - (offset % length != 0 && offset < 0);
            if (x >= 0 && x < width) lit.insert({static_cast<int>(x), row});
        }
    }
    Pixels pixels(lit.begin(), lit.end());
    return pixels;
}

Pixels Sorted(Pixels p) {
    std::sort(p.begin(), p.end());
    return p;
}

TEST(DrawBigTree, ColumnSumsAreThePictureOfEveryRecord) {
    constexpr std::uint32_t extent = 60000;
    std::mt19937 random(7);
    auto draw = [&](std::uint32_t below) { return static_cast<std::uint32_t>(random() % below); };
    for (const std::uint16_t kind : {varnel::TREE_MAXIMA, varnel::TREE_SKELETON}) {
        for (const bool damaged : {false, true}) {
            // Level l: extrema about every 2 + l samples, a few levels without any.
            std::vector<std::vector<Rec>> levels;
            for (std::uint32_t l = 0; l < 24; ++l) {
                std::vector<Rec> recs;
                if (l % 7 != 6)
                    for (std::uint32_t pos = draw(5); pos < extent; pos += 2 + l + draw(3 + l))
                        recs.push_back({pos, 0});
                for (std::size_t k = 0; k < recs.size(); ++k) {
                    const std::uint32_t next = recs[(k + 1) % recs.size()].pos;
                    recs[k].mid = k + 1 == recs.size() ? (recs[k].pos + ((next - recs[k].pos + extent) >> 1)) % extent
                                                      : recs[k].pos + ((next - recs[k].pos) >> 1);
                }
                if (damaged && recs.size() > 10) std::swap(recs[3], recs[recs.size() / 2]);
                levels.push_back(recs);
            }
            CVarnel tree;
            FillLevels(tree, kind, extent, levels);
            const std::vector<varnel::Span> spans = {{0, extent}, {1000, 1500}, {12345, 50000}, {59000, extent},
                                                     {0, 37}};
            for (const varnel::Span& span : spans) {
                for (const auto& [width, height] : {std::pair{640, 48}, {97, 13}, {1500, 24}}) {
                    SCOPED_TRACE(std::to_string(kind) + (damaged ? " damaged" : "") + " span " +
                                 std::to_string(span.from) + "-" + std::to_string(span.to) + " " +
                                 std::to_string(width) + "x" + std::to_string(height));
                    varnel::RasterSurface surface(width, height);
                    varnel::DrawSpan(tree, surface, 0, 0, width, height, span, false);
                    const bool whole = span.from == 0 && span.to == extent;
                    EXPECT_EQ(Sorted(BlackPixels(surface, width, height)),
                              Literal(levels, kind, width, height, span, whole));
                }
            }
        }
    }
}

}  // namespace
