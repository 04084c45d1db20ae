/*
 * Builds the strings that the import shows: signal lists, scale lines, refusals and counts. Each
 * is computed from its arguments alone, and the physical quantities pass through Number so that
 * they read alike in the list and the scale line.
 */
#include "io/ImportText.h"

#include <cstdio>
#include <cstring>

namespace varnel::io {

namespace {
// Keeps a refusal short for recordings with many signals; ListText does not use it and prints them
// all.
constexpr unsigned kListedLabels = 8;
}

// The search for the NUL stops at width, so a fixed-width field that fills its space without one
// is read no further. Only spaces are trimmed: "  Fp1   " keeps positions 2 to 4, and a field of
// blanks gives an empty string.
std::string Trimmed(const char* text, std::size_t width) {
    const void* nul = std::memchr(text, 0, width);
    std::size_t end = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : width;
    std::size_t begin = 0;
    while (begin < end && text[begin] == ' ') ++begin;
    while (end > begin && text[end - 1] == ' ') --end;
    return std::string(text + begin, end - begin);
}

std::string Number(double value) {
    char text[32];
    // Ten significant digits hide binary rounding, so 0.1 + 0.2 prints as 0.3, and the longest
    // result fits the buffer.
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

std::string SignalList(const ImportLayout& layout) {
    const auto n = layout.eegSignals.size();
    std::string text = "the file has " + std::to_string(n) + (n == 1 ? " signal" : " signals");
    // With nine signals, eight labels are listed and the line below adds the dots.
    for (std::size_t s = 0; s < n && s < kListedLabels; ++s) text += (s ? ", " : ": ") + layout.eegSignals[s].label;
    if (n > kListedLabels) text += ", ...";
    return text;
}

std::string ListText(const ImportLayout& layout) {
    if (layout.kind == ImportKind::Sound) {
        return layout.format + ", " + std::to_string(layout.channels) +
               (layout.channels == 1 ? " channel, " : " channels, ") + std::to_string(layout.rate) + " Hz, " +
               std::to_string(layout.frames) + " frames\n";
    }
    std::string text = layout.format + ", " + std::to_string(layout.eegSignals.size()) + " signals";
    if (layout.annotationSignals)
        text += " (and " + std::to_string(layout.annotationSignals) + " annotation signal" +
                (layout.annotationSignals == 1 ? "" : "s") + ", not importable)";
    text += "\nsignal\tlabel\tsamples/s\tdimension\tphysical min\tphysical max\n";
    for (std::size_t s = 0; s < layout.eegSignals.size(); ++s) {
        const ImportSignal& signal = layout.eegSignals[s];
        // Numbered from 1, to match the number that ImportChoice takes as its channel.
        text += std::to_string(s + 1) + '\t' + signal.label + '\t' + Number(signal.rate) + '\t' + signal.dimension +
                '\t' + Number(signal.physicalMin) + '\t' + Number(signal.physicalMax) + '\n';
    }
    return text;
}

std::string ScaleText(const PhysicalScale& scale, std::uint16_t bits) {
    // One 8-bit step spans 256 16-bit units, so 0.5 per unit becomes 128 per LSB. The offset
    // stays, being the physical value at sample zero; a stored byte of 130 counts as 2 and means
    // 256 plus the offset.
    const double perUnit = bits == 8 ? scale.perUnit * 256.0 : scale.perUnit;
    const std::string unit = scale.dimension.empty() ? "" : " " + scale.dimension;
    return "Physical scale: " + Number(perUnit) + unit + " per LSB, offset " + Number(scale.offset) + unit +
           " (physical = sample x scale + offset" + (bits == 8 ? ", 8-bit samples counted from 128)" : ")");
}

std::string ChoiceNeededText(const std::string& input, const ImportLayout& layout) {
    const std::string n = std::to_string(layout.channels);
    if (layout.kind == ImportKind::Sound)
        return input + " has " + n + " channels: choose one with --channel N (1 to " + n + ") or mix them with --mix";
    return input + " has " + n + " signals: choose one with --channel N (1 to " + n +
           ") or --label L (--list shows them)";
}

std::string ClippedText(std::uint64_t clipped) {
    return std::to_string(clipped) + (clipped == 1 ? " sample clipped" : " samples clipped");
}

}  // namespace varnel::io
