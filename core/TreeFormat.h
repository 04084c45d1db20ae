#pragma once
// Layout of tree documents: the TREEHEAD that follows the header image, the TREEREC
// lists of maxima trees and skeletons (kinds 0 and 1) and the TREENODE arrays of full
// trees (kind 2). Payload records may lie at any 4-byte offset, so they are read and
// written through memcpy (LoadRec/StoreRec, LoadNode/StoreNode).
#include <cstdint>
#include <cstring>

namespace varnel {

inline constexpr std::uint16_t TREE_MAXIMA = 0;
inline constexpr std::uint16_t TREE_SKELETON = 1;
inline constexpr std::uint16_t TREE_FULL = 2;

struct TreeHead {
    char treeId[4];           // "TREE"
    std::uint32_t chunkSize;  // 28
    std::uint16_t kind;
    std::uint16_t reserved;
    std::uint32_t extent;     // analysed length (kinds 0, 1) or twice it (kind 2)
    std::uint32_t levels;     // L for kinds 0, 1; 0 for kind 2
    std::uint32_t count1;
    std::uint32_t count2;
    std::uint32_t top1;
    std::uint32_t top2;
    char dataId[4];           // "data"
    std::uint32_t dataSize;   // payload bytes
};
static_assert(sizeof(TreeHead) == 44, "TREEHEAD is 44 bytes");

inline constexpr std::size_t kTreeHeadersSize = 88;  // header image + TREEHEAD

// One extremum as the counter lists it, and one TREEREC of a tree level: the same
// 16 bytes, the counter leaving the second word alone.
struct ExtremumRec {
    std::uint32_t pos;
    std::uint32_t mid;   // TREEREC only: midpoint to the next extremum of the level
    double ampl;         // counter: the value; TREEREC: `diff`, next value minus this one
};
static_assert(sizeof(ExtremumRec) == 16, "TREEREC is 16 bytes");
using TreeRec = ExtremumRec;

struct TreeNode {
    double scaleCoarse;
    double scaleFine;
    double meanCoarse;
    double meanFine;
    double diffCoarse;
    double diffFine;
    double splitValue;
    std::uint32_t mid2Coarse;
    std::uint32_t mid2Fine;
    std::uint32_t spanCoarse;
    std::uint32_t spanFine;
    std::uint32_t splitMid2;
    std::int32_t child[3];
};
static_assert(sizeof(TreeNode) == 88, "TREENODE is 88 bytes");

// A TREEHEAD with its chunk ids and chunk size filled in.
inline TreeHead MakeTreeHead(std::uint16_t kind, std::uint32_t extent, std::uint32_t levels, std::uint32_t count1,
                             std::uint32_t count2, std::uint32_t top1, std::uint32_t top2, std::uint32_t dataSize) {
    TreeHead h{};
    std::memcpy(h.treeId, "TREE", 4);
    h.chunkSize = 28;
    h.kind = kind;
    h.extent = extent;
    h.levels = levels;
    h.count1 = count1;
    h.count2 = count2;
    h.top1 = top1;
    h.top2 = top2;
    std::memcpy(h.dataId, "data", 4);
    h.dataSize = dataSize;
    return h;
}

inline TreeRec LoadRec(const std::uint8_t* list, std::uint64_t i) {
    TreeRec r;
    std::memcpy(&r, list + i * sizeof(TreeRec), sizeof r);
    return r;
}
inline void StoreRec(std::uint8_t* list, std::uint64_t i, const TreeRec& r) {
    std::memcpy(list + i * sizeof(TreeRec), &r, sizeof r);
}
inline TreeNode LoadNode(const std::uint8_t* nodes, std::uint64_t i) {
    TreeNode n;
    std::memcpy(&n, nodes + i * sizeof(TreeNode), sizeof n);
    return n;
}
inline void StoreNode(std::uint8_t* nodes, std::uint64_t i, const TreeNode& n) {
    std::memcpy(nodes + i * sizeof(TreeNode), &n, sizeof n);
}
inline std::uint32_t LoadU32(const std::uint8_t* table, std::uint64_t i) {
    std::uint32_t v;
    std::memcpy(&v, table + i * 4, 4);
    return v;
}
inline void StoreU32(std::uint8_t* table, std::uint64_t i, std::uint32_t v) {
    std::memcpy(table + i * 4, &v, 4);
}

}  // namespace varnel
