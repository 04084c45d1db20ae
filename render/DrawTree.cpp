// Tree documents over a span of their position axis: a maxima tree or skeleton as
// the points of each level, row by row (a level summed up per column, so a tree of a
// whole recording paints as fast as a short one); a full tree as one stroke per node, cut at
// the edges of the rectangle when the span is a part of the axis. The levels stay
// rows whatever the span.
#include <cmath>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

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

// The records of one level and the position each is drawn at (mid for a maxima tree,
// pos for a skeleton). Records first to end - 1; a first beyond end means none.
struct LevelRecords {
    const std::uint8_t* recs;
    std::uint64_t first, end;
    bool mid;
    std::uint64_t at(std::uint64_t i) const {
        const TreeRec rec = LoadRec(recs, i);
        return mid ? rec.mid : rec.pos;
    }
    // The first index in [lo, hi) whose position is not below p (positions non-decreasing there).
    std::uint64_t lowerBound(std::uint64_t lo, std::uint64_t hi, std::uint64_t p) const {
        while (lo < hi) {
            const std::uint64_t m = lo + (hi - lo) / 2;
            if (at(m) < p) lo = m + 1; else hi = m;
        }
        return lo;
    }
};

// Channel c's level table and records as the document holds them; nothing when the
// head's counts would reach outside the buffer.
struct ChannelTables {
    const std::uint8_t* table;
    const std::uint8_t* recs;
    std::uint64_t n;
};
std::optional<ChannelTables> TablesOf(const CVarnel& record, std::int64_t c) {
    const TreeHead& head = record.treeHead;
    const ChannelTables t{c == 0 ? record.pLevels1 : record.pLevels2, c == 0 ? record.pRecs1 : record.pRecs2,
                          c == 0 ? head.count1 : head.count2};
    if (!Inside(record.pBuffer, t.table, std::uint64_t{head.levels} * 4) ||
        !Inside(record.pBuffer, t.recs, t.n * sizeof(TreeRec)))
        return std::nullopt;
    return t;
}

// Whether the drawn positions of each level run in non-decreasing order (a maxima
// tree's last record, whose midpoint wraps round the cycle, left out), found once per
// tree document and kept for its next paints: a level in order is summed up per
// column by binary searches, so a paint costs the columns, not the records.
class LevelOrder {
public:
    bool sorted(int channel, std::uint64_t level) const {
        const std::vector<std::uint8_t>& v = sorted_[channel];
        return level < v.size() && v[level];
    }
    std::uint64_t fingerprint = 0;
    const std::uint8_t* buffer = nullptr;
    std::size_t size = 0;
    std::vector<std::uint8_t> sorted_[2];
};

// A digest of what the order depends on beyond the buffer's place and size: the head,
// the level tables and the ends of every level.
std::uint64_t Fingerprint(const CVarnel& record) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, std::size_t bytes) {
        const auto* b = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < bytes; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    const TreeHead& head = record.treeHead;
    mix(&head, sizeof head);
    for (int c = 0; c < std::min<int>(record.wavHeader.channels, 2); ++c) {
        const std::optional<ChannelTables> tables = TablesOf(record, c);
        if (!tables) continue;
        const auto [table, recs, n] = *tables;
        mix(table, std::uint64_t{head.levels} * 4);
        for (std::uint64_t l = 0; l < head.levels; ++l) {
            const std::uint64_t first = LoadU32(table, l);
            if (first < n) mix(recs + first * sizeof(TreeRec), sizeof(TreeRec));
        }
        if (n > 0) mix(recs + (n - 1) * sizeof(TreeRec), sizeof(TreeRec));
    }
    return h;
}

// Shared, so that a paint keeps the order it uses while another paint drops it.
std::shared_ptr<const LevelOrder> OrderOf(const CVarnel& record) {
    static std::mutex mutex;
    static std::deque<std::shared_ptr<const LevelOrder>> kept;  // the last few tree documents drawn
    const std::uint64_t fingerprint = Fingerprint(record);
    {
        const std::lock_guard<std::mutex> lock(mutex);
        for (const auto& o : kept)
            if (o->buffer == record.pBuffer.data() && o->size == record.pBuffer.size() && o->fingerprint == fingerprint)
                return o;
    }
    auto made = std::make_shared<LevelOrder>();
    LevelOrder& order = *made;
    order.buffer = record.pBuffer.data();
    order.size = record.pBuffer.size();
    order.fingerprint = fingerprint;
    const TreeHead& head = record.treeHead;
    for (int c = 0; c < std::min<int>(record.wavHeader.channels, 2); ++c) {
        const std::optional<ChannelTables> tables = TablesOf(record, c);
        if (!tables) continue;
        const auto [table, recs, n] = *tables;
        order.sorted_[c].assign(head.levels, 0);
        for (std::uint64_t l = 0; l < head.levels; ++l) {
            const std::uint64_t first = LoadU32(table, l);
            const std::uint64_t end = std::min<std::uint64_t>(l + 1 < head.levels ? LoadU32(table, l + 1) : n, n);
            const LevelRecords level{recs, first, end, head.kind == TREE_MAXIMA};
            const std::uint64_t last = level.mid && end > first ? end - 1 : end;
            bool inOrder = true;
            for (std::uint64_t i = first; i + 1 < last && inOrder; ++i) inOrder = level.at(i) <= level.at(i + 1);
            order.sorted_[c][l] = inOrder;
        }
    }
    const std::lock_guard<std::mutex> lock(mutex);
    if (kept.size() == 4) kept.pop_front();
    kept.push_back(made);
    return made;
}

