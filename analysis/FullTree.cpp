// FullTree: the genealogy of the segments between consecutive extrema of each channel
// from the coarsest smoothing (two extrema) to the finest, as a tree document of
// kind 2. A bracket search finds the scale ranges at which a given number of
// maximum-minimum pairs has vanished; a walk from coarse to fine matches the extrema
// of neighbouring ranges and splits one segment into three at every new pair.
#include <optional>
#include <vector>

#include "analysis/AnalysisResults.h"
#include "analysis/Bisection.h"
#include "analysis/FullTreeDocument.h"
#include "analysis/FullTreeWalk.h"
#include "analysis/StretchCheck.h"
#include "core/Varnel.h"
#include "platform/Progress.h"

using namespace varnel;

HeapBlock varnel::FullTreeResult(CVarnel& record, std::uint32_t first, std::uint32_t length, std::uint32_t interval,
                                 bool showProgress) {
    if (!RequireStretch(record, first, length, interval)) return {};
    const std::uint16_t C = record.wavHeader.channels;
    const int steps = BisectionSteps(length);
    std::optional<ProgressBar> bar;
    ShowSearchProgress(bar, showProgress, C, steps);

    std::vector<HeapBlock> nodeArrays;
    std::uint32_t extrema[2] = {0, 0};
    const std::uint32_t tops[2] = {2, 2};
    for (std::uint16_t c = 1; c <= C; ++c) {
        HeapBlock pvd1;
        const std::uint32_t N = ReferenceStretch(record, c, first, length, interval, pvd1);
        if (N == 0) return {};
        ChannelBrackets brackets(record, pvd1, length, N, steps, bar ? &*bar : nullptr);
        const double* mas1 = brackets.mas1.data();
        const double* mas2 = brackets.mas2.data();
        const std::uint32_t half = brackets.half;

        // Every list of the walk is a smoothing at a scale value the search has fixed,
        // so they are all added to the probes at once and taken in the walk's order.
        // The walk holds two lists at a time, the two the probes keep.
        for (double s : WalkScales(mas1, mas2, half)) brackets.probes.add(s);
        nodeArrays.push_back(LiteralWalk(N, mas1, mas2, half, length, [&](ExtremumList& list) {
            const std::uint32_t count = brackets.probes.take();
            list.assign(brackets.probes.records(), count);
        }, true));
        extrema[c - 1] = N;
    }
    return FullTreeDocument(record, nodeArrays, extrema, tops, length);
}

void CVarnel::FullTree(std::uint32_t first, std::uint32_t length, std::uint32_t interval, std::int16_t /*levels*/,
                       bool /*logScale*/, bool showProgress, std::uint16_t /*flag*/) {
    pvdData.release();
    pvdData = FullTreeResult(*this, first, length, interval, showProgress);
}
