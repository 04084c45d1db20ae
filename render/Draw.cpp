// CVarnel::Draw: the record paints itself, black on the erased background, into the
// rectangle (left, top, right, bottom): the whole of its axis, or nothing when the
// axis is shorter than the rectangle is wide. DrawSpan draws a part of the axis, as a
// zoomed view does. Products of positions and widths are formed in 64 bits. Every
// read of the payload is checked against the signal buffer: a record whose header or
// tree head promises more than the buffer holds draws nothing of what is missing.
#include <vector>

#include "core/TreeFormat.h"
#include "core/Varnel.h"
#include "core/WaveHeader.h"
#include "platform/Surface.h"
#include "render/DrawParts.h"
#include "render/DrawSummary.h"

namespace varnel {

namespace {

bool IsDrawnTree(const CVarnel& record) {
    // A tree document's pointers exist only when its buffer holds both headers.
    return record.wavHeader.formatTag == WAVE_FORMAT_VARNEL && record.pBuffer.size() >= kTreeHeadersSize &&
           (record.treeHead.kind == TREE_MAXIMA || record.treeHead.kind == TREE_SKELETON ||
            record.treeHead.kind == TREE_FULL);
}

void DrawWith(CVarnel& record, Surface& surface, const draw::Rect& r, const draw::SpanDrawing& how) {
    if (record.wavHeader.formatTag == WAVE_FORMAT_PCM) {
        draw::DrawPcm(record, surface, r, how);
        return;
    }
    if (!IsDrawnTree(record) || r.height <= 0) return;
    if (record.treeHead.kind == TREE_FULL) draw::DrawSegments(record, surface, r, how);
    else draw::DrawLevels(record, surface, r, how);
}

}  // namespace

std::uint64_t AxisLength(const CVarnel& record) {
    if (record.wavHeader.formatTag == WAVE_FORMAT_PCM) return PcmSamplesOf(record).frames;
    return IsDrawnTree(record) ? record.treeHead.extent : 0;
}

std::uint64_t NarrowestSpan(int width) {
    const std::uint64_t w = width > 0 ? static_cast<std::uint64_t>(width) : 1;
    return std::max<std::uint64_t>(1, (w + kDeepestPixelsPerSample - 1) / kDeepestPixelsPerSample);
}

void DrawSpan(CVarnel& record, Surface& surface, int left, int top, int right, int bottom, Span span, bool envelope,
              const SampleSummary* summary) {
    const std::uint64_t length = AxisLength(record);
    if (span.from >= span.to || span.to > length) {
        std::vector<DrawPoint>().swap(record.drawPoints);
        return;
    }
    const draw::Rect r{left, top, std::int64_t{right} - left, std::int64_t{bottom} - top};
    DrawWith(record, surface, r, {span, span.from == 0 && span.to == length, envelope, summary});
}

}  // namespace varnel

void CVarnel::Draw(varnel::Surface& surface, int left, int top, int right, int bottom) {
    using namespace varnel;
    const draw::Rect r{left, top, std::int64_t{right} - left, std::int64_t{bottom} - top};
    const std::uint64_t length = AxisLength(*this);
    const bool pcm = wavHeader.formatTag == WAVE_FORMAT_PCM;
    // A record with fewer positions than the rectangle has columns is not drawn.
    if (r.width <= 0 || static_cast<std::uint64_t>(r.width) > length) {
        if (pcm) std::vector<DrawPoint>().swap(drawPoints);
        return;
    }
    DrawWith(*this, surface, r, {{0, length}, true, false, nullptr});
}
