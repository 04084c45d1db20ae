#pragma once
// What a tree picture shows under a point: the record of a maxima tree or skeleton
// drawn nearest to it on the level of its row, or the full-tree node whose stroke passes
// nearest to it at the scale of its row, with the stretch of the analysed signal it
// stands for. The inverse of the drawing (DrawTree.cpp): the same bands, rows and columns.
#include <cstdint>
#include <optional>
#include <vector>

#include "render/DrawSpan.h"

class CVarnel;

namespace varnel {

struct TreeItem {
    std::uint32_t channel = 0;  // 0 or 1
    std::uint64_t index = 0;    // in the channel's record list or node array
    std::uint32_t level = 0;    // kinds 0 and 1
    double scale = 0;           // kind 2: the scale value of the row
    // The positions of the analysed stretch it covers, [from, to) (to may pass the
    // stretch's length: the stretch is cyclic): from an extremum to the next one of its
    // level; a node's segment at the row's scale.
    std::uint64_t from = 0, to = 0;
    std::uint64_t point = 0;    // where it is drawn, in positions of the picture's axis
    bool operator==(const TreeItem&) const = default;
};

// The analysed stretch's length of a tree document (its extent, halved for a full
// tree); 0 for anything else.
std::uint64_t StretchLength(const CVarnel& record);

class TreeHits {
public:
    // Indexes the record's tree (nothing for a signal or a damaged head); the record
    // must stay unchanged while this is used.
    explicit TreeHits(const CVarnel& record);

    // The item under (x, y) of a picture `width` x `height` showing `span` of the axis,
    // within `tolerance` columns; nothing when none is that near.
    std::optional<TreeItem> at(int x, int y, int width, int height, Span span, int tolerance = 4) const;

private:
    struct Bucketed {
        std::uint64_t low;  // the smaller doubled midpoint of the node
        std::uint64_t index;
    };
    std::optional<TreeItem> record(std::uint32_t c, int row, int height, double t, double perColumn,
                                   int tolerance) const;
    std::optional<TreeItem> node(std::uint32_t c, int row, int band, double t, int tolerance, int width,
                                 Span span) const;

    const CVarnel& record_;
    int channels_ = 0;
    std::uint16_t kind_ = 0;
    std::uint64_t length_ = 0;
    static constexpr int kBuckets = 256;
    // Per channel and scale bucket, the nodes alive there by their smaller midpoint,
    // and the widest stroke of the bucket.
    std::vector<std::vector<Bucketed>> buckets_[2];
    std::vector<std::uint64_t> widest_[2];
};

}  // namespace varnel
