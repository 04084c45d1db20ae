/*
 * Composes a picture from a caller's drawing function and the axes, on a vector surface or a
 * raster chosen by the path's ending; names other than .svg get a PNG. The same composing code
 * serves both, with the text output passed separately.
 */
#include "io/Picture.h"

#include <algorithm>
#include <cctype>

#include "io/SvgSurface.h"
#include "platform/headless/RasterSurface.h"
#include "render/DrawAxes.h"
#include "render/DrawLettering.h"

namespace varnel::io {

void ComposePicture(Surface& surface, Lettering& letters, const CVarnel& record, const PictureLayout& layout,
                    const DrawInto& draw) {
    const PlotArea plot = layout.axes ? AxesPlotArea(layout.width, layout.height)
                                      : PlotArea{0, 0, layout.width, layout.height, false};
    // The drawing comes first, so that the frame and labels are put over it.
    draw(surface, plot.left, plot.top, plot.right, plot.bottom);
    DrawAxes(record, layout.span, plot, layout.width, surface, letters, layout.title, layout.origin, layout.decibels);
}

bool IsSvgPath(const std::string& path) {
    // A shorter path would make size() - 4 wrap round and substr throw. The case is ignored:
    // "a.SVG" counts as SVG.
    if (path.size() < 4) return false;
    std::string extension = path.substr(path.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".svg";
}

void WritePicture(const std::string& path, const CVarnel& record, const PictureLayout& layout, const DrawInto& draw) {
    if (IsSvgPath(path)) {
        SvgSurface surface(layout.width, layout.height);
        // The SVG surface also takes the texts itself; the raster needs PixelLettering for them.
        ComposePicture(surface, surface, record, layout, draw);
        surface.write(path);
        return;
    }
    RasterSurface surface(layout.width, layout.height);
    PixelLettering letters(surface);
    ComposePicture(surface, letters, record, layout, draw);
    WritePng(path, layout.width, layout.height, surface.rgb());
}

}  // namespace varnel::io
