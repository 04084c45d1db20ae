// ExtractLevel: one level of a maxima tree or skeleton turned back into a signal of
// the analysed length, its extrema as knots joined smoothly (mode 0) or linearly.
#include "analysis/ExtractLevel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "analysis/AnalysisResults.h"
#include "analysis/LevelWalk.h"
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

// The level's knots per channel and the header of the signal they make.
struct Level {
    TypedArray<Knot> lists[2] = {{0, kKnotsFailed}, {0, kKnotsFailed}};
    const Knot* knots[2] = {nullptr, nullptr};
    std::uint32_t counts[2] = {0, 0};
    std::uint16_t channels = 0;
    std::uint32_t extent = 0;
    WaveHeader header{};
};

// Knot k: the level's extremum k, its height relative to the level's first one.
// Nothing, after the refusal is shown, when the record holds no such level or its
// signal could not be stored.
std::optional<Level> ReadLevel(const CVarnel& record, std::uint32_t level) {
    const TreeHead& head = record.treeHead;
    const bool tree = record.wavHeader.formatTag == WAVE_FORMAT_VARNEL && record.pBuffer.size() >= kTreeHeadersSize;
    if (tree && head.kind == TREE_FULL) {
        messages().refuse(kFullTreeHasNoLevels);
        return std::nullopt;
    }
    if (!tree || (head.kind != TREE_MAXIMA && head.kind != TREE_SKELETON) || !record.pLevels1 || !record.pRecs1) {
        messages().refuse(kNotALevelTree);
        return std::nullopt;
    }
    if (auto problem = TreeLayoutProblem(record.wavHeader, head, record.pBuffer.data() + kTreeHeadersSize,
                                         record.pBuffer.size() - kTreeHeadersSize)) {
        messages().refuse(*problem);
        return std::nullopt;
    }
    const std::uint32_t levels = head.levels;
    if (level >= levels) {
        char text[120];
        std::snprintf(text, sizeof text, "Level %u is outside the levels 0 to %u of this tree.", level,
                      levels ? levels - 1 : 0u);
        messages().refuse(text);
        return std::nullopt;
    }

    Level out;
    out.channels = record.wavHeader.channels;
    // The signal is as long as the head's extent says: refused before anything is
    // allocated when its samples could not be stored.
    out.extent = head.extent;
    const std::uint64_t dataSize = std::uint64_t{out.channels} * (record.wavHeader.bitsPerSample / 8u) * out.extent;
    if (dataSize > kLargestPcmPayload) {
        messages().refuse(kResultTooLarge);
        return std::nullopt;
    }
    const std::uint8_t* tables[2] = {record.pLevels1, record.pLevels2};
    const std::uint8_t* records[2] = {record.pRecs1, record.pRecs2};
    const std::uint32_t totals[2] = {head.count1, head.count2};
    std::uint32_t starts[2] = {0, 0};
    for (std::uint16_t c = 0; c < out.channels; ++c) {
        starts[c] = LoadU32(tables[c], level);
        const std::uint32_t end = level + 1 < levels ? LoadU32(tables[c], level + 1) : totals[c];
        out.counts[c] = end - starts[c];
    }
    for (std::uint16_t c = 0; c < out.channels; ++c) {
        out.lists[c] = TypedArray<Knot>(out.counts[c], kKnotsFailed);
        out.knots[c] = out.lists[c].data();
        double sum = 0.0;
        Knot* list = out.lists[c].data();
        for (std::uint32_t k = 0; k < out.counts[c]; ++k) {
            const TreeRec rec = LoadRec(records[c], std::uint64_t{starts[c]} + k);
            list[k].pos = rec.pos;
            list[k].height = sum;
            sum += rec.ampl;
        }
    }

    out.header = record.wavHeader;
    out.header.formatTag = WAVE_FORMAT_PCM;
    SetId(out.header.dataId, "data");
    SetPcmDataSize(out.header, static_cast<std::uint32_t>(dataSize));
    return out;
}

// The smallest and largest of a run of values as NormalizeDoubles finds them: the
// first value, then each strictly smaller or larger one.
struct Extremes {
    bool any = false;
    double smallest = 0.0, largest = 0.0;
    void add(double x) {
        if (!any) {
            smallest = largest = x;
            any = true;
        }
        if (x < smallest) smallest = x;
        if (x > largest) largest = x;
    }
};

// Frames made at once by the piecewise walk.
constexpr std::uint32_t kPiece = 1u << 14;

// Walks each channel of the level once, a piece at a time, handing each piece of
// values (values, count) to `use` in the order of the values in a double buffer:
// all of channel 1, then all of channel 2.
template <class Use>
void EachPiece(const Level& level, std::int16_t mode, double* piece, Use use) {
    for (std::uint16_t c = 0; c < level.channels; ++c) {
        LevelWalk walk(level.knots[c], level.counts[c], level.extent);
        for (std::uint32_t t = 0; t < level.extent; t += kPiece) {
            const std::uint32_t count = std::min(kPiece, level.extent - t);
            walk.fill(piece, count, mode);
            use(piece, count);
        }
    }
}

}  // namespace

