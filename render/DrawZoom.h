#pragma once
// The arithmetic of zooming and scrolling a view over a record's axis: which
// position a pixel column shows, the span after zooming about a column, and the span
// moved to a new start. Every span stays within [0, length) and never narrower than a
// sample per 8 pixels.
#include <cstdint>

#include "render/DrawSpan.h"

namespace varnel {

// The position column x of a view `width` wide shows: from + floor(x L / W).
std::uint64_t PositionAt(Span span, int width, int x);

// The span `factor` times narrower (a factor below 1 widens it), with the position
// under column `anchorX` staying under it: exactly when it can, within one pixel
// otherwise; clamped to the axis at its ends.
Span ZoomAbout(Span span, std::uint64_t length, int width, int anchorX, double factor);

// A span of the same length starting at `from`, kept within the axis.
Span ScrollTo(Span span, std::uint64_t length, std::int64_t from);

// The span made to fit an axis that may have changed length: the whole axis when it
// no longer fits, else as it is.
Span Refit(Span span, std::uint64_t length);

}  // namespace varnel
