// The clipped line walk paints exactly the pixels of the whole walk that lie inside
// the picture, and visits no pixel outside it however far the ends lie.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "platform/LineWalk.h"

namespace {

using Pixels = std::vector<std::pair<int, int>>;

// The whole walk, pixel by pixel, kept inside the picture afterwards.
Pixels Reference(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, int width, int height) {
    const std::int64_t dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    std::int64_t err = dx + dy, x = x0, y = y0;
    Pixels pixels;
    while (x != x1 || y != y1) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels.emplace_back(static_cast<int>(x), static_cast<int>(y));
        const std::int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return pixels;
}

Pixels Clipped(int x0, int y0, int x1, int y1, int width, int height) {
    Pixels pixels;
    varnel::WalkLine(x0, y0, x1, y1, width, height, [&](int x, int y) { pixels.emplace_back(x, y); });
    return pixels;
}

TEST(LineWalk, PaintsThePixelsOfTheWholeWalkThatLieInside) {
    constexpr int kWidth = 37, kHeight = 23;
    std::mt19937 random(7);
    struct Spread {
        int low, high;
    } spreads[] = {{-5, 42}, {-60, 90}, {-3000, 3000}, {-20000, 20000}};
    for (const Spread& s : spreads) {
        std::uniform_int_distribution<int> near(s.low, s.high);
        for (int i = 0; i < 3000; ++i) {
            const int x0 = near(random), y0 = near(random), x1 = near(random), y1 = near(random);
            ASSERT_EQ(Clipped(x0, y0, x1, y1, kWidth, kHeight), Reference(x0, y0, x1, y1, kWidth, kHeight))
                << x0 << "," << y0 << " -> " << x1 << "," << y1;
        }
    }
    // Lines along the edges, through corners, of one pixel and of none.
    const int lines[][4] = {{0, 0, 37, 0},   {36, -4, 36, 30}, {-1, -1, 23, 23}, {40, 25, -3, -2},
                            {5, 5, 6, 5},    {5, 5, 5, 5},     {0, 22, 36, 0},   {-10, 11, 50, 12},
                            {18, -900, 19, 900}, {37, 0, 37, 22}};
    for (const auto& l : lines)
        EXPECT_EQ(Clipped(l[0], l[1], l[2], l[3], kWidth, kHeight), Reference(l[0], l[1], l[2], l[3], kWidth, kHeight))
            << l[0] << "," << l[1] << " -> " << l[2] << "," << l[3];
    EXPECT_TRUE(Clipped(0, 0, 10, 10, 0, 5).empty());
}

// Ends at the limits of an int: the walk visits at most the pixels of the picture,
// and the pixels it paints are those of the whole walk (checked where that walk is
// short enough to take: the same line shifted so that it starts nearer).
TEST(LineWalk, EndsFarOutsideCostOnlyThePixelsInside) {
    constexpr int kWidth = 64, kHeight = 48;
    const int lines[][4] = {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MAX, 10, INT_MIN, 20},
                            {30, INT_MIN, 31, INT_MAX},          {-(1 << 30), 24, 1 << 30, 25},
                            {INT_MIN, INT_MAX, INT_MAX, INT_MIN}, {10, 1 << 30, 50, -(1 << 30)}};
    for (const auto& l : lines) {
        std::int64_t visited = 0;
        varnel::WalkLine(l[0], l[1], l[2], l[3], kWidth, kHeight, [&](int x, int y) {
            ++visited;
            EXPECT_TRUE(x >= 0 && y >= 0 && x < kWidth && y < kHeight) << x << "," << y;
        });
        EXPECT_LE(visited, kWidth + kHeight);
    }
    // A steep line from a hundred million rows above to the middle, as a hostile tree document
    // asks for: the same pixels as the full walk.
    const Pixels far = Clipped(20, -100000000, 40, 30, kWidth, kHeight);
    EXPECT_EQ(far, Reference(20, -100000000, 40, 30, kWidth, kHeight));
    EXPECT_FALSE(far.empty());
}

}  // namespace
