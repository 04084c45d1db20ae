#pragma once
// The pixels of a one-pixel line from (x0, y0) towards (x1, y1), in order, without
// the end point (Bresenham's walk). Both surfaces draw their lines with it, so the
// picture of a drawing is the same on screen, on paper and in a PNG.
#include <cstdint>
#include <cstdlib>

namespace varnel {

template <class Plot>
void WalkLine(int x0, int y0, int x1, int y1, Plot&& plot) {
    const std::int64_t dx = std::llabs(std::int64_t{x1} - x0);
    const std::int64_t dy = -std::llabs(std::int64_t{y1} - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    std::int64_t err = dx + dy;
    int x = x0, y = y0;
    while (x != x1 || y != y1) {
        plot(x, y);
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
}

}  // namespace varnel
