/*
 * Turns a tree document into a table: TreeTable checks the layout, then hands the payload to
 * NodeTable for a full tree or to LevelTable for the records of the other kinds, which are grouped
 * by level. Both keep pointers into the record's buffer and compute rows when asked, channel 1's
 * first and channel 2's after them, with numbering that starts again at 0 in each channel.
 * NodeTable finds the parents once, when it is built. LevelTable works in blocks, so that a
 * level's width is computed once for a run of its records.
 */
#include "io/ExportTrees.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/TreeFormat.h"
#include "core/TreeLayout.h"
#include "core/Varnel.h"
#include "dsp/SmoothingWidth.h"
#include "io/LevelTable.h"
#include "platform/Failure.h"

namespace varnel::io {

namespace {

constexpr const char* kNoRecords = "Nothing to export: the tree document holds no records.";

struct Channel {
    const std::uint8_t* table = nullptr;  // level table (kinds 0, 1)
    const std::uint8_t* items = nullptr;  // records or nodes
    std::uint64_t count = 0;
};

// Kind 2: channel, node, parent (-1 for the two top nodes), the three children (-1 for
// a leaf), leaf, and both ends of the segment: scale value and Gaussian width, mean,
// difference, span, the midpoint in samples (half the doubled one), the doubled
// midpoint as stored; then the split value and midpoint.
class NodeTable final : public ExportTable {
public:
    NodeTable(const TreeHead& head, const WaveHeader& header, const std::uint8_t* payload, std::uint64_t nodes1,
              std::uint64_t nodes2, StretchPlace place)
        : length_(head.extent / 2), place_(place), rate_(header.sampleRate) {
        channels_[0] = {nullptr, payload, nodes1};
        // Channel 2's nodes lie straight behind channel 1's; a mono tree leaves the second count
        // at 0, so that it adds no rows.
        if (header.channels == 2) channels_[1] = {nullptr, payload + nodes1 * sizeof(TreeNode), nodes2};
        // The document names children only; the parents are found once, 4 bytes a node.
        parents_.assign(rows(), -1);
        // One array serves both channels in row order, but the stored parent is numbered within
        // its channel. With 40 nodes in channel 1, child 9 of channel 2's node 5 sets parents_[49]
        // to 5.
        for (int c = 0; c < 2; ++c) {
            const std::uint64_t base = c ? channels_[0].count : 0;
            for (std::uint64_t i = 0; i < channels_[c].count; ++i) {
                const TreeNode node = LoadNode(channels_[c].items, i);
                for (const std::int32_t child : node.child)
                    if (child >= 0) parents_[base + static_cast<std::uint64_t>(child)] = static_cast<std::int32_t>(i);
            }
        }
        // These 7 columns, 8 for each end and 3 for the split make 26, in the order in which row
        // writes them; the two lists have to change together.
        for (const char* name : {"channel", "node", "parent", "child0", "child1", "child2", "leaf"})
            fields_.push_back({name, "", true, true});
        for (const char* end : {"coarse", "fine"}) {
            const std::string e = end;
            fields_.push_back({"scale_" + e, "", false, true});
            fields_.push_back({"width_" + e, "samples", false, true});
            fields_.push_back({"width_" + e + "_time", "s", false, true});
            fields_.push_back({"mean_" + e, "", false, true});
            fields_.push_back({"diff_" + e, "", false, true});
            fields_.push_back({"span_" + e, "samples", true, true});
            fields_.push_back({"mid_" + e, "samples", false, true});
            fields_.push_back({"mid2_" + e, "half samples", true, true});
        }
        fields_.push_back({"split_value", "", false, true});
        fields_.push_back({"split_mid", "samples", false, true});
        fields_.push_back({"split_mid2", "half samples", true, true});
    }
    const std::vector<ExportField>& fields() const override { return fields_; }
    std::uint64_t rows() const override { return channels_[0].count + channels_[1].count; }
    void row(std::uint64_t r, double* v) const override {
        const int c = r < channels_[0].count ? 0 : 1;
        const std::uint64_t i = c ? r - channels_[0].count : r;
        const TreeNode n = LoadNode(channels_[c].items, i);
        const bool leaf = n.child[0] == -1 && n.child[1] == -1 && n.child[2] == -1;
        double* p = v;
        for (const double value : {double(c + 1), double(i), double(parents_[r]), double(n.child[0]),
                                   double(n.child[1]), double(n.child[2]), leaf ? 1.0 : 0.0})
            *p++ = value;
        const double scales[] = {n.scaleCoarse, n.scaleFine}, means[] = {n.meanCoarse, n.meanFine};
        const double diffs[] = {n.diffCoarse, n.diffFine};
        // A doubled midpoint may be odd: 7 half samples are written as 3.5 samples, so mid is not
        // an integer column while mid2 is.
        const std::uint32_t spans[] = {n.spanCoarse, n.spanFine}, mids[] = {n.mid2Coarse, n.mid2Fine};
        for (int e = 0; e < 2; ++e) {
            // The stored scale goes through log2(1 + scale), so 0 gives 0 and 3 gives 2. The width
            // is in analysed samples, and interval / rate turns it into seconds: 10 samples at
            // interval 4 and 8000 Hz are 0.005 s.
            const double sigma = WideGaussSigma(std::log2(1.0 + scales[e]), length_);
            for (const double value : {scales[e], sigma, sigma * place_.interval / rate_, means[e], diffs[e],
                                       double(spans[e]), mids[e] / 2.0, double(mids[e])})
                *p++ = value;
        }
        *p++ = n.splitValue;
        *p++ = n.splitMid2 / 2.0;
        *p++ = n.splitMid2;
    }

private:
    std::uint32_t length_;
    StretchPlace place_;
    double rate_;
    Channel channels_[2];
    std::vector<std::int32_t> parents_;
    std::vector<ExportField> fields_;
};

}  // namespace

std::unique_ptr<ExportTable> TreeTable(const CVarnel& record, const StretchPlace& place) {
    TreeHead head;
    std::memcpy(&head, PayloadOf(record.pBuffer.data()), sizeof head);
    const std::uint8_t* payload = record.pBuffer.data() + kTreeHeadersSize;
    // Has to stay ahead of all that uses the head's counts: the pointers and node counts below are
    // taken from them without a test against the buffer's size.
    if (auto problem = TreeLayoutProblem(record.wavHeader, head, payload, record.pBuffer.size() - kTreeHeadersSize))
        throw Failure(*problem);
    std::unique_ptr<ExportTable> table;
    if (head.kind == TREE_FULL) {
        const std::uint64_t nodes1 = *FullTreeNodeCount(head.count1, head.top1);
        const std::uint64_t nodes2 = record.wavHeader.channels == 2 ? *FullTreeNodeCount(head.count2, head.top2) : 0;
        table = std::make_unique<NodeTable>(head, record.wavHeader, payload, nodes1, nodes2, place);
    } else {
        // Each row looks up the start of its level, so records without levels cannot be read.
        if (head.levels == 0) throw Failure(kNoRecords);
        const std::uint64_t L = head.levels;
        const std::uint16_t C = record.wavHeader.channels;
        // The payload holds one table of L 4-byte starts per channel, then channel 1's 16-byte
        // records, then channel 2's. With L = 10, two channels and count1 = 100, the second table
        // is at byte 40, the records at 80 and channel 2's at 80 + 1600 = 1680.
        auto channel = [&](int c) {
            LevelRecords ch;
            const std::uint8_t* levelTable = payload + (c ? 4 * L : 0);
            for (std::uint64_t l = 0; l < L; ++l) ch.starts.push_back(LoadU32(levelTable, l));
            ch.items = payload + 4 * L * C + (c ? 16ull * head.count1 : 0);
            ch.count = c ? head.count2 : head.count1;
            return ch;
        };
        table = std::make_unique<LevelTable>(head.levels, head.extent, record.wavHeader.sampleRate, channel(0),
                                             C == 2 ? channel(1) : LevelRecords{}, place);
    }
    if (table->rows() == 0) throw Failure(kNoRecords);
    return table;
}

LevelTable::LevelTable(std::uint32_t levels, std::uint32_t extent, double sampleRate, LevelRecords channel1,
                       LevelRecords channel2, StretchPlace place)
    : levels_(levels), extent_(extent), place_(place), rate_(sampleRate) {
    channels_[0] = std::move(channel1);
    channels_[1] = std::move(channel2);
    // The columns stand in the order of v[0] to v[11] in fill.
    for (const char* name : {"channel", "level"}) fields_.push_back({name, "", true, true});
    fields_.push_back({"smoothing", "", false, true});
    fields_.push_back({"width", "samples", false, true});
    fields_.push_back({"width_time", "s", false, true});
    fields_.push_back({"record", "", true, true});
    fields_.push_back({"pos", "samples", true, true});
    fields_.push_back({"time", "s", false, true});
    fields_.push_back({"mid", "samples", true, true});
    fields_.push_back({"diff", "", false, true});
    fields_.push_back({"kind", "", true, true});
    fields_.push_back({"next", "", true, true});
}

// The level whose first record is the last one not after i; records ahead of level
// 0's first (a table that does not start at 0) count as level 0.
std::uint32_t LevelTable::LevelOf(const LevelRecords& ch, std::uint64_t i) const {
    // upper_bound needs ascending starts and finds the first one above i; the level is the one
    // before it. With starts 0, 5, 5, 9 and i = 5 that is level 2, as level 1 is empty.
    const auto after = std::upper_bound(ch.starts.begin(), ch.starts.end(), i);
    return after == ch.starts.begin() ? 0 : static_cast<std::uint32_t>(after - ch.starts.begin() - 1);
}

void LevelTable::fill(int c, std::uint64_t i, std::uint32_t level, std::uint64_t start, std::uint64_t end, double x,
                      double sigma, double* v) const {
    const TreeRec rec = LoadRec(channels_[c].items, i);
    v[0] = c + 1;
    v[1] = level;
    v[2] = x;
    v[3] = sigma;
    v[4] = sigma * place_.interval / rate_;
    v[5] = static_cast<double>(i);
    v[6] = rec.pos;
    // With first 1000, interval 4 and 8000 Hz, pos 20 is (1000 + 80) / 8000 = 0.135 s. The cast
    // comes before the product, so that it cannot wrap as an integer.
    v[7] = (place_.first + static_cast<double>(rec.pos) * place_.interval) / rate_;
    v[8] = rec.mid;
    v[9] = rec.ampl;
    // The sign turns round: a negative diff gives 1, a positive one -1.
    v[10] = rec.ampl < 0 ? 1 : rec.ampl > 0 ? -1 : 0;
    // The records of a level form a ring: with start 5 and end 9, record 5 leads to 6 and the
    // last, 8, back to 5. Records ahead of level 0's start just step on by one.
    v[11] = static_cast<double>(i + 1 < end || i < start ? i + 1 : start);
}

void LevelTable::row(std::uint64_t r, double* v) const { rowsFrom(r, 1, v); }

void LevelTable::rowsFrom(std::uint64_t first, std::size_t count, double* v) const {
    const std::uint32_t L = levels_;
    const std::size_t width = fields_.size();
    while (count > 0) {
        const int c = first < channels_[0].count ? 0 : 1;
        const LevelRecords& ch = channels_[c];
        std::uint64_t i = c ? first - channels_[0].count : first;
        // A run stays within one channel: with 100 records in channel 1, five rows from 98 on are
        // 2 of channel 1, then 3 from channel 2's record 0.
        const std::size_t run = static_cast<std::size_t>(std::min<std::uint64_t>(count, ch.count - i));
        if (run == 0) return;  // past the last row
        std::uint32_t level = LevelOf(ch, i);
        for (std::size_t k = 0; k < run;) {
            const std::uint64_t start = ch.starts[level];
            const std::uint64_t end = level + 1 < L ? ch.starts[level + 1] : ch.count;
            // Smoothing starts at 0 and stays below 1: with L = 9, level 3 gives 3 / 10 = 0.3 and
            // the last level 0.8.
            const double x = static_cast<double>(level) / (L + 1.0);
            const double sigma = NarrowGaussSigma(x, extent_);
            // The rows of this level in the run (i is below the level's end).
            const std::uint64_t stop = std::min<std::uint64_t>(end, i + (run - k));
            for (; i < stop; ++i, ++k, v += width) fill(c, i, level, start, end, x, sigma, v);
            // Searched again rather than stepped by one, so that levels without records are passed
            // over.
            if (k < run) level = LevelOf(ch, i);
        }
        first += run;
        count -= run;
    }
}

}  // namespace varnel::io
