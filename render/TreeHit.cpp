/*
 * Finds the tree record or node drawn nearest a pixel. The constructor checks that a channel's
 * tables lie inside the record's buffer and, for full trees, sorts the nodes into buckets by
 * scale. at() turns the pixel into a channel, a row and an axis position, then hands over to
 * node() for full trees or record() for the level-based kinds. Both measure distance in pixel
 * columns and read the tables again on each query, so the index must match the record's present
 * contents.
 */
#include "render/TreeHit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/TreeFormat.h"
#include "core/Varnel.h"
#include "render/DrawParts.h"

namespace varnel {

namespace {

const std::uint8_t* Table(const CVarnel& r, std::uint32_t c) { return c == 0 ? r.pLevels1 : r.pLevels2; }
const std::uint8_t* Recs(const CVarnel& r, std::uint32_t c) { return c == 0 ? r.pRecs1 : r.pRecs2; }
const std::uint8_t* Nodes(const CVarnel& r, std::uint32_t c) { return c == 0 ? r.pNodes1 : r.pNodes2; }
std::uint64_t Count(const CVarnel& r, std::uint32_t c) { return c == 0 ? r.treeHead.count1 : r.treeHead.count2; }

// The count follows from two fields of the head: a count of 10 with a top of 4 gives m = 26 and 13
// nodes.
std::uint64_t NodeCount(const CVarnel& r, std::uint32_t c) {
    const std::uint32_t m = c == 0 ? 3u * r.treeHead.count1 - r.treeHead.top1 : 3u * r.treeHead.count2 - r.treeHead.top2;
    return m < 2 ? 0 : m / 2;
}

}  // namespace

std::uint64_t StretchLength(const CVarnel& record) {
    if (record.wavHeader.formatTag != WAVE_FORMAT_VARNEL) return 0;
    const TreeHead& h = record.treeHead;
    // A full tree's extent is in half samples, unlike that of the other kinds.
    if (h.kind == TREE_FULL) return h.extent / 2;
    return h.kind == TREE_MAXIMA || h.kind == TREE_SKELETON ? h.extent : 0;
}

TreeHits::TreeHits(const CVarnel& record) : record_(record) {
    if (record.wavHeader.formatTag != WAVE_FORMAT_VARNEL) return;
    kind_ = record.treeHead.kind;
    length_ = StretchLength(record);
    // Tables exist for two channels only, so further ones are left out of the index.
    channels_ = std::min<int>(record.wavHeader.channels, 2);
    for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(channels_); ++c) {
        if (kind_ == TREE_FULL) {
            const std::uint64_t count = NodeCount(record, c);
            // A channel skipped here keeps its buckets empty, which node() takes as nothing to
            // find.
            if (!draw::Inside(record.pBuffer, Nodes(record, c), count * sizeof(TreeNode))) continue;
            buckets_[c].assign(kBuckets, {});
            widest_[c].assign(kBuckets, 0);
            for (std::uint64_t j = 0; j < count; ++j) {
                const TreeNode n = LoadNode(Nodes(record, c), j);
                // Written as negations so that a NaN scale is refused too; what passes satisfies 0
                // <= fine <= coarse <= 1, as the bucket numbers below need.
                if (!(n.scaleFine >= 0) || !(n.scaleCoarse <= 1.0) || n.scaleFine > n.scaleCoarse) continue;
                const std::uint64_t low = std::min(n.mid2Coarse, n.mid2Fine);
                const std::uint64_t wide = std::max(n.mid2Coarse, n.mid2Fine) - low;
                // The min is for a scale of exactly 1, which would otherwise land one past the
                // last bucket.
                const int b0 = std::min(kBuckets - 1, static_cast<int>(n.scaleFine * kBuckets));
                const int b1 = std::min(kBuckets - 1, static_cast<int>(n.scaleCoarse * kBuckets));
                // A node goes into every bucket its scales cross, so a query needs to look in just
                // one.
                for (int b = b0; b <= b1; ++b) {
                    buckets_[c][b].push_back({low, j});
                    // The widest stroke of a bucket tells node() how far left of the target its
                    // search must begin.
                    widest_[c][b] = std::max(widest_[c][b], wide);
                }
            }
            for (auto& bucket : buckets_[c])
                std::sort(bucket.begin(), bucket.end(), [](const Bucketed& a, const Bucketed& b) { return a.low < b.low; });
        } else if (kind_ == TREE_MAXIMA || kind_ == TREE_SKELETON) {
            // For these kinds the meaning of the buckets is reversed: empty is the normal state,
            // and a single bucket tells record() to give up.
            if (!draw::Inside(record.pBuffer, Table(record, c), std::uint64_t{record.treeHead.levels} * 4) ||
                !draw::Inside(record.pBuffer, Recs(record, c), Count(record, c) * sizeof(TreeRec)))
                buckets_[c].assign(1, {});  // marks the channel as unusable
        }
    }
}

