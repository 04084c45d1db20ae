// The PCM signal over a span of its frames: one polyline per channel with one frame
// per column (the frame at the start of the column's share), or with the envelope
// one vertical stroke per column from the smallest to the largest sample of its
// share. Channels are stacked in equal bands; the zero level is the band's middle.
#include <vector>

#include "core/Varnel.h"
#include "platform/Surface.h"
#include "render/DrawParts.h"
#include "render/DrawSummary.h"

namespace varnel::draw {

namespace {

struct Band {
    std::int64_t top, height, middle;
    bool eightBit;
    // The row of sample value v: the full sample range spans the band's height.
    std::int64_t row(std::int32_t v) const { return top + middle - height * v / (eightBit ? 256 : 65536); }
};

Band BandOf(const Rect& r, const PcmSamples& s, std::uint32_t c) {
    const auto channels = static_cast<std::int64_t>(s.channels);
    return {BandTop(r, c, channels), r.height / channels, r.height / (2 * channels), s.eightBit};
}

// A 3 x 3 mark centred on (x, y), inside the rectangle only.
void Mark(Surface& surface, const Rect& r, std::int64_t x, std::int64_t y) {
    for (std::int64_t py = y - 1; py <= y + 1; ++py)
        for (std::int64_t px = x - 1; px <= x + 1; ++px)
            if (px >= r.left && px < r.left + r.width && py >= r.top && py < r.top + r.height)
                surface.setPixel(Coordinate(px), Coordinate(py), Rgb{});
}

void DrawSteps(CVarnel& record, Surface& surface, const Rect& r, const PcmSamples& s, const Span& span) {
    const std::uint64_t w = static_cast<std::uint64_t>(r.width), length = span.to - span.from;
    if (span.from + (w - 1) * length / w >= s.held) return;
    record.drawPoints.reserve(s.channels * w);
    for (std::uint32_t c = 0; c < s.channels; ++c) {
        const Band band = BandOf(r, s, c);
        for (std::uint64_t k = 0; k < w; ++k) {
            const std::int32_t v = s.at(span.from + k * length / w, c);
            record.drawPoints.push_back(
                {Coordinate(r.left + static_cast<std::int64_t>(k)), Coordinate(band.row(v))});
        }
    }
    const std::size_t perChannel = record.drawPoints.size() / s.channels;
    for (std::size_t i = 0; i < record.drawPoints.size(); ++i) {
        const DrawPoint& p = record.drawPoints[i];
        if (i % perChannel == 0) surface.moveTo(p.x, p.y);
        else surface.lineTo(p.x, p.y);
    }
    if (w < kDeepestPixelsPerSample * length) return;
    // Sample j covers the columns [ceil(j W / L), ceil((j + 1) W / L)); its mark sits
    // in the middle of them.
    for (std::uint32_t c = 0; c < s.channels; ++c) {
        const Band band = BandOf(r, s, c);
        for (std::uint64_t j = 0; j < length; ++j) {
            const std::uint64_t first = (j * w + length - 1) / length, end = ((j + 1) * w + length - 1) / length;
            const auto x = static_cast<std::int64_t>((first + end - 1) / 2);
            Mark(surface, r, r.left + x, band.row(s.at(span.from + j, c)));
        }
    }
}

void DrawEnvelope(Surface& surface, const Rect& r, const PcmSamples& s, const Span& span,
                  const SampleSummary* summary) {
    const std::uint64_t w = static_cast<std::uint64_t>(r.width), length = span.to - span.from;
    if (span.to > s.held) return;
    for (std::uint32_t c = 0; c < s.channels; ++c) {
        const Band band = BandOf(r, s, c);
        for (std::uint64_t k = 0; k < w; ++k) {
            const std::uint64_t a = span.from + k * length / w, b = span.from + (k + 1) * length / w;
            SampleRange range = RangeOf(s, summary, c, a, b);
            if (b < s.held) {
                const std::int32_t next = s.at(b, c);
                range.min = std::min(range.min, next);
                range.max = std::max(range.max, next);
            }
            const int x = Coordinate(r.left + static_cast<std::int64_t>(k));
            surface.moveTo(x, Coordinate(band.row(range.max)));
            surface.lineTo(x, Coordinate(band.row(range.min) + 1));
        }
    }
}

}  // namespace

void DrawPcm(CVarnel& record, Surface& surface, const Rect& r, const SpanDrawing& how) {
    // Storage released, then refilled: the list holds the points of this drawing only.
    std::vector<DrawPoint>().swap(record.drawPoints);
    const PcmSamples samples = PcmSamplesOf(record);
    if (!samples.payload || r.height <= 0 || r.width <= 0) return;
    const std::uint64_t length = how.span.to - how.span.from;
    if (how.envelope && length > static_cast<std::uint64_t>(r.width))
        DrawEnvelope(surface, r, samples, how.span, how.summary);
    else
        DrawSteps(record, surface, r, samples, how.span);
}

}  // namespace varnel::draw
