// Redrawing the maxima tree of a whole 10-minute recording (8000 Hz, 192 levels, about
// 9 records per sample in all, as a noisy recording gives) in a 640 x 480 view: the
// drawing summed up per column at several zooms against plotting every record of the
// shown levels, and the first paint of the document, which also finds the order of
// its levels. Prints the times and ratios measured in this run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "bench/Ratios.h"
#include "core/TreeFormat.h"
#include "core/Varnel.h"
#include "platform/headless/RasterSurface.h"
#include "render/DrawSpan.h"

namespace {

// A synthetic tree is built once as a complete in-memory image: headers, a table of level starts,
// then the records. Summed draws it through DrawSpan and Literal through EveryRecord, both over
// the same spans. main first times a single paint by hand on the fresh tree, then runs the
// registered benchmarks and prints each zoom's two times side by side. That order matters, because
// any earlier DrawSpan on the tree would already have found the order of its levels.
constexpr std::uint32_t kLength = 8000 * 600;
constexpr std::uint32_t kLevels = 192;
constexpr int kWidth = 640, kHeight = 480;

// Level l holds about 0.6 n / (1 + l / 4) extrema, spread with random gaps.
CVarnel& Tree() {
    static CVarnel record;
    if (record.pBuffer.size() != 0) return record;
    std::vector<std::uint64_t> counts(kLevels);
    std::uint64_t total = 0;
    // Clearing the lowest bit makes each count even. Level 0 gets 2,880,000 records and level 4
    // half as many; level 190 comes to 59,381 and is cut to 59,380.
    for (std::uint32_t l = 0; l < kLevels; ++l) total += counts[l] = static_cast<std::uint64_t>(0.6 * kLength / (1 + l / 4.0)) & ~1ull;
    // In 4-byte words: one table entry per level, then four words for each record, which holds two
    // 32-bit positions and a double.
    const std::uint64_t dataSize = (kLevels + 4 * total) * 4;
    record.pBuffer = varnel::HeapBlock::allocate(varnel::kTreeHeadersSize + dataSize, "Bad Memory Allocation");
    varnel::WaveHeader header{};
    varnel::SetId(header.riffId, "RIFF");
    varnel::SetId(header.waveId, "WAVE");
    varnel::SetId(header.fmtId, "fmt ");
    header.fmtSize = 16;
    header.formatTag = varnel::WAVE_FORMAT_VARNEL;
    header.channels = 1;
    header.sampleRate = 8000;
    header.bitsPerSample = 16;
    header.blockAlign = 2;
    header.byteRate = 16000;
    varnel::SetId(header.dataId, "xxxx");
    const varnel::TreeHead head = varnel::MakeTreeHead(varnel::TREE_MAXIMA, kLength, kLevels,
                                                       static_cast<std::uint32_t>(total), 0, 0, 0,
                                                       static_cast<std::uint32_t>(dataSize));
    std::memcpy(record.pBuffer.data(), &header, sizeof header);
    std::memcpy(record.pBuffer.data() + varnel::kHeaderSize, &head, sizeof head);
    std::uint8_t* table = record.pBuffer.data() + varnel::kTreeHeadersSize;
    std::uint8_t* recs = table + 4 * kLevels;
    std::mt19937 engine(5);
    std::uint64_t at = 0;
    for (std::uint32_t l = 0; l < kLevels; ++l) {
        // The table holds record indexes, not byte offsets. A level ends where the next one
        // starts, so no end is stored; EveryRecord takes count1 as the end of the last level.
        varnel::StoreU32(table, l, static_cast<std::uint32_t>(at));
        const double gap = static_cast<double>(kLength) / static_cast<double>(counts[l]);
        // The jitter stays below 0.9 of the gap, so positions never decrease within a level and
        // stay below kLength. On level 0, where the gap is about 1.67 samples, two neighbours can
        // still land on the same sample.
        std::uniform_real_distribution<double> jitter(0, gap * 0.9);
        // All positions of the level are drawn before any record is stored, because each record
        // needs the position after its own.
        std::vector<std::uint32_t> pos(counts[l]);
        for (std::uint64_t k = 0; k < counts[l]; ++k) pos[k] = static_cast<std::uint32_t>(static_cast<double>(k) * gap + jitter(engine));
        for (std::uint64_t k = 0; k < counts[l]; ++k) {
            const std::uint32_t next = pos[(k + 1) % counts[l]];
            // The middle lies halfway to the next record, and the last record wraps round to the
            // first. With the last at 4,799,990 and the first at 10, the unsigned subtraction plus
            // kLength gives 20, half of it is 10, and the modulo brings 4,800,000 back to 0.
            const std::uint32_t mid = k + 1 == counts[l] ? (pos[k] + ((next - pos[k] + kLength) >> 1)) % kLength
                                                         : pos[k] + ((next - pos[k]) >> 1);
            varnel::StoreRec(recs, at++, varnel::TreeRec{pos[k], mid, 1.0});
        }
    }
    std::memcpy(&record.wavHeader, &header, sizeof header);
    std::memcpy(&record.treeHead, &head, sizeof head);
    // EveryRecord reads pLevels1 and pRecs1, which are not assigned by hand here, so SetViews has
    // to run after the buffer and both headers are filled.
    record.SetViews();
    return record;
}

varnel::Span Zoomed(std::uint64_t zoom) {
    // The span keeps at least one sample per column, though the zooms used here stay above that:
    // 4096 still leaves 1171 samples. The view starts a third of the way into the remaining room,
    // so zoom 16 shows samples 1,500,000 to 1,800,000.
    const std::uint64_t length = std::max<std::uint64_t>(kLength / zoom, kWidth);
    const std::uint64_t from = (kLength - length) / 3;
    return {from, from + length};
}

// Every record of the shown levels plotted, as the level drawing defines it.
void EveryRecord(CVarnel& record, varnel::Surface& surface, varnel::Span span) {
    const varnel::TreeHead& head = record.treeHead;
    for (int row = 0; row < kHeight; ++row) {
        // With 192 levels on 480 rows a level covers two or three rows: rows 0 to 2 show level 0,
        // rows 3 and 4 level 1. Its records are read again for every one of those rows, whatever
        // the zoom.
        const std::uint64_t level = std::uint64_t{head.levels} * static_cast<std::uint64_t>(row) / kHeight;
        const std::uint64_t first = varnel::LoadU32(record.pLevels1, level);
        const std::uint64_t end = level + 1 < head.levels ? varnel::LoadU32(record.pLevels1, level + 1) : head.count1;
        for (std::uint64_t i = first; i < end; ++i) {
            const std::uint64_t p = varnel::LoadRec(record.pRecs1, i).mid;
            if (p < span.from || p >= span.to) continue;
            // Since p is below span.to, the column stays below kWidth.
            surface.setPixel(static_cast<int>((p - span.from) * kWidth / (span.to - span.from)), row, varnel::Rgb{});
        }
    }
}

void Summed(benchmark::State& state, std::uint64_t zoom) {
    CVarnel& tree = Tree();
    varnel::RasterSurface surface(kWidth, kHeight);
    varnel::DrawSpan(tree, surface, 0, 0, kWidth, kHeight, Zoomed(zoom), false);  // the order, found once
    for (auto _ : state) varnel::DrawSpan(tree, surface, 0, 0, kWidth, kHeight, Zoomed(zoom), false);
}

void Literal(benchmark::State& state, std::uint64_t zoom) {
    CVarnel& tree = Tree();
    varnel::RasterSurface surface(kWidth, kHeight);
    for (auto _ : state) EveryRecord(tree, surface, Zoomed(zoom));
}

std::string Name(const char* what, std::uint64_t zoom) { return std::string(what) + "/x" + std::to_string(zoom); }

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t zooms[] = {1, 16, 256, 4096};
    for (std::uint64_t zoom : zooms) {
        benchmark::RegisterBenchmark(Name("Summed", zoom).c_str(), Summed, zoom)->Unit(benchmark::kMillisecond);
        // The count is fixed at two passes because each one reads every shown level in full and is
        // slow.
        benchmark::RegisterBenchmark(Name("EveryRecord", zoom).c_str(), Literal, zoom)
            ->Unit(benchmark::kMillisecond)->Iterations(2);
    }
    benchmark::Initialize(&argc, argv);
    CVarnel& tree = Tree();
    // The first paint of the document, which finds the order of its levels.
    {
        // The surface is created before the clock starts, so only the drawing is timed. This is
        // measured by hand because a benchmark loop would repeat it, and just the first paint has
        // the order still to find.
        varnel::RasterSurface surface(kWidth, kHeight);
        const auto start = std::chrono::steady_clock::now();
        varnel::DrawSpan(tree, surface, 0, 0, kWidth, kHeight, Zoomed(1), false);
        const double first = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("first paint (finding the order of %u records): %.0f ms\n", tree.treeHead.count1, 1e3 * first);
    }
    varnel::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nmeasured in this run, %u records over %u levels, %d x %d view:\n", tree.treeHead.count1, kLevels,
                kWidth, kHeight);
    for (std::uint64_t zoom : zooms)
        std::printf("  zoom x%-5llu summed %7.2f ms, every record %8.1f ms: %6.1fx\n",
                    static_cast<unsigned long long>(zoom), 1e3 * reporter.seconds(Name("Summed", zoom)),
                    1e3 * reporter.seconds(Name("EveryRecord", zoom)),
                    reporter.ratio(Name("EveryRecord", zoom), Name("Summed", zoom)));
    return 0;
}
