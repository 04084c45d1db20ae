/*
 * Pixels lie in one byte vector, three bytes each, and lines reach it through setPixel, whose
 * bounds check drops points outside the raster.
 */
#include "platform/headless/RasterSurface.h"

#include "platform/LineWalk.h"

namespace varnel {

RasterSurface::RasterSurface(int width, int height)
    : width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      rgb_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3, 255) {}

void RasterSurface::moveTo(int x, int y) {
    x_ = x;
    y_ = y;
}

void RasterSurface::lineTo(int x, int y) {
    WalkLine(x_, y_, x, y, width_, height_, [this](int px, int py) { setPixel(px, py, Rgb{}); });
    // The pen keeps the true end point even outside the raster, so the next line starts there.
    x_ = x;
    y_ = y;
}

void RasterSurface::setPixel(int x, int y, Rgb colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // With width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 3 = 69.
    std::uint8_t* at = &rgb_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 3];
    at[0] = colour.r;
    at[1] = colour.g;
    at[2] = colour.b;
}

Rgb RasterSurface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Rgb{255, 255, 255};
    const std::uint8_t* at = &rgb_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 3];
    return Rgb{at[0], at[1], at[2]};
}

}  // namespace varnel