std::optional<TreeItem> TreeHits::at(int x, int y, int width, int height, Span span, int tolerance) const {
    if (channels_ <= 0 || width <= 0 || height <= 0 || span.to <= span.from || x < 0 || y < 0 || y >= height)
        return std::nullopt;
    // Divides by the record's own channel count, not the clipped one, so the bands match all
    // channels; a pixel in a third channel's band finds nothing.
    const int band = height / record_.wavHeader.channels;
    if (band <= 0) return std::nullopt;
    const std::uint32_t c = static_cast<std::uint32_t>(y / band);
    if (c >= static_cast<std::uint32_t>(channels_)) return std::nullopt;
    const int row = y - static_cast<int>(std::int64_t{c} * height / record_.wavHeader.channels);
    const double perColumn = static_cast<double>(span.to - span.from) / width;
    // The axis position under the middle of the column.
    const double t = static_cast<double>(span.from) + (x + 0.5) * perColumn;
    if (kind_ == TREE_FULL) return node(c, row, band, t, tolerance, width, span);
    return record(c, row, height, t, perColumn, tolerance);
}

// Picks the level from the row, then the record nearest to t within it, and reports the stretch
// from that record to the next. With 2 channels of 192 levels on a height of 400, row 100 is level
// 2 x 192 x 100 / 400 = 96.
std::optional<TreeItem> TreeHits::record(std::uint32_t c, int row, int height, double t, double perColumn,
                                         int tolerance) const {
    if (!buckets_[c].empty()) return std::nullopt;  // tables outside the buffer
    const std::uint64_t levels = record_.treeHead.levels;
    if (levels == 0) return std::nullopt;
    // The drawing's row-to-level rule.
    const std::uint64_t level =
        static_cast<std::uint64_t>(record_.wavHeader.channels) * levels * row / static_cast<std::uint64_t>(height);
    if (level >= levels) return std::nullopt;
    const std::uint8_t* table = Table(record_, c);
    const std::uint8_t* recs = Recs(record_, c);
    const std::uint64_t n = Count(record_, c);
    // The table holds each level's first record, and a level ends where the next begins. Both ends
    // are clamped to the record count, so a table entry beyond it cannot lead the reads outside
    // the records.
    const std::uint64_t first = std::min<std::uint64_t>(LoadU32(table, level), n);
    const std::uint64_t end = std::min<std::uint64_t>(level + 1 < levels ? LoadU32(table, level + 1) : n, n);
    if (first >= end) return std::nullopt;
    auto plotted = [&](std::uint64_t i) {
        const TreeRec r = LoadRec(recs, i);
        return static_cast<std::uint64_t>(kind_ == TREE_MAXIMA ? r.mid : r.pos);
    };
    // The records are in order of pos, and so of mid but for the last one, which may wrap.
    const std::uint64_t sortedEnd = kind_ == TREE_MAXIMA && end - first > 1 ? end - 1 : end;
    std::uint64_t lo = first, hi = sortedEnd;
    // Ends with lo at the first sorted record whose plotted position is not below t, or at
    // sortedEnd when there is none.
    while (lo < hi) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        if (static_cast<double>(plotted(mid)) < t) lo = mid + 1;
        else hi = mid;
    }
    std::optional<std::uint64_t> best;
    double bestDistance = 0;
    auto consider = [&](std::uint64_t i) {
        if (i < first || i >= end) return;
        // Half a sample is added because a record is measured from the middle of its sample;
        // dividing by perColumn makes the distance one of columns, like the tolerance.
        const double d = std::fabs(static_cast<double>(plotted(i)) + 0.5 - t) / perColumn;
        if (!best || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    };
    // The nearest record is on one side of t or the other, so two candidates are enough, plus the
    // last one when it was kept out of the search.
    consider(lo);
    if (lo > first) consider(lo - 1);
    if (sortedEnd != end) consider(end - 1);
    if (!best || bestDistance > tolerance + 0.5) return std::nullopt;
    const TreeRec r = LoadRec(recs, *best);
    // The last record of a level is followed by its first, since the stretch is treated as a
    // circle.
    const TreeRec next = LoadRec(recs, *best + 1 < end ? *best + 1 : first);
    TreeItem item;
    item.channel = c;
    item.index = *best;
    item.level = static_cast<std::uint32_t>(level);
    item.from = r.pos;
    // The end may pass the stretch's length so that it stays above the start: with length 1000, a
    // record at 900 followed by one at 100 runs from 900 to 1100.
    item.to = next.pos > r.pos ? next.pos : std::uint64_t{next.pos} + length_;
    if (end - first == 1) item.to = r.pos + length_;
    item.point = plotted(*best);
    return item;
}

