/*
 * Builds one node array per channel and joins them into a single tree document. For each channel
 * the bracket search yields scale values, and the literal walk consumes the smoothings at those
 * scales. If that walk throws WalkFailure, the complete walk takes over with the same probes and
 * brackets. The probes hand results back strictly in the order they were added, so both walks
 * depend on adds and takes staying paired.
 */
#include "analysis/CompleteFullTree.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "analysis/Bisection.h"
#include "analysis/CompleteWalk.h"
#include "analysis/FullTreeDocument.h"
#include "analysis/FullTreeWalk.h"
#include "analysis/StretchCheck.h"
#include "core/Varnel.h"
#include "platform/Progress.h"

namespace varnel {

HeapBlock CompleteFullTreeResult(CVarnel& record, std::uint32_t first, std::uint32_t length, std::uint32_t interval,
                                 bool showProgress) {
    if (!RequireStretch(record, first, length, interval)) return {};
    const std::uint16_t C = record.wavHeader.channels;
    const int steps = BisectionSteps(length);
    std::optional<ProgressBar> bar;
    ShowSearchProgress(bar, showProgress, C, steps);

    std::vector<HeapBlock> nodeArrays;
    std::uint32_t extrema[2] = {0, 0}, tops[2] = {0, 0};
    for (std::uint16_t c = 1; c <= C; ++c) {
        HeapBlock pvd1;
        const std::uint32_t N = ReferenceStretch(record, c, first, length, interval, pvd1);
        // A channel without a usable reference ends the whole command, and nodes already built for
        // the first channel are dropped.
        if (N == 0) return {};
        ChannelBrackets brackets(record, pvd1, length, N, steps, bar ? &*bar : nullptr);
        const double* mas1 = brackets.mas1.data();
        const double* mas2 = brackets.mas2.data();
        const std::uint32_t half = brackets.half;

        // The full tree's walk first, over the same lists as there. They are added a
        // few at a time ahead of the walk, which may stop at any of them.
        const std::vector<double> walkScales = WalkScales(mas1, mas2, half);
        std::size_t added = 0;
        // Limits smoothings wasted if the walk stops early, and stays within what the probes
        // accept: 6 extrema give a capacity of 6, while 100 give 100 and the limit is 16.
        const std::size_t ahead = std::min<std::size_t>(16, brackets.probes.capacity());
        try {
            nodeArrays.push_back(LiteralWalk(N, mas1, mas2, half, length, [&](ExtremumList& list) {
                // Topping up before each take keeps the oldest waiting probe the one for the list
                // the walk asks for next.
                while (added < walkScales.size() && brackets.probes.waiting() < ahead)
                    brackets.probes.add(walkScales[added++]);
                const std::uint32_t count = brackets.probes.take();
                list.assign(brackets.probes.records(), count);
            }, false));
            extrema[c - 1] = N;
            tops[c - 1] = 2;
            continue;
        } catch (const WalkFailure&) {
            while (brackets.probes.waiting() > 0) brackets.probes.take();
        }
        // The probes left over from the stopped walk have been taken by now; otherwise the first
        // take here would return a list for one of the old scales.
        ChannelTree tree = CompleteWalk(brackets.probes, BracketScales(mas1, mas2, half), length);
        nodeArrays.push_back(std::move(tree.nodes));
        extrema[c - 1] = tree.leaves;
        tops[c - 1] = tree.roots;
    }
    return FullTreeDocument(record, nodeArrays, extrema, tops, length);
}

void CompleteFullTree(CVarnel& record, std::uint32_t first, std::uint32_t length, std::uint32_t interval,
                      bool showProgress) {
    // The old result is freed before the new one is computed, so after a refusal the record holds
    // an empty result and not the previous tree.
    record.pvdData.release();
    record.pvdData = CompleteFullTreeResult(record, first, length, interval, showProgress);
}

}  // namespace varnel
