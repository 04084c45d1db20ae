#include "analysis/MaximaLevels.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/PcmHeader.h"
#include "core/Varnel.h"
#include "platform/Failure.h"
#include "platform/MemoryUse.h"
#include "platform/Progress.h"
#include "platform/SlotBlocks.h"
#include "platform/WorkerPool.h"

namespace varnel {

namespace {

constexpr std::uint64_t kLargeSlot = std::uint64_t{64} << 20;

// The counts of the level in one slot, on a cache line of its own.
struct alignas(64) LevelCounts {
    std::uint32_t n[2] = {0, 0};
};

// How many levels of a long stretch run at once. Each holds a smoothed copy, the
// filtered path's transforms (about three times the copy, measured) and the extremum
// lists it fills (never more records than the unsmoothed stretch has): `levelBytes`.
// Beyond five levels for eight threads more levels at once gain little, the idle
// workers helping the running levels' transforms and sums, while each level holds its
// buffers; and together they take at most half the memory, two levels at least.
std::size_t LongLevelsAtOnce(unsigned threads, std::uint64_t levelBytes) {
    std::uint64_t most = std::max(2u, threads * 5 / 8);
    if (const std::uint64_t memory = PhysicalMemory()) most = std::min(most, memory / 2 / levelBytes);
    return static_cast<std::size_t>(std::max<std::uint64_t>(2, most));
}

}  // namespace

void RunMaximaLevels(CVarnel& record, std::uint32_t first, std::uint32_t length, std::uint32_t interval,
                     std::uint32_t L, ProgressBar* bar, MaximaLevelSink& sink) {
    const WaveHeader& source = *HeaderOf(record.pBuffer.data());
    const std::uint16_t C = source.channels;
    const std::uint16_t bits = source.bitsPerSample;
    const std::uint32_t B = static_cast<std::uint32_t>((std::uint64_t{C} * bits * length) >> 3);
    const std::uint64_t valueBytes = 8ull * C * length;

    HeapBlock pvd1 =
        HeapBlock::allocate(DoubleBufferBytes(std::uint64_t{C} * length), "Bad pvd1Data memory Allocation");
    std::memcpy(pvd1.data(), record.pBuffer.data(), kHeaderSize);
    record.DoubleFromPcm(pvd1.data(), record.pBuffer.data(), first, B, interval, bits, C, 0);
    WaveHeader* work = HeaderOf(pvd1.data());
    SetPcmDataSize(*work, B);
    const double* unsmoothed = DoublesOf(pvd1.data());

    std::uint32_t extrema[2] = {0, 0};
    record.CountMax(unsmoothed, work, &extrema[0], &extrema[1], nullptr, nullptr, 0);
    if (C == 1) extrema[1] = 0;
    sink.begin(*work, extrema);

    const unsigned threads = WorkerThreads(record.settings);
    // Per slot: the smoothed copy (header image and doubles), the extremum list of each
    // channel (room for every sample; only the pages a level fills are touched) and the
    // counts. They come before the jobs, which are stopped first on the way out.
    // A level costs a little more than the one before, so levels far ahead gain little
    // and their slots hold memory: two levels a thread ahead, one for a long stretch,
    // whose slots are large.
    const std::uint64_t listBytes = sizeof(ExtremumRec) * std::uint64_t{length};
    const std::uint64_t slotBytes = kHeaderSize + valueBytes + C * listBytes;
    JobWindow window{1, slotBytes, slotBytes >= kLargeSlot ? 1u : 2u};
    if (slotBytes >= kLargeSlot)
        window.most =
            LongLevelsAtOnce(threads, 4 * valueBytes + sizeof(ExtremumRec) * (std::uint64_t{extrema[0]} + extrema[1]));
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

    for (std::uint32_t l = 0; l < L; ++l) {
        jobs.take(l);
        if (bar) bar->stepIt();
        const std::size_t s = l % slots;
        for (int c = 0; c < C; ++c) {
            const std::uint32_t n = counts[s].n[c];
            if (n > extrema[c]) throw Failure(kMaximaMoreExtrema);
            sink.level(l, c, reinterpret_cast<const std::uint8_t*>(listOf(s, c)), n);
        }
    }
}

}  // namespace varnel