std::optional<TreeItem> TreeHits::node(std::uint32_t c, int row, int band, double t, int tolerance, int width,
                                       Span span) const {
    if (buckets_[c].empty()) return std::nullopt;
    // Uses the middle of the row, with scale 0 at the top of the band and 1 at its bottom.
    const int b = std::min(kBuckets - 1, static_cast<int>((row + 0.5) / band * kBuckets));
    const auto& bucket = buckets_[c][b];
    const double perColumn = static_cast<double>(span.to - span.from) / width;
    const double reach = tolerance * perColumn + 1;
    // Nodes whose stroke may come within reach of t.
    const double lowest = t - reach - static_cast<double>(widest_[c][b]);
    // The bucket is sorted by left ends only, so a wide stroke may start far to the left and still
    // pass t; starting lower by the widest width keeps it in the search.
    auto it = std::lower_bound(bucket.begin(), bucket.end(), lowest,
                               [](const Bucketed& e, double v) { return static_cast<double>(e.low) < v; });
    const std::int64_t halfExtent = record_.treeHead.extent / 2;
    std::optional<TreeItem> best;
    double bestDistance = 0;
    for (; it != bucket.end() && static_cast<double>(it->low) <= t + reach; ++it) {
        const TreeNode n = LoadNode(Nodes(record_, c), it->index);
        // A stroke whose ends lie half the extent or more apart is passed over, so it cannot be
        // picked in the middle of the axis.
        if (std::llabs(std::int64_t{static_cast<std::int32_t>(n.mid2Coarse - n.mid2Fine)}) >= halfExtent) continue;
        // The rows the drawing gives its ends; the stroke's column at this row.
        const double rowCoarse = std::floor(n.scaleCoarse * band), rowFine = std::floor(n.scaleFine * band);
        // One row of slack at each end makes very short strokes easier to hit.
        if (row < rowFine - 1 || row > rowCoarse + 1) continue;
        // Runs from 0 at the fine end to 1 at the coarse end: rows 10 to 30 give 0.25 at row 15,
        // so a middle going from 100 to 140 is 110 there. Ends on the same row take 0.5, which
        // avoids dividing by zero.
        const double along = rowCoarse == rowFine ? 0.5 : std::clamp((row - rowFine) / (rowCoarse - rowFine), 0.0, 1.0);
        const double mid2 = n.mid2Fine + along * (static_cast<double>(n.mid2Coarse) - n.mid2Fine);
        const double d = std::fabs(mid2 - t) / perColumn;
        if (d > tolerance + 0.5 || (best && d >= bestDistance)) continue;
        const double spanHere = n.spanFine + along * (static_cast<double>(n.spanCoarse) - n.spanFine);
        // mid2 is twice the middle, so a mid2 of 110 with a span of 10 starts at sample 50 and is
        // centred on 55.
        const double start = std::floor((mid2 - spanHere) / 2);
        TreeItem item;
        item.channel = c;
        item.index = it->index;
        item.scale = n.scaleFine + along * (n.scaleCoarse - n.scaleFine);
        // Adding the length first brings a start left of the stretch back into it: -20 with length
        // 1000 becomes 980. The end is counted on from there and may exceed the length.
        const double wrapped = std::fmod(start + static_cast<double>(length_), static_cast<double>(length_));
        item.from = static_cast<std::uint64_t>(wrapped);
        // A span that rounds to 0 still covers one sample, so the item is never empty.
        item.to = item.from + std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::llround(spanHere)));
        item.point = static_cast<std::uint64_t>(std::llround(mid2));
        best = item;
        bestDistance = d;
    }
    return best;
}

}  // namespace varnel
