// MaximaTree: the extrema of every channel of a stretch at L smoothing levels, as a
// tree document of kind 0 (maxima tree) or 1 (maxima skeleton).
#include <cstring>
#include <optional>
#include <vector>

#include "analysis/AnalysisResults.h"
#include "analysis/MessageLine.h"
#include "analysis/StretchCheck.h"
#include "core/PcmHeader.h"
#include "core/Varnel.h"
#include "platform/Failure.h"
#include "platform/Progress.h"
#include "platform/Services.h"
#include "platform/SlotBlocks.h"
#include "platform/WorkerPool.h"

using namespace varnel;

namespace {

constexpr const char* kBadKind = "A maxima tree is of kind 0 (tree) or 1 (skeleton).";
constexpr const char* kMoreExtrema =
    "A smoothing level has more extrema than the unsmoothed stretch: the tree cannot hold them.";

// The counts of the level in one slot, on a cache line of its own.
struct alignas(64) LevelCounts {
    std::uint32_t n[2] = {0, 0};
};

}  // namespace

HeapBlock varnel::MaximaTreeResult(CVarnel& record, std::uint32_t first, std::uint32_t length, std::uint32_t interval,
                           std::int16_t levels, bool showProgress, std::uint16_t kind) {
    if (!RequireStretch(record, first, length, interval) || !RequireLevels(record, levels)) return {};
    if (kind != TREE_MAXIMA && kind != TREE_SKELETON) {
        messages().refuse(kBadKind);
        return {};
    }
    const std::uint32_t L = static_cast<std::uint32_t>(levels);
    std::optional<ProgressBar> bar;
    if (showProgress) bar.emplace(0, static_cast<int>(L & 0xFFFF), 1);

    const WaveHeader& source = *HeaderOf(record.pBuffer.data());
    const std::uint16_t C = source.channels;
    const std::uint16_t bits = source.bitsPerSample;
    const std::uint32_t B = static_cast<std::uint32_t>((std::uint64_t{C} * bits * length) >> 3);
    const std::uint64_t valueBytes = 8ull * C * length;

    HeapBlock pvd1 = HeapBlock::allocate(DoubleBufferBytes(std::uint64_t{C} * length), "Bad pvd1Data memory Allocation");
    std::memcpy(pvd1.data(), record.pBuffer.data(), kHeaderSize);
    record.DoubleFromPcm(pvd1.data(), record.pBuffer.data(), first, B, interval, bits, C, 0);
    WaveHeader* work = HeaderOf(pvd1.data());
    SetPcmDataSize(*work, B);
    const double* unsmoothed = DoublesOf(pvd1.data());

    std::uint32_t extrema[2] = {0, 0};
    record.CountMax(unsmoothed, work, &extrema[0], &extrema[1], nullptr, nullptr, 0);
    if (C == 1) extrema[1] = 0;

    const std::uint64_t total = std::uint64_t{extrema[0]} * L + (C == 2 ? std::uint64_t{extrema[1]} * L : 0);
    const std::uint64_t tables = std::uint64_t{C} * L;
    HeapBlock tree = HeapBlock::allocate(kTreeHeadersSize + (tables + 4 * total) * 4, "Bad Treevoid memory Allocation");
    AskForLargePages(tree);  // this thread fills it while the levels are being smoothed
    messages().ok(MessageLine("Huge size:", "%llu\n", static_cast<unsigned long long>(16 * total)));

    WaveHeader* header = HeaderOf(tree.data());
    std::memcpy(header, work, kHeaderSize);
    header->formatTag = WAVE_FORMAT_VARNEL;
    SetId(header->dataId, "xxxx");
    header->dataSize = 0;
    TreeHead head = MakeTreeHead(kind, length, L, extrema[0], extrema[1], 0, 0,
                                 static_cast<std::uint32_t>((tables + 4 * total) * 4));

    // The level tables start at 0. Every record slot that survives the final shrink is
    // written in full by the level loop, so the record area needs no clearing.
    std::uint8_t* payload = tree.data() + kTreeHeadersSize;
    std::memset(payload, 0, tables * 4);
    std::uint8_t* levelTables[2] = {payload, payload + std::uint64_t{L} * 4};
    std::uint8_t* recordArea = payload + tables * 4;
    std::uint8_t* records[2] = {recordArea, recordArea + std::uint64_t{extrema[0]} * L * sizeof(TreeRec)};

    const unsigned threads = WorkerThreads(record.settings);
    // Per slot: the smoothed copy (header image and doubles), the extremum list of each
    // channel (room for every sample) and the counts.
    // They come before the jobs, which are stopped first on the way out.
    const std::uint64_t listBytes = sizeof(ExtremumRec) * std::uint64_t{length};
    const JobWindow window{1, kHeaderSize + valueBytes + C * listBytes, 16};
    const std::size_t slots = OrderedJobs::SlotsFor(threads, window);
    SlotBlocks valueBlocks(slots, valueBytes, "Bad pvd2Data memory Allocation");
    SlotBlocks listBlocks(slots, C * listBytes, "Bad Level1 memory Allocation", SlotLayout::Array);
    std::vector<LevelCounts> counts(slots);
    auto listOf = [&](std::size_t slot, int c) {
        return listBlocks.array<ExtremumRec>(slot) + static_cast<std::uint64_t>(c) * length;
    };
    // The levels are independent smoothings of copies of the unsmoothed stretch.
    OrderedJobs jobs(L, threads, window);
    jobs.start([&](std::size_t level, std::size_t s) {
        std::uint8_t* buffer = valueBlocks.fill(s, pvd1);  // the unsmoothed stretch
        double* values = DoublesOf(buffer);
        std::uint32_t* n = counts[s].n;
        record.SmoothGaussNarrow(values, HeaderOf(buffer), static_cast<double>(level) / (L + 1.0), length, &n[0], &n[1],
                          listOf(s, 0), listOf(s, C == 2 ? 1 : 0), 0, 0, 0);
        // The level's TREERECs, in place of its extremum records (record k needs record
        // k + 1, still unchanged, and the last one record 0, kept aside). The records
        // are read through memcpy, as every record of a tree payload.
        for (int c = 0; c < C; ++c) {
            const std::uint32_t count = n[c];
            auto* list = reinterpret_cast<std::uint8_t*>(listOf(s, c));
            const ExtremumRec zeroth = count > 0 ? LoadRec(list, 0) : ExtremumRec{};
            for (std::uint32_t k = 0; k < count; ++k) {
                const ExtremumRec here = LoadRec(list, k);
                const ExtremumRec next = k + 1 == count ? zeroth : LoadRec(list, k + 1);
                TreeRec rec{};
                rec.pos = here.pos;
                rec.mid = k + 1 == count ? (here.pos + ((next.pos - here.pos + length) >> 1)) % length
                                         : here.pos + ((next.pos - here.pos) >> 1);
                rec.ampl = next.ampl - here.ampl;
                StoreRec(list, k, rec);
            }
        }
    });

    std::uint32_t stored[2] = {0, 0};
    for (std::uint32_t l = 0; l < L; ++l) {
        jobs.take(l);
        if (bar) bar->stepIt();
        const std::size_t s = l % slots;
        for (int c = 0; c < C; ++c) {
            const std::uint32_t n = counts[s].n[c];
            if (n > extrema[c]) throw Failure(kMoreExtrema);
            if (l + 1 < L) StoreU32(levelTables[c], l + 1, LoadU32(levelTables[c], l) + n);
            std::memcpy(records[c] + std::uint64_t{stored[c]} * sizeof(TreeRec), listOf(s, c), n * sizeof(TreeRec));
            stored[c] += n;
        }
    }

    if (C == 2 && stored[1] > 0)
        std::memmove(recordArea + std::uint64_t{stored[0]} * sizeof(TreeRec), records[1],
                     std::uint64_t{stored[1]} * sizeof(TreeRec));
    const std::uint64_t kept = std::uint64_t{stored[0]} + stored[1];
    head.count1 = stored[0];
    head.count2 = stored[1];
    head.dataSize = static_cast<std::uint32_t>((tables + 4 * kept) * 4);
    std::memcpy(PayloadOf(tree.data()), &head, sizeof head);
    tree.resize(kTreeHeadersSize + head.dataSize, "Bad Treevoid memory ReAllocation");
    messages().ok(MessageLine("New Huge size:", "%llu\n", static_cast<unsigned long long>(16 * kept)));
    return tree;
}

void CVarnel::MaximaTree(std::uint32_t first, std::uint32_t length, std::uint32_t interval, std::int16_t levels,
                         bool /*logScale*/, bool showProgress, std::uint16_t kind) {
    pvdData.release();
    pvdData = MaximaTreeResult(*this, first, length, interval, levels, showProgress, kind);
}