HeapBlock varnel::ExtractLevelResult(CVarnel& record, std::uint32_t level, bool linear) {
    std::optional<Level> knots = ReadLevel(record, level);
    if (!knots) return {};
    const std::uint16_t channels = knots->channels;
    const std::uint32_t extent = knots->extent;
    HeapBlock result = HeapBlock::allocate(DoubleBufferBytes(std::uint64_t{channels} * extent), "Bad pvdData memory Allocation");
    WaveHeader* header = HeaderOf(result.data());
    std::memcpy(header, &knots->header, kHeaderSize);
    double* values = DoublesOf(result.data());
    if (!linear)
        record.SplineApprox(channels, knots->knots, knots->counts, values, extent);
    else
        record.LinearApprox(channels, knots->knots, knots->counts, values, extent);
    record.RemoveMean(values, header);
    record.NormalizeDoubles(values, header);
    return result;
}

void CVarnel::ExtractLevel(std::uint32_t level, std::int16_t mode) {
    pvdData.release();
    pvdData = ExtractLevelResult(*this, level, mode != 0);
}

namespace varnel {

// The same doubles as ExtractLevel, RemoveMean, NormalizeDoubles and the conversion
// of the result make, without ever holding them all: one walk adds up the mean and
// finds the extremes, one converts each piece into the signal.
bool ExtractLevelSignal(CVarnel& record, std::uint32_t level, std::int16_t mode, CVarnel& signal) {
    std::optional<Level> knots = ReadLevel(record, level);
    if (!knots) return false;
    const std::uint16_t channels = knots->channels;
    const WaveHeader& header = knots->header;
    // A piece of a double buffer: header, then kPiece values per channel.
    HeapBlock pieceBlock = HeapBlock::allocate(DoubleBufferBytes(std::uint64_t{channels} * kPiece), "Bad pvdData memory Allocation");
    double* piece = DoublesOf(pieceBlock.data());

    const std::uint64_t count = std::uint64_t{SamplesPerChannel(header)} * channels;
    double sum = 0.0;
    Extremes values;
    EachPiece(*knots, mode, piece, [&](const double* v, std::uint32_t n) {
        for (std::uint32_t i = 0; i < n; ++i) {
            sum += v[i];
            values.add(v[i]);
        }
    });
    // No values at all only for an extent of 0.
    const double mean = count ? sum / static_cast<double>(count) : 0.0;

    // A finite mean tells that every value is finite. Rounding is monotone: taking one
    // finite mean from finite values keeps their order, so the extremes once the mean
    // is removed are the extremes less the mean (a zero may change its sign, which
    // neither the comparison nor the gain sees). Only a mean that is not finite (a
    // head's amplitudes may overflow) needs a walk of its own.
    Extremes centred;
    if (std::isfinite(mean)) {
        centred = {values.any, values.smallest - mean, values.largest - mean};
    } else {
        EachPiece(*knots, mode, piece, [&](const double* v, std::uint32_t n) {
            for (std::uint32_t i = 0; i < n; ++i) centred.add(v[i] - mean);
        });
    }
    const double smallest = centred.smallest, largest = centred.largest;
    const bool scaled = count && smallest != largest;
    const double gain = scaled ? 2147483647.0 / std::fmax(std::fabs(smallest), std::fabs(largest)) : 1.0;

    // The channels walked side by side, each piece converted as a double buffer of
    // its own whose samples land at its frames.
    HeapBlock pcm = HeapBlock::allocate(kHeaderSize + std::uint64_t{header.dataSize}, "Bad Memory Reallocation");
    WaveHeader pieceHeader = header;
    std::optional<LevelWalk> walks[2];
    for (std::uint16_t c = 0; c < channels; ++c) walks[c].emplace(knots->knots[c], knots->counts[c], knots->extent);
    for (std::uint32_t t = 0; t < knots->extent; t += kPiece) {
        const std::uint32_t n = std::min(kPiece, knots->extent - t);
        for (std::uint16_t c = 0; c < channels; ++c) {
            double* v = piece + std::uint64_t{c} * n;
            walks[c]->fill(v, n, mode);
            for (std::uint32_t i = 0; i < n; ++i) {
                const double x = v[i] - mean;
                v[i] = scaled ? x * gain : x;
            }
        }
        pieceHeader.dataSize = n * channels * (header.bitsPerSample / 8u);
        std::memcpy(pieceBlock.data(), &pieceHeader, kHeaderSize);
        record.PcmFromDouble(pieceBlock.data(), pcm.data(), t, pieceHeader.dataSize, header.bitsPerSample, channels);
    }
    std::memcpy(pcm.data(), &header, kHeaderSize);

    signal.wavHeader = header;
    signal.pBuffer = std::move(pcm);
    signal.SetViews();
    return true;
}

}  // namespace varnel
