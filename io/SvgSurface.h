#pragma once
// A drawing surface that records what is drawn as SVG: each run of lineTo calls
// after a moveTo becomes one polyline through exactly those integer points, and the
// pixels set become unit squares of one path, so the picture names the coordinates
// the drawing used. Lines are stroked through pixel centres (half a pixel in), as the
// raster walk paints them. A pixel reads black where one was set and white elsewhere
// (lines are not rasterised).
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/Surface.h"
#include "render/DrawLettering.h"

namespace varnel::io {

class SvgSurface final : public Surface, public Lettering {
public:
    SvgSurface(int width, int height);
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void setPixel(int x, int y, Rgb colour) override;
    Rgb pixel(int x, int y) const override;

    // A text element whose baseline starts, centres or ends at (x, y).
    void text(int x, int y, const std::string& line, Anchor anchor) override;
    // A raster placed at (x, y), drawn under the lines: an image element holding the PNG.
    void image(int x, int y, int width, int height, const std::vector<std::uint8_t>& png);

    // The whole document: the white background, the polylines, the points, the texts.
    std::string document() const;
    // Saves document() to `path` safely; throws Failure("Failed to write PATH").
    void write(const std::string& path) const;

private:
    void endPolyline();

    int width_, height_;
    int x_ = 0, y_ = 0;
    bool open_ = false;          // a polyline is being collected
    std::string polyline_;       // its points
    std::string lines_;          // finished polylines
    std::string points_;         // path data of the pixels set
    std::string texts_;
    std::string images_;
    std::unordered_set<std::uint64_t> set_;
};

}  // namespace varnel::io
