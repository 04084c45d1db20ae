#pragma once
// A drawing surface over a plain RGB raster, for drawing without a window (the CLI's
// render command, tests). It starts white, like an erased view.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Surface.h"

namespace varnel {

class RasterSurface final : public Surface {
public:
    RasterSurface(int width, int height);
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void setPixel(int x, int y, Rgb colour) override;
    Rgb pixel(int x, int y) const override;

    int width() const { return width_; }
    int height() const { return height_; }
    // Red, green, blue per pixel, rows from the top.
    const std::vector<std::uint8_t>& rgb() const { return rgb_; }

private:
    int width_, height_;
    int x_ = 0, y_ = 0;
    std::vector<std::uint8_t> rgb_;
};

// Writes a 24-bit RGB PNG; throws Failure when the file cannot be written.
void WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);
// The PNG file image of a 24-bit RGB raster.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace varnel
