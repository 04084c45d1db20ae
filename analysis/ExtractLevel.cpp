// ExtractLevel: one level of a maxima tree or skeleton turned back into a signal of
// the analysed length, its extrema as knots joined smoothly (mode 0) or linearly.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/PcmHeader.h"
#include "core/TreeLayout.h"
#include "core/Varnel.h"
#include "platform/Services.h"
#include "platform/TypedArray.h"

using namespace varnel;

namespace {

constexpr const char* kFullTreeHasNoLevels = "A full tree has no levels to extract.";
constexpr const char* kNotALevelTree = "Levels can be extracted only from a maxima tree or skeleton.";

constexpr const char* kKnotsFailed = "Bad Level1 memory Allocation";

}  // namespace

void CVarnel::ExtractLevel(std::uint32_t level, std::int16_t mode) {
    pvdData.release();
    const bool tree = wavHeader.formatTag == WAVE_FORMAT_VARNEL && pBuffer.size() >= kTreeHeadersSize;
    if (tree && treeHead.kind == TREE_FULL) {
        messages().refuse(kFullTreeHasNoLevels);
        return;
    }
    if (!tree || (treeHead.kind != TREE_MAXIMA && treeHead.kind != TREE_SKELETON) || !pLevels1 || !pRecs1) {
        messages().refuse(kNotALevelTree);
        return;
    }
    if (auto problem = TreeLayoutProblem(wavHeader, treeHead, pBuffer.data() + kTreeHeadersSize,
                                         pBuffer.size() - kTreeHeadersSize)) {
        messages().refuse(*problem);
        return;
    }
    const std::uint32_t levels = treeHead.levels;
    if (level >= levels) {
        char text[120];
        std::snprintf(text, sizeof text, "Level %u is outside the levels 0 to %u of this tree.", level,
                      levels ? levels - 1 : 0u);
        messages().refuse(text);
        return;
    }

    const std::uint16_t channels = wavHeader.channels;
    const std::uint8_t* tables[2] = {pLevels1, pLevels2};
    const std::uint8_t* records[2] = {pRecs1, pRecs2};
    const std::uint32_t totals[2] = {treeHead.count1, treeHead.count2};
    std::uint32_t counts[2] = {0, 0};
    std::uint32_t starts[2] = {0, 0};
    for (std::uint16_t c = 0; c < channels; ++c) {
        starts[c] = LoadU32(tables[c], level);
        const std::uint32_t end = level + 1 < levels ? LoadU32(tables[c], level + 1) : totals[c];
        counts[c] = end - starts[c];
    }

    // Knot k: the level's extremum k, its height relative to the level's first one.
    TypedArray<Knot> lists[2] = {{counts[0], kKnotsFailed}, {channels == 2 ? counts[1] : 0u, kKnotsFailed}};
    const Knot* knots[2] = {lists[0].data(), lists[1].data()};
    for (std::uint16_t c = 0; c < channels; ++c) {
        double sum = 0.0;
        Knot* list = lists[c].data();
        for (std::uint32_t k = 0; k < counts[c]; ++k) {
            const TreeRec rec = LoadRec(records[c], std::uint64_t{starts[c]} + k);
            list[k].pos = rec.pos;
            list[k].height = sum;
            sum += rec.ampl;
        }
    }

    const std::uint32_t extent = treeHead.extent;
    HeapBlock result = HeapBlock::allocate(DoubleBufferBytes(std::uint64_t{channels} * extent), "Bad pvdData memory Allocation");
    WaveHeader* header = HeaderOf(result.data());
    std::memcpy(header, &wavHeader, kHeaderSize);
    header->formatTag = WAVE_FORMAT_PCM;
    SetId(header->dataId, "data");
    SetPcmDataSize(*header, static_cast<std::uint32_t>(channels * (wavHeader.bitsPerSample / 8u) * extent));
    double* values = DoublesOf(result.data());
    if (mode == 0)
        SplineApprox(channels, knots, counts, values, extent);
    else
        LinearApprox(channels, knots, counts, values, extent);
    RemoveMean(values, header);
    NormalizeDoubles(values, header);
    pvdData = std::move(result);
}
