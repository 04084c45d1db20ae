#pragma once
// Pieces shared by the drawing files: the rectangle, coordinate clamping, buffer
// checks, and the drawing of each kind of record over a span of its axis.
#include <algorithm>
#include <cstdint>

#include "platform/HeapBlock.h"
#include "render/DrawSpan.h"

namespace varnel::draw {

struct Rect {
    std::int64_t left, top, width, height;
};

inline std::int64_t BandTop(const Rect& r, std::int64_t c, std::int64_t channels) {
    return r.top + c * r.height / channels;
}

// Keeps computed coordinates within what an int carries; the surfaces clip the rest.
inline int Coordinate(std::int64_t value) {
    constexpr std::int64_t kLimit = std::int64_t{1} << 30;
    return static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

// True when [at, at + bytes) lies inside the buffer.
inline bool Inside(const HeapBlock& buffer, const std::uint8_t* at, std::uint64_t bytes) {
    if (!at || buffer.empty()) return false;
    const std::uint8_t* begin = buffer.data();
    if (at < begin) return false;
    const std::uint64_t offset = static_cast<std::uint64_t>(at - begin);
    return offset <= buffer.size() && bytes <= buffer.size() - offset;
}

struct SpanDrawing {
    Span span;
    bool whole = false;     // the span is the whole axis: positions beyond it are drawn as Draw does
    bool envelope = false;
    const SampleSummary* summary = nullptr;
};

void DrawPcm(CVarnel& record, Surface& surface, const Rect& r, const SpanDrawing& how);
void DrawLevels(CVarnel& record, Surface& surface, const Rect& r, const SpanDrawing& how);
void DrawSegments(CVarnel& record, Surface& surface, const Rect& r, const SpanDrawing& how);

}  // namespace varnel::draw
