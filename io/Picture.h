#pragma once
// A document's picture written to a file: PNG (the raster, compressed) or, for a name
// ending in ".svg", SVG (the same drawing as lines and points). With axes the drawing
// fills the plot area inside a frame with ticks, labels and a title (render/DrawAxes.h);
// without them it fills the whole picture, pixel for pixel as the view shows it.
#include <functional>
#include <string>

#include "render/DrawSpan.h"

class CVarnel;

namespace varnel {
class Lettering;
struct ResultOrigin;
}

namespace varnel::io {

struct PictureLayout {
    int width = 640, height = 480;
    bool axes = false;
    std::string title;  // shown above the frame
    Span span;          // the positions drawn, for the axes' labels
    const ResultOrigin* origin = nullptr;  // the axes' units (null: the record's own)
    bool decibels = false;                 // a spectrum's values in dB
};

// Draws the record into the rectangle (left, top, right, bottom) of the surface.
using DrawInto = std::function<void(Surface& surface, int left, int top, int right, int bottom)>;

bool IsSvgPath(const std::string& path);

// The picture on a surface: the drawing in its rectangle and, with axes, the frame and
// labels, their texts through `letters`.
void ComposePicture(Surface& surface, Lettering& letters, const CVarnel& record, const PictureLayout& layout,
                    const DrawInto& draw);

// Writes the picture safely (platform/SafeOutput.h); throws Failure("Failed to write PATH").
void WritePicture(const std::string& path, const CVarnel& record, const PictureLayout& layout, const DrawInto& draw);

}  // namespace varnel::io
