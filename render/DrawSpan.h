#pragma once
// The drawing of a part of a record, as a zoomed view shows it: positions
// [from, to) of the record's position axis (frames of a PCM signal, the extent of a
// tree document) spread over the rectangle. Over the whole axis, without envelope,
// it is exactly CVarnel::Draw wherever Draw draws anything; where Draw leaves the view
// blank because the axis is shorter than the view is wide, the record is stretched
// across it instead.
//
// A PCM column k shows frame from + floor(k x L / W) (L = to - from, W the width), so
// a zoomed-in signal is drawn as steps, one per sample; at 8 pixels or more per
// sample each sample's point is marked. With the envelope, a column holding several
// samples is drawn as the vertical span from the smallest to the largest of them
// (and the first sample of the next column, which joins the columns up).
#include <cstdint>

class CVarnel;

namespace varnel {

class Surface;
class SampleSummary;

struct Span {
    std::uint64_t from = 0, to = 0;  // [from, to)
    bool operator==(const Span&) const = default;
};

inline constexpr int kDeepestPixelsPerSample = 8;

// Positions along the record's axis: frames per channel of a PCM signal, `extent` of
// a tree document of kind 0 to 2, 0 for anything that draws nothing.
std::uint64_t AxisLength(const CVarnel& record);

// The narrowest span a view `width` pixels wide shows: a sample per 8 pixels.
std::uint64_t NarrowestSpan(int width);

// Draws the span (from < to <= AxisLength, else nothing) into the rectangle. The
// summary, when it was built from the record's present samples, makes the envelope
// cost the same at any length; without it the samples are read.
void DrawSpan(CVarnel& record, Surface& surface, int left, int top, int right, int bottom, Span span, bool envelope,
              const SampleSummary* summary = nullptr);

}  // namespace varnel
