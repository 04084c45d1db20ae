// Tree documents over a span of their position axis: a maxima tree or skeleton as
// the points of each level, row by row; a full tree as one stroke per node, cut at
// the edges of the rectangle when the span is a part of the axis. The levels stay
// rows whatever the span.
#include <cmath>
#include <cstdlib>

#include "core/TreeFormat.h"
#include "core/Varnel.h"
#include "platform/Surface.h"
#include "render/DrawParts.h"

namespace varnel::draw {

namespace {

// The column of position p: left + floor((p - from) x W / L), rounding down for
// positions left of the span too.
// The product takes 128 bits: positions and widths may each use 32.
__extension__ using Wide = __int128;
std::int64_t Column(const Rect& r, const Span& span, std::uint64_t p) {
    const Wide length = static_cast<Wide>(span.to - span.from);
    const Wide offset = (static_cast<Wide>(p) - static_cast<Wide>(span.from)) * r.width;
    const Wide q = offset / length;
    return r.left + static_cast<std::int64_t>(offset % length != 0 && offset < 0 ? q - 1 : q);
}

struct Stroke {
    std::int64_t x0, y0, x1, y1;
};

// Cuts the stroke to the columns [left, left + W); false when nothing of it is left.
bool CutToColumns(const Rect& r, Stroke& s) {
    const std::int64_t low = r.left, high = r.left + r.width - 1;
    if ((s.x0 < low && s.x1 < low) || (s.x0 > high && s.x1 > high)) return false;
    auto cut = [](std::int64_t& xa, std::int64_t& ya, std::int64_t xb, std::int64_t yb, std::int64_t at) {
        const double t = static_cast<double>(at - xa) / static_cast<double>(xb - xa);
        ya = static_cast<std::int64_t>(std::llround(static_cast<double>(ya) + t * static_cast<double>(yb - ya)));
        xa = at;
    };
    if (s.x0 < low) cut(s.x0, s.y0, s.x1, s.y1, low);
    if (s.x1 < low) cut(s.x1, s.y1, s.x0, s.y0, low);
    if (s.x0 > high) cut(s.x0, s.y0, s.x1, s.y1, high);
    if (s.x1 > high) cut(s.x1, s.y1, s.x0, s.y0, high);
    return true;
}

}  // namespace

void DrawLevels(CVarnel& record, Surface& surface, const Rect& r, const SpanDrawing& how) {
    const TreeHead& head = record.treeHead;
    const std::uint64_t levels = head.levels;
    const std::int64_t channels = record.wavHeader.channels;
    if (r.width <= 0 || levels == 0 || channels == 0) return;
    const std::int64_t band = r.height / channels;
    // A tree carries the tables of at most two channels.
    for (std::int64_t c = 0; c < std::min<std::int64_t>(channels, 2); ++c) {
        const std::uint8_t* table = c == 0 ? record.pLevels1 : record.pLevels2;
        const std::uint8_t* recs = c == 0 ? record.pRecs1 : record.pRecs2;
        const std::uint64_t n = c == 0 ? head.count1 : head.count2;
        if (!Inside(record.pBuffer, table, levels * 4) || !Inside(record.pBuffer, recs, n * sizeof(TreeRec)))
            continue;
        const std::int64_t yc = BandTop(r, c, channels);
        for (std::int64_t row = 0; row < band; ++row) {
            const std::uint64_t level =
                static_cast<std::uint64_t>(channels) * levels * static_cast<std::uint64_t>(row) /
                static_cast<std::uint64_t>(r.height);
            if (level >= levels) break;
            const std::uint64_t first = LoadU32(table, level);
            const std::uint64_t end = std::min<std::uint64_t>(level + 1 < levels ? LoadU32(table, level + 1) : n, n);
            for (std::uint64_t i = first; i < end; ++i) {
                const TreeRec rec = LoadRec(recs, i);
                const std::uint64_t p = head.kind == TREE_MAXIMA ? rec.mid : rec.pos;
                if (!how.whole && (p < how.span.from || p >= how.span.to)) continue;
                surface.setPixel(Coordinate(Column(r, how.span, p)), Coordinate(yc + row), Rgb{});
            }
        }
    }
}

void DrawSegments(CVarnel& record, Surface& surface, const Rect& r, const SpanDrawing& how) {
    const TreeHead& head = record.treeHead;
    const std::uint64_t extent = head.extent;
    const std::int64_t channels = record.wavHeader.channels;
    if (r.width <= 0 || channels == 0) return;
    const std::int64_t band = r.height / channels;
    const std::int64_t halfExtent = static_cast<std::int64_t>(extent / 2);
    for (std::int64_t c = 0; c < std::min<std::int64_t>(channels, 2); ++c) {
        const std::uint8_t* nodes = c == 0 ? record.pNodes1 : record.pNodes2;
        const std::uint32_t m = c == 0 ? 3u * head.count1 - head.top1 : 3u * head.count2 - head.top2;
        if (m < 2) continue;
        const std::uint64_t count = m / 2;
        if (!Inside(record.pBuffer, nodes, count * sizeof(TreeNode))) continue;
        const std::int64_t yc = BandTop(r, c, channels);
        auto row = [&](double scale, std::int64_t& y) {
            const double value = std::floor(scale * static_cast<double>(band));
            if (!std::isfinite(value) || std::fabs(value) > 1e9) return false;
            y = yc + static_cast<std::int64_t>(value);
            return true;
        };
        for (std::uint64_t j = 0; j < count; ++j) {
            const TreeNode node = LoadNode(nodes, j);
            const std::int32_t difference = static_cast<std::int32_t>(node.mid2Coarse - node.mid2Fine);
            if (std::llabs(std::int64_t{difference}) >= halfExtent) continue;
            Stroke s{Column(r, how.span, node.mid2Coarse), 0, Column(r, how.span, node.mid2Fine), 0};
            if (!row(node.scaleCoarse, s.y0) || !row(node.scaleFine, s.y1)) continue;
            if (!how.whole && !CutToColumns(r, s)) continue;
            surface.moveTo(Coordinate(s.x0), Coordinate(s.y0));
            surface.lineTo(Coordinate(s.x1), Coordinate(s.y1));
        }
    }
}

}  // namespace varnel::draw
