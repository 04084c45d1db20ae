/*
 * Draws a spectrogram with its axes into a PNG or SVG file through one Compose function. For PNG
 * everything lands on the raster. For SVG a SplitSurface sends the drawing two ways, and the
 * filled raster is then embedded as an image, so the many coloured cells don't become single SVG
 * elements.
 */
#include "io/SpectrogramPicture.h"

#include <algorithm>
#include <optional>

#include "io/Picture.h"
#include "io/SvgSurface.h"
#include "platform/headless/RasterSurface.h"
#include "render/DrawLettering.h"
#include "render/DrawSpectrogram.h"
#include "render/SpectrogramSummary.h"

namespace varnel::io {

namespace {

// Lines and black pixels to the SVG, coloured pixels to the raster under it.
class SplitSurface final : public Surface {
public:
    SplitSurface(SvgSurface& svg, RasterSurface& raster) : svg_(svg), raster_(raster) {}
    void moveTo(int x, int y) override { svg_.moveTo(x, y); }
    void lineTo(int x, int y) override { svg_.lineTo(x, y); }
    void setPixel(int x, int y, Rgb colour) override {
        if (colour == Rgb{}) svg_.setPixel(x, y, colour);
        else raster_.setPixel(x, y, colour);
    }
    // Reads the raster alone: lines and black pixels sent to the SVG don't show up here.
    Rgb pixel(int x, int y) const override { return raster_.pixel(x, y); }

private:
    SvgSurface& svg_;
    RasterSurface& raster_;
};

void Compose(const Spectrogram& s, const SpectrogramPictureLayout& layout, Surface& surface, Lettering& letters) {
    const SpectrogramPlot plot = SpectrogramPlotArea(layout.width, layout.height, layout.axes);
    const int width = plot.right - plot.left;
    // Room for two frames per column and channel, plus one: 600 columns and 2 channels give 2401.
    // A plot without width counts as one column.
    CachedSpectrogramFrames frames(s, 2 * static_cast<std::size_t>(width > 0 ? width : 1) * s.channels() + 1);
    frames.prepare(FramesOfDrawing(s, layout.samples, width), layout.threads);
    // Columns of a block of frames or more show the loudest of them, as the workbench's pane does.
    std::optional<SpectrogramSummary> summary;
    // The cast keeps the division from dropping fractions: 480000 samples with a hop of 256 over
    // 600 columns give 3.125 frames per column.
    const double framesPerColumn = static_cast<double>(layout.samples.to - layout.samples.from) /
                                   s.parameters().hop / std::max(width, 1);
    if (framesPerColumn >= SpectrogramSummary::kBlock) summary = SpectrogramSummary::Build(s, layout.threads);
    const SpectrogramSummary* blocks = summary ? &*summary : nullptr;
    // The top of the scale is taken from the same span, width and blocks that are drawn next, so
    // that it fits the powers shown. `blocks` points into `summary`, which must live until the
    // drawing is done.
    const DecibelScale scale{TopDecibels(s, frames, layout.samples, width, blocks), layout.range};
    DrawSpectrogram(s, frames, surface, plot.left, plot.top, plot.right, plot.bottom, layout.samples, scale, blocks);
    DrawSpectrogramAxes(s, layout.samples, plot, layout.width, scale, surface, letters, layout.title);
}

}  // namespace

void WriteSpectrogramPicture(const std::string& path, const Spectrogram& s, const SpectrogramPictureLayout& layout) {
    RasterSurface raster(layout.width, layout.height);
    if (IsSvgPath(path)) {
        SvgSurface svg(layout.width, layout.height);
        SplitSurface split(svg, raster);
        Compose(s, layout, split, svg);
        // The image is encoded after Compose, since only then does the raster hold the cells.
        svg.image(0, 0, layout.width, layout.height, EncodePng(layout.width, layout.height, raster.rgb()));
        svg.write(path);
        return;
    }
    PixelLettering letters(raster);
    Compose(s, layout, raster, letters);
    WritePng(path, layout.width, layout.height, raster.rgb());
}

}  // namespace varnel::io
