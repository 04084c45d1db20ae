// FullHistogram: the bracket search of the full tree turned into a staircase signal,
// sixteen samples per number of vanished maximum-minimum pairs, each holding the
// smallest probed scale value at which exactly that many pairs have vanished.
#include <cstring>
#include <optional>

#include "analysis/AnalysisResults.h"
#include "analysis/Bisection.h"
#include "analysis/ChannelStretch.h"
#include "analysis/StretchCheck.h"
#include "analysis/TreeNumbers.h"
#include "core/PcmHeader.h"
#include "core/Varnel.h"
#include "platform/Progress.h"
#include "platform/Services.h"

using namespace varnel;

HeapBlock varnel::FullHistogramResult(CVarnel& record, std::uint32_t first, std::uint32_t length,
                                      std::uint32_t interval, bool showProgress) {
    if (!RequireStretch(record, first, length, interval)) return {};
    const std::uint16_t C = record.wavHeader.channels;
    const int steps = BisectionSteps(length);
    std::optional<ProgressBar> bar;
    ShowSearchProgress(bar, showProgress, C, steps);

    HeapBlock staircase;
    for (std::uint16_t c = 1; c <= C; ++c) {
        HeapBlock pvd1 = ChannelStretch(record, c, first, length, interval);
        std::uint32_t N = 0, unused = 0;
        record.CountMax(DoublesOf(pvd1.data()), HeaderOf(pvd1.data()), &N, &unused, nullptr, nullptr, 0);
        if (N < 2) {
            messages().refuse(kTooFewExtrema);
            return {};
        }
        // The probes smooth copies of the unsmoothed stretch.
        const ChannelBrackets brackets(record, pvd1, length, N, steps, bar ? &*bar : nullptr);
        const std::uint32_t half = brackets.half;
        const double* mas1 = brackets.mas1.data();
        messages().ok("ready");
        if (ResultNumbers* keep = ResultNumbersSink())
            KeepFullHistogramChannel(*keep, c, mas1, brackets.mas2.data(), half, length, interval,
                                     record.wavHeader.sampleRate);

        HeapBlock result = HeapBlock::allocate(DoubleBufferBytes(16ull * half), "Bad pvd2Data memory ReAllocation");
        WaveHeader* header = HeaderOf(result.data());
        std::memcpy(header, pvd1.data(), kHeaderSize);
        const std::uint16_t bits = header->bitsPerSample;
        header->channels = 1;
        SetPcmFrame(*header, 1, bits);
        SetPcmDataSize(*header, static_cast<std::uint32_t>(16ull * half * bits / 8));
        double* values = DoublesOf(result.data());
        for (std::uint32_t k = 0; k < half; ++k)
            for (int t = 0; t < 16; ++t) values[16ull * k + t] = mas1[k];
        record.NormalizeDoubles(values, header);
        // A stereo source hands over channel 2's staircase.
        staircase = std::move(result);
    }
    return staircase;
}

void CVarnel::FullHistogram(std::uint32_t first, std::uint32_t length, std::uint32_t interval,
                            std::int16_t /*levels*/, bool /*logScale*/, bool showProgress, std::uint16_t /*flag*/) {
    pvdData.release();
    pvdData = FullHistogramResult(*this, first, length, interval, showProgress);
}
