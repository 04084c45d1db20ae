#pragma once
// The pixels of a one-pixel line from (x0, y0) towards (x1, y1), in order, without
// the end point (Bresenham's walk), that lie inside a width x height picture. Both
// surfaces draw their lines with it, so the picture of a drawing is the same on
// screen, on paper and in a PNG.
//
// The walk is clipped before it starts: it begins at the first pixel inside the
// picture and stops after the last, so a line costs the pixels it paints, however far
// outside its ends lie, and the pixels inside are exactly those the whole walk would
// paint. Pixel t of the walk (t = 0 ... major - 1 along the longer axis) has the
// other coordinate floor((2 x minor x t + major) / (2 x major)) steps from its start,
// which is what the walk's error term keeps; the clipping solves that for t.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace varnel {

namespace linewalk {

__extension__ typedef __int128 Wide;  // products of two 33-bit lengths and a little

inline Wide FloorDiv(Wide a, Wide b) {  // b > 0
    const Wide q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
inline Wide CeilDiv(Wide a, Wide b) { return -FloorDiv(-a, b); }

// The steps t for which start + step x t lies in [0, size).
inline void Inside(std::int64_t start, int step, std::int64_t size, Wide& low, Wide& high) {
    low = std::max<Wide>(low, step > 0 ? -start : start - (size - 1));
    high = std::min<Wide>(high, step > 0 ? size - 1 - start : start);
}

}  // namespace linewalk

template <class Plot>
void WalkLine(int x0, int y0, int x1, int y1, int width, int height, Plot&& plot) {
    using linewalk::Wide;
    if (width <= 0 || height <= 0) return;
    const std::int64_t dx = std::llabs(std::int64_t{x1} - x0);
    const std::int64_t dy = -std::llabs(std::int64_t{y1} - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    const bool xMajor = dx >= -dy;
    const std::int64_t major = xMajor ? dx : -dy;
    const std::int64_t minor = xMajor ? -dy : dx;
    if (major == 0) return;

    // Steps along the major axis that stay inside, then those whose minor coordinate
    // does: minor steps w(t) = floor((2 minor t + major) / (2 major)) in [wLow, wHigh].
    Wide low = 0, high = major - 1;
    linewalk::Inside(xMajor ? x0 : y0, xMajor ? sx : sy, xMajor ? width : height, low, high);
    Wide wLow = 0, wHigh = minor;
    linewalk::Inside(xMajor ? y0 : x0, xMajor ? sy : sx, xMajor ? height : width, wLow, wHigh);
    if (wLow > wHigh) return;
    if (minor > 0) {
        low = std::max(low, linewalk::CeilDiv(2 * Wide{major} * wLow - major, 2 * Wide{minor}));
        high = std::min(high, linewalk::CeilDiv(2 * Wide{major} * (wHigh + 1) - major, 2 * Wide{minor}) - 1);
    }
    if (low > high) return;

    // The walk's state at step `low`: the error term is dx (v + 1) + dy (u + 1) at u
    // steps in x and v in y from the start.
    const Wide t = low;
    const Wide w = linewalk::FloorDiv(2 * Wide{minor} * t + major, 2 * Wide{major});
    const Wide u = xMajor ? t : w, v = xMajor ? w : t;
    std::int64_t err = static_cast<std::int64_t>(dx * (v + 1) + dy * (u + 1));
    int x = static_cast<int>(x0 + sx * u), y = static_cast<int>(y0 + sy * v);
    for (std::int64_t left = static_cast<std::int64_t>(high - low) + 1; left > 0; --left) {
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