// The columns of the pixels one level lights, in any order and possibly repeated:
// those of its records inside the span (all of them, when the span is the whole axis).
// A level in order needs one binary search per lit column: the first record of the
// next column follows from the column's right end.
void LevelColumns(const LevelRecords& level, bool sorted, const Rect& r, const SpanDrawing& how,
                  std::vector<std::int64_t>& columns) {
    const std::uint64_t from = how.span.from, to = how.span.to;
    auto direct = [&](std::uint64_t lo, std::uint64_t hi) {
        for (std::uint64_t i = lo; i < hi; ++i) {
            const std::uint64_t p = level.at(i);
            if (!how.whole && (p < from || p >= to)) continue;
            columns.push_back(Column(r, how.span, p));
        }
    };
    if (level.first >= level.end) return;
    const std::uint64_t count = level.end - level.first;
    if (!sorted || to <= from || count <= 2 * static_cast<std::uint64_t>(r.width)) {
        direct(level.first, level.end);
        return;
    }
    // A maxima tree's last record of the level is drawn on its own.
    const std::uint64_t last = level.mid ? level.end - 1 : level.end;
    direct(last, level.end);
    const std::uint64_t lo = level.lowerBound(level.first, last, from);
    const std::uint64_t hi = level.lowerBound(lo, last, to);
    if (how.whole) {
        direct(level.first, lo);
        direct(hi, last);
    }
    const Wide length = static_cast<Wide>(to - from);
    for (std::uint64_t i = lo; i < hi;) {
        const std::int64_t x = Column(r, how.span, level.at(i));
        columns.push_back(x);
        // The first position of column x + 1: from + ceil((x + 1 - left) x length / W).
        const Wide k = static_cast<Wide>(x - r.left + 1);
        const Wide start = static_cast<Wide>(from) + (k * length + r.width - 1) / r.width;
        if (start >= static_cast<Wide>(to)) break;
        i = level.lowerBound(i + 1, hi, static_cast<std::uint64_t>(start));
    }
}

}  // namespace

void DrawLevels(CVarnel& record, Surface& surface, const Rect& r, const SpanDrawing& how) {
    const TreeHead& head = record.treeHead;
    const std::uint64_t levels = head.levels;
    const std::int64_t channels = record.wavHeader.channels;
    if (r.width <= 0 || levels == 0 || channels == 0) return;
    const std::int64_t band = r.height / channels;
    const std::shared_ptr<const LevelOrder> order = OrderOf(record);
    // A tree carries the tables of at most two channels.
    for (std::int64_t c = 0; c < std::min<std::int64_t>(channels, 2); ++c) {
        const std::optional<ChannelTables> tables = TablesOf(record, c);
        if (!tables) continue;
        const auto [table, recs, n] = *tables;
        const std::int64_t yc = BandTop(r, c, channels);
        // A level shown on several rows is summed up once.
        std::uint64_t summed = levels;
        std::vector<std::int64_t> columns;
        for (std::int64_t row = 0; row < band; ++row) {
            const std::uint64_t level =
                static_cast<std::uint64_t>(channels) * levels * static_cast<std::uint64_t>(row) /
                static_cast<std::uint64_t>(r.height);
            if (level >= levels) break;
            if (level != summed) {
                const std::uint64_t first = LoadU32(table, level);
                const std::uint64_t end =
                    std::min<std::uint64_t>(level + 1 < levels ? LoadU32(table, level + 1) : n, n);
                LevelRecords records{recs, first, end, head.kind == TREE_MAXIMA};
                columns.clear();
                LevelColumns(records, order->sorted(static_cast<int>(c), level), r, how, columns);
                summed = level;
            }
            for (const std::int64_t x : columns) surface.setPixel(Coordinate(x), Coordinate(yc + row), Rgb{});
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
