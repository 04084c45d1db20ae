// TreeHistogram: the number of extrema of each channel at L smoothing levels, as a
// signal of one sample per level, and a power-law fit of the counts per channel.
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/AnalysisResults.h"
#include "analysis/MessageLine.h"
#include "analysis/StretchCheck.h"
#include "analysis/TreeNumbers.h"
#include "core/PcmHeader.h"
#include "core/Varnel.h"
#include "platform/Progress.h"
#include "platform/Services.h"
#include "platform/SlotBlocks.h"
#include "platform/WorkerPool.h"

using namespace varnel;

namespace {

// Least squares of ln(count) against ln(level) over the levels from L / 64 on: the
// exponent and the correlation. Level 0 enters when L < 64, and a level without
// extrema gives ln 0; the figures are then not finite and shown as printed. Returns
// the exponent and the correlation as shown.
std::pair<double, double> ShowPowerLaw(const double* counts, std::uint32_t L) {
    const std::uint32_t i0 = L >> 6;
    const double n = L - i0;
    double SX = 0, SY = 0, SXY = 0, SXX = 0, SYY = 0;
    for (std::uint32_t i = i0; i < L; ++i) {
        const double X = std::log(static_cast<double>(i));
        const double Y = std::log(counts[i]);
        SX += X;
        SY += Y;
        SXY += X * Y;
        SXX += X * X;
        SYY += Y * Y;
    }
    const double deg = (SX * SY - n * SXY) / (SX * SX - n * SXX);
    const double cov = SXY - SX * SY / n;
    const double sX = std::sqrt(SXX - SX * SX / n);
    const double sY = std::sqrt(SYY - SY * SY / n);
    const double r = cov / (sX * sY);
    messages().ok(MessageLine("deg=", "%g\n", deg) + MessageLine("korr=", "%g\n", -r));
    return {deg, -r};
}

}  // namespace

HeapBlock varnel::TreeHistogramResult(CVarnel& record, std::uint32_t first, std::uint32_t length,
                                      std::uint32_t interval, std::int16_t levels, bool showProgress) {
    if (!RequireStretch(record, first, length, interval) || !RequireLevels(record, levels)) return {};
    const std::uint32_t L = static_cast<std::uint32_t>(levels);
    std::optional<ProgressBar> bar;
    if (showProgress) bar.emplace(0, static_cast<int>(L), 1);

    const WaveHeader& source = *HeaderOf(record.pBuffer.data());
    const std::uint16_t C = source.channels;
    const std::uint16_t bits = source.bitsPerSample;

    HeapBlock result = HeapBlock::allocate(DoubleBufferBytes(std::uint64_t{L} * C), "Bad pvdData memory Allocation");
    const std::uint64_t valueBytes = 8ull * C * length;
    HeapBlock pvd1 = HeapBlock::allocate(DoubleBufferBytes(std::uint64_t{C} * length), "Bad pvd1Data memory Allocation");
    WaveHeader* header = HeaderOf(result.data());
    std::memcpy(header, record.pBuffer.data(), kHeaderSize);
    SetPcmFrame(*header, C, 16);
    SetPcmDataSize(*header, 2 * L * C);

    const std::uint32_t B = static_cast<std::uint32_t>((std::uint64_t{C} * bits * length) >> 3);
    record.DoubleFromPcm(pvd1.data(), record.pBuffer.data(), first, B, interval, bits, C, 0);
    WaveHeader* work = HeaderOf(pvd1.data());
    SetPcmDataSize(*work, B);
    double* counts = DoublesOf(result.data());
    for (std::uint64_t i = 0; i < std::uint64_t{L} * C; ++i) counts[i] = 0.0;

    const unsigned threads = WorkerThreads(record.settings);
    // Per slot: the smoothed copy (header image and doubles) and the counts. They come
    // before the jobs, which are stopped first on the way out.
    struct alignas(64) Counts {
        std::uint32_t n[2] = {0, 0};
    };
    const JobWindow window{1, kHeaderSize + valueBytes, 16};
    const std::size_t slots = OrderedJobs::SlotsFor(threads, window);
    SlotBlocks valueBlocks(slots, valueBytes, "Bad pvd2Data memory Allocation");
    std::vector<Counts> levelCounts(slots);
    // The levels are independent smoothings of copies of the unsmoothed stretch.
    OrderedJobs jobs(L, threads, window);
    jobs.start([&](std::size_t level, std::size_t s) {
        std::uint8_t* buffer = valueBlocks.fill(s, pvd1);  // the unsmoothed stretch
        record.SmoothGauss(DoublesOf(buffer), HeaderOf(buffer), static_cast<double>(level) / (L + 1.0), length,
                           &levelCounts[s].n[0], &levelCounts[s].n[1], nullptr, nullptr, 0, 0, 0);
    });
    for (std::uint32_t l = 0; l < L; ++l) {
        jobs.take(l);
        if (bar) bar->stepIt();
        for (std::uint16_t c = 0; c < C; ++c) counts[std::uint64_t{c} * L + l] = levelCounts[l % slots].n[c];
    }

    ResultNumbers* keep = ResultNumbersSink();
    if (keep) KeepTreeHistogram(*keep, counts, C, L, length, interval, source.sampleRate);
    for (std::uint16_t c = 0; c < C; ++c) {
        const auto [deg, korr] = ShowPowerLaw(counts + std::uint64_t{c} * L, L);
        if (keep) KeepPowerLaw(*keep, c, deg, korr);
    }
    record.RemoveMean(counts, header);
    record.NormalizeDoubles(counts, header);
    return result;
}

void CVarnel::TreeHistogram(std::uint32_t first, std::uint32_t length, std::uint32_t interval, std::int16_t levels,
                            bool /*logScale*/, bool showProgress) {
    pvdData.release();
    pvdData = TreeHistogramResult(*this, first, length, interval, levels, showProgress);
}
