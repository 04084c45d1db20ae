/*
 * Composes one line of text about a record from its format, its head and the command that made it.
 * ContentsText handles trees first, from the tree head alone, so they are described even without
 * an origin; other records need PCM data and an origin. OverStretch adds the part of the source
 * covered, and the frequency figures come from PositionScaleOf, so they agree with the ruler's
 * scale.
 */
#include "render/ResultContents.h"

#include <cstdio>

#include "core/TreeFormat.h"
#include "core/Varnel.h"
#include "core/WaveHeader.h"
#include "render/DrawSpan.h"
#include "render/ResultAxes.h"
#include "render/ResultOrigin.h"

namespace varnel {

namespace {

// " over samples 6089 to 12661 of demo.wav (0.552 to 1.148 s)"
std::string OverStretch(const ResultOrigin& origin) {
    // A length of 0 stands for the whole source, so no stretch is named.
    if (origin.empty() || origin.length == 0) return {};
    std::string text = " over samples " + std::to_string(origin.first) + " to " + std::to_string(origin.last());
    if (origin.interval > 1) text += " every " + std::to_string(origin.interval);
    text += " of " + origin.source;
    // The times need a rate to divide by; without one only the sample numbers appear.
    if (origin.sourceRate != 0) {
        char seconds[80];
        std::snprintf(seconds, sizeof seconds, " (%.3f to %.3f s)", static_cast<double>(origin.first) / origin.sourceRate,
                      static_cast<double>(origin.last()) / origin.sourceRate);
        text += seconds;
    }
    return text;
}

}  // namespace

std::string ContentsText(const CVarnel& record, const ResultOrigin& origin) {
    char text[200];
    if (record.wavHeader.formatTag == WAVE_FORMAT_VARNEL) {
        const TreeHead& head = record.treeHead;
        const char* name = head.kind == TREE_MAXIMA ? "Maxima tree" : head.kind == TREE_SKELETON ? "Maxima skeleton"
                         : head.kind == TREE_FULL   ? "Full tree"
                                                    : nullptr;
        if (!name) return {};
        // A full tree's extent counts half samples and is halved here, so an extent of 2000 reads
        // 1000 samples. The second channel's count joins as "+ n" only when there is one.
        if (head.kind == TREE_FULL)
            std::snprintf(text, sizeof text, "%s: %u%s%s nodes, %u samples", name, head.count1,
                          record.wavHeader.channels > 1 ? " + " : "",
                          record.wavHeader.channels > 1 ? std::to_string(head.count2).c_str() : "", head.extent / 2);
        else
            std::snprintf(text, sizeof text, "%s: %u levels, %u samples", name, head.levels, head.extent);
        return text + OverStretch(origin);
    }
    if (record.wavHeader.formatTag != WAVE_FORMAT_PCM || origin.empty()) return {};
    const std::uint64_t n = AxisLength(record);
    const std::string& command = origin.command;
    if (command == "FFT") {
        const PositionScale hz = PositionScaleOf(record, &origin, false);
        // The top frequency follows the samples present: 1000 of them at 44100 Hz end at 21533.2
        // Hz. A bin is two samples wide, hence twice the step.
        std::snprintf(text, sizeof text, "Spectrum: 0 to %.1f Hz, %.3f Hz a bin", hz.perPosition * static_cast<double>(n),
                      2 * hz.perPosition);
        return text + OverStretch(origin);
    }
    if (command == "Histogram" || command == "Histogram Log")
        return std::string(command == "Histogram" ? "Histogram" : "Log histogram") + ": 256 classes of the " +
               (origin.parameter("signal", 1) != 0 ? "samples" : "sample differences") + ", 8 samples a class";
    if (command == "Tree Histogram") return "Tree histogram: extrema at " + std::to_string(n) + " levels" + OverStretch(origin);
    if (command == "Full Histogram")
        return "Full histogram: " + std::to_string(n / 16) + " steps of vanished pairs, 16 samples a step" + OverStretch(origin);
    // The test for 0 keeps the unsigned n - 1 from wrapping to a huge lag.
    if (command == "Channel Correlation") return "Correlation: lags 0 to " + std::to_string(n == 0 ? 0 : n - 1);
    if (command == "Level") return "Level " + std::to_string(origin.level.value_or(0)) + OverStretch(origin);
    // Reached only by commands not matched above, so an import's units never replace a result's
    // own text.
    if (origin.physical) {
        std::snprintf(text, sizeof text, "1 step = %.6g %s", origin.physical->perUnit, origin.physical->unit.c_str());
        return text;
    }
    return {};
}

}  // namespace varnel
