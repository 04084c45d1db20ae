#pragma once
// A picture with axes: the drawing in a frame, with tick marks and labels of time (a
// signal, in seconds) or position (a tree, in samples of its stretch) below it, of
// amplitude (a signal's sample values), level (a maxima tree or skeleton) or scale (a
// full tree) beside each channel's band, the axes' names and a title above.
#include <string>

#include "render/DrawSpan.h"

class CVarnel;

namespace varnel {

class Lettering;
struct ResultOrigin;

// Where the drawing goes: columns [left, right) and rows [top, bottom). Without a
// frame (a picture too small for the margins) it is the whole picture.
struct PlotArea {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool framed = false;
};

PlotArea AxesPlotArea(int width, int height);

// The size of a picture with axes whose plot area is plotWidth x plotHeight.
void AxesPictureSize(int plotWidth, int plotHeight, int& width, int& height);

// Draws the frame, the ticks and their labels for the span of the record's axis, the
// axes' names and the title (centred above); nothing for an area without a frame. The
// units are the record's own, or those of the origin when one is given
// (render/ResultAxes.h); `decibels` labels a spectrum's values in dB.
void DrawAxes(const CVarnel& record, Span span, const PlotArea& plot, int width, Surface& surface,
              Lettering& letters, const std::string& title, const ResultOrigin* origin = nullptr,
              bool decibels = false);

}  // namespace varnel
