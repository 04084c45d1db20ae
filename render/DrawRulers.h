#pragma once
// The scales of a view's rulers: where the ticks of the position ruler under the
// drawing and of the amplitude ruler at its left fall, and their labels. The position
// ruler counts in the units of what the document holds (render/ResultAxes.h: seconds,
// samples, hertz, classes, ...); the amplitude ruler shows sample values (or their
// units) for a signal, the level index for a maxima tree or skeleton and the smoothing
// value for a full tree, band by band as the drawing stacks the channels.
#include <cstdint>
#include <string>
#include <vector>

#include "render/DrawSpan.h"

class CVarnel;

namespace varnel {

struct PositionScale;
struct ValueScale;

struct Tick {
    std::int64_t pixel;  // column (time) or row (amplitude) within the drawing area
    bool major;          // a major tick carries its label
    std::string label;
};

// The step of 1, 2 or 5 times a power of ten that is the smallest at least `least`.
double NiceStep(double least);

// Ticks of the position ruler in the units of `scale` (render/ResultAxes.h).
std::vector<Tick> PositionTicks(Span span, int width, const PositionScale& scale, int spacing);

// Ticks of the amplitude ruler for the record drawn `height` rows high; labels are at
// least `spacing` pixels apart within each channel's band.
std::vector<Tick> AmplitudeTicks(const CVarnel& record, int height, int spacing);

// Ticks of the amplitude ruler of a signal in the units of `scale` (plain sample
// values: AmplitudeTicks).
std::vector<Tick> ValueTicks(const CVarnel& record, const ValueScale& scale, int height, int spacing);

}  // namespace varnel
