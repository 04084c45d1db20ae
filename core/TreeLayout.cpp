#include "core/TreeLayout.h"

#include <cstdio>
#include <vector>

namespace varnel {

namespace {

constexpr const char* kDamaged = "Damaged tree document: ";

std::string Problem(const char* what) { return std::string(kDamaged) + what; }

template <typename... Args>
std::string Problem(const char* format, Args... args) {
    char text[160];
    std::snprintf(text, sizeof text, format, args...);
    return std::string(kDamaged) + text;
}

// Kinds 0 and 1: each channel's level table never decreases and never points past
// the channel's record list.
std::optional<std::string> LevelTableProblem(const std::uint8_t* table, std::uint32_t levels,
                                             std::uint32_t records, int channel) {
    std::uint32_t previous = 0;
    for (std::uint32_t l = 0; l < levels; ++l) {
        std::uint32_t entry = LoadU32(table, l);
        if (entry < previous)
            return Problem("the level table of channel %d decreases at level %u.", channel, l);
        if (entry > records)
            return Problem("level %u of channel %d starts beyond its %u records.", l, channel, records);
        previous = entry;
    }
    return std::nullopt;
}

std::optional<std::string> MaximaTreeProblem(const WaveHeader& header, const TreeHead& head,
                                             const std::uint8_t* payload) {
    const std::uint64_t channels = header.channels;
    const std::uint64_t needed =
        (channels * head.levels + 4 * (std::uint64_t{head.count1} + head.count2)) * 4;
    if (needed > head.dataSize)
        return Problem("its level tables and records need %llu bytes, the payload holds %u.",
                       static_cast<unsigned long long>(needed), head.dataSize);
    if (auto p = LevelTableProblem(payload, head.levels, head.count1, 1)) return p;
    if (channels == 2)
        if (auto p = LevelTableProblem(payload + std::uint64_t{head.levels} * 4, head.levels, head.count2, 2))
            return p;
    return std::nullopt;
}

// Kind 2: a node either is a leaf (all three children -1) or names three nodes that
// come after it in the same array. Children after their parent also rule out cycles.
std::optional<std::string> NodeArrayProblem(const std::uint8_t* nodes, std::uint64_t count, int channel) {
    for (std::uint64_t i = 0; i < count; ++i) {
        TreeNode node = LoadNode(nodes, i);
        bool leaf = node.child[0] == -1 && node.child[1] == -1 && node.child[2] == -1;
        if (leaf) continue;
        for (std::int32_t child : node.child) {
            if (child < 0 || static_cast<std::uint64_t>(child) <= i || static_cast<std::uint64_t>(child) >= count)
                return Problem("node %llu of channel %d names child %d outside its array of %llu nodes.",
                               static_cast<unsigned long long>(i), channel, child,
                               static_cast<unsigned long long>(count));
        }
    }
    return std::nullopt;
}

// Kind 2, a channel of T roots: the first T nodes are the roots, which no node names
// as a child, and every later node is named by exactly one parent. (The full tree has
// T = 2; the complete full tree as many as its widest smoothing leaves extrema.)
std::optional<std::string> RootsProblem(const std::uint8_t* nodes, std::uint64_t count, std::uint32_t top,
                                        int channel) {
    if (count == 0) return std::nullopt;
    if (top > count)
        return Problem("channel %d names %u roots among its %llu nodes.", channel, top,
                       static_cast<unsigned long long>(count));
    std::vector<std::uint8_t> parents(count, 0);
    for (std::uint64_t i = 0; i < count; ++i) {
        const TreeNode node = LoadNode(nodes, i);
        if (node.child[0] == -1) continue;  // a leaf (NodeArrayProblem checked all three)
        for (std::int32_t child : node.child) {
            const auto c = static_cast<std::uint64_t>(child);
            if (c < top || parents[c]++ != 0)
                return Problem("node %lld of channel %d has a second parent or is a root named as a child.",
                               static_cast<long long>(child), channel);
        }
    }
    for (std::uint64_t i = top; i < count; ++i)
        if (parents[i] == 0)
            return Problem("node %llu of channel %d is neither a root nor any node's child.",
                           static_cast<unsigned long long>(i), channel);
    return std::nullopt;
}

std::optional<std::string> FullTreeProblem(const WaveHeader& header, const TreeHead& head,
                                           const std::uint8_t* payload) {
    auto nodes1 = FullTreeNodeCount(head.count1, head.top1);
    auto nodes2 = FullTreeNodeCount(head.count2, head.top2);
    if (!nodes1 || !nodes2) return Problem("its extremum counts do not give a node count.");
    const std::uint64_t needed = (*nodes1 + (header.channels == 2 ? *nodes2 : 0)) * sizeof(TreeNode);
    if (needed > head.dataSize)
        return Problem("its node arrays need %llu bytes, the payload holds %u.",
                       static_cast<unsigned long long>(needed), head.dataSize);
    if (auto p = NodeArrayProblem(payload, *nodes1, 1)) return p;
    if (header.channels == 2)
        if (auto p = NodeArrayProblem(payload + *nodes1 * sizeof(TreeNode), *nodes2, 2)) return p;
    if (auto p = RootsProblem(payload, *nodes1, head.top1, 1)) return p;
    if (header.channels == 2)
        if (auto p = RootsProblem(payload + *nodes1 * sizeof(TreeNode), *nodes2, head.top2, 2)) return p;
    return std::nullopt;
}

}  // namespace

std::optional<std::uint64_t> FullTreeNodeCount(std::uint32_t extrema, std::uint32_t top) {
    const std::uint64_t tripled = 3 * std::uint64_t{extrema};
    if (tripled > 0xFFFFFFFFull || top > tripled) return std::nullopt;
    return (tripled - top) / 2;
}

std::optional<std::string> TreeLayoutProblem(const WaveHeader& header, const TreeHead& head,
                                             const std::uint8_t* payload, std::size_t payloadBytes) {
    if (!IdIs(head.treeId, "TREE")) return Problem("its head is not a TREE chunk.");
    if (!IdIs(header.dataId, "xxxx")) return Problem("its marker chunk is not \"xxxx\".");
    if (header.dataSize != 0) return Problem("its marker chunk has size %u instead of 0.", header.dataSize);
    if (header.channels != 1 && header.channels != 2)
        return Problem("%u channels (1 or 2 expected).", unsigned{header.channels});
    if (header.bitsPerSample != 8 && header.bitsPerSample != 16)
        return Problem("%u bits per sample (8 or 16 expected).", unsigned{header.bitsPerSample});
    if (head.dataSize > payloadBytes)
        return Problem("its head announces %u payload bytes, %llu are present.", head.dataSize,
                       static_cast<unsigned long long>(payloadBytes));
    switch (head.kind) {
        case TREE_MAXIMA:
        case TREE_SKELETON:
            return MaximaTreeProblem(header, head, payload);
        case TREE_FULL:
            return FullTreeProblem(header, head, payload);
        default:
            return Problem("unknown kind %u.", unsigned{head.kind});
    }
}

}  // namespace varnel
