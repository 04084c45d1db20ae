#pragma once
// What the framed pictures (render/DrawAxes, render/DrawSpectrogram) share: the frame
// around the plot, a round step for a range, the label of a tick at that step, and the
// ticks of a range.
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/Surface.h"

namespace varnel::axis {

// The frame one pixel outside the plot [left, right) x [top, bottom).
inline void Frame(Surface& surface, int left, int top, int right, int bottom) {
    surface.moveTo(left - 1, top - 1);
    surface.lineTo(right, top - 1);
    surface.lineTo(right, bottom);
    surface.lineTo(left - 1, bottom);
    surface.lineTo(left - 1, top - 1);
}

// 1, 2 or 5 times a power of ten, the smallest that cuts `range` into at most `most`
// steps (1 for an empty or unordered range).
inline double NiceStep(double range, int most) {
    const double raw = range / (most < 1 ? 1 : most);
    if (!(raw > 0)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0})
        if (m * power >= raw * (1 - 1e-12)) return m * power;
    return 10 * power;
}

// The value with as many decimals as the step needs; never "-0".
inline std::string Label(double value, double step) {
    const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    if (std::fabs(value) < step * 1e-6) value = 0;
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Calls tick(value) for the multiples of step in [low, high].
template <class Tick>
void EachTick(double low, double high, double step, Tick tick) {
    for (double k = std::ceil(low / step - 1e-9); k * step <= high + step * 1e-9; ++k) tick(k * step);
}

}  // namespace varnel::axis
