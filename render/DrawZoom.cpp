/*
 * Maps pixel columns to axis positions in whole numbers and derives new spans from them. ZoomAbout
 * first makes the span valid with Refit, reads the anchor's position with PositionAt, and leaves
 * the final clamping to ScrollTo. No state is kept.
 */
#include "render/DrawZoom.h"

#include <algorithm>
#include <cmath>

namespace varnel {

std::uint64_t PositionAt(Span span, int width, int x) {
    if (width <= 0 || span.to <= span.from) return span.from;
    const std::uint64_t w = static_cast<std::uint64_t>(width);
    const std::uint64_t column = static_cast<std::uint64_t>(std::clamp(x, 0, width - 1));
    return span.from + column * (span.to - span.from) / w;
}

Span ScrollTo(Span span, std::uint64_t length, std::int64_t from) {
    const std::uint64_t size = std::min(span.to - span.from, length);
    const std::int64_t last = static_cast<std::int64_t>(length - size);
    const auto start = static_cast<std::uint64_t>(std::clamp<std::int64_t>(from, 0, last));
    return {start, start + size};
}

// A factor of 2 on [0, 1000) of a 1000 long axis, 100 columns wide with the anchor at 50, gives
// size 500 (if the narrowest span allows it), anchor 500 and offset 250, so [250, 750).
Span ZoomAbout(Span span, std::uint64_t length, int width, int anchorX, double factor) {
    if (length == 0 || width <= 0) return {0, length};
    span = Refit(span, length);
    const std::uint64_t narrowest = std::min(NarrowestSpan(width), length);
    const double wanted = std::floor(static_cast<double>(span.to - span.from) / factor);
    // Comparing as doubles first keeps a huge quotient from being cast to an integer that cannot
    // hold it.
    const std::uint64_t size =
        wanted >= static_cast<double>(length) ? length : std::max(narrowest, static_cast<std::uint64_t>(std::max(wanted, 1.0)));
    const int x = std::clamp(anchorX, 0, width - 1);
    const std::uint64_t anchor = PositionAt(span, width, x);
    // The anchor keeps its column: it is position from' + floor(x L' / W).
    const std::uint64_t offset = static_cast<std::uint64_t>(x) * size / static_cast<std::uint64_t>(width);
    return ScrollTo({0, size}, length, static_cast<std::int64_t>(anchor) - static_cast<std::int64_t>(offset));
}

Span Refit(Span span, std::uint64_t length) {
    if (span.from >= span.to || span.to > length) return {0, length};
    return span;
}

}  // namespace varnel
