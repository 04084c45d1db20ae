/*
 * Turns a record and its origin into linear scales for positions and values, and writes scaled
 * positions as text. PositionScaleOf goes by the record's format first and the origin's command
 * second, and falls back to the signal's own time. ValueScaleOf hands on units the origin already
 * carries, while SpectrumDecibels computes such units from kept log magnitudes. PositionText
 * applies a scale and passes long times to ClockText; ClockStep picks round label steps. Nothing
 * is remembered between calls.
 */
#include "render/ResultAxes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/ResultNumbers.h"
#include "core/TreeFormat.h"
#include "core/Varnel.h"
#include "core/WaveHeader.h"
#include "render/DrawSpan.h"

namespace varnel {

namespace {

bool IsTree(const CVarnel& record) { return record.wavHeader.formatTag == WAVE_FORMAT_VARNEL; }

bool Is(const ResultOrigin* origin, const char* command) { return origin && origin->command == command; }

bool IsTreeCommand(const ResultOrigin* origin) {
    return origin && (origin->command == "Maxima Tree" || origin->command == "Maxima Skeleton" ||
                      origin->command == "Full Tree" || origin->command == "Complete Full Tree");
}

// Doubles from 1, so 0 and 1 both give 1, 1000 gives 1024 and 1024 stays as it is.
std::uint64_t PowerOfTwoAtLeast(std::uint64_t n) {
    std::uint64_t N = 1;
    while (N < n) N <<= 1;
    return N;
}

PositionScale Counted(const char* unit, const char* name, double offset, double perPosition) {
    PositionScale scale;
    scale.unit = unit;
    scale.name = name;
    scale.offset = offset;
    scale.perPosition = perPosition;
    scale.whole = true;
    return scale;
}

// Samples of a source (or of the signal itself) from `first`, `perPosition` apart, in
// samples or, with a rate, in seconds.
PositionScale SourceTime(double first, double perPosition, std::uint32_t rate, bool seconds, double length) {
    // Without a rate there is no time to show, so the samples are counted even when seconds are
    // asked for.
    if (!seconds || rate == 0) return Counted("samples", "position (samples)", first, perPosition);
    PositionScale scale;
    scale.unit = "s";
    scale.name = "time (s)";
    scale.offset = first / rate;
    scale.perPosition = perPosition / rate;
    scale.seconds = true;
    // The end of the axis decides, not its length: a 10 s stretch that starts at 55 s ends at 65 s
    // and is written as a clock.
    scale.clock = scale.offset + length * scale.perPosition >= kClockSeconds;
    return scale;
}

}  // namespace

PositionScale PositionScaleOf(const CVarnel& record, const ResultOrigin* origin, bool seconds) {
    // An empty origin is treated like a missing one, so the tests below need only check for null.
    if (origin && origin->empty()) origin = nullptr;
    const double length = static_cast<double>(AxisLength(record));
    if (IsTree(record)) {
        // A full tree counts half samples of its stretch.
        const double half = record.treeHead.kind == TREE_FULL ? 0.5 : 1.0;
        // Without a tree command the place in a source is unknown, so the positions count from 0
        // within the tree itself.
        if (!IsTreeCommand(origin)) return Counted("samples", "position (samples)", 0, half);
        const double interval = static_cast<double>(origin->interval);
        return SourceTime(static_cast<double>(origin->first), half * interval, origin->sourceRate, seconds,
                          length);
    }
    const std::uint32_t rate = record.wavHeader.sampleRate;
    if (Is(origin, "FFT")) {
        // Bin k of the N-point transform (N the power of two that holds the n samples)
        // is drawn two samples wide and stands for k x rate / N.
        PositionScale scale;
        scale.unit = "Hz";
        scale.name = "frequency (Hz)";
        // With 1000 samples at 44100 Hz, N is 1024 and a position is 44100 / 2048 = 21.53 Hz, so
        // bin 1, at position 2, reads 43.07 Hz.
        scale.perPosition = static_cast<double>(rate) / (2.0 * static_cast<double>(PowerOfTwoAtLeast(AxisLength(record))));
        return scale;
    }
    if (Is(origin, "Histogram") || Is(origin, "Histogram Log")) {
        // Eight samples a class; the classes of 8-bit samples are their bytes, all
        // others are signed about class 0.
        const bool bytes = origin->sourceBits == 8 && origin->parameter("signal", 1) != 0;
        // With the offset of -128, position 1024 reads class 0, since 1024 / 8 is 128.
        return Counted("class", "amplitude class", bytes ? 0 : -128, 1.0 / 8);
    }
    if (Is(origin, "Tree Histogram")) return Counted("level", "level", 0, 1);
    if (Is(origin, "Full Histogram")) return Counted("pairs", "vanished pairs", 0, 1.0 / 16);
    if (Is(origin, "Channel Correlation")) return Counted("lag", "lag (samples)", 0, 1);
    if (Is(origin, "Level"))
        return SourceTime(static_cast<double>(origin->first), static_cast<double>(origin->interval),
                          origin->sourceRate, seconds, length);
    return SourceTime(0, 1, rate, seconds, length);
}

ValueScale ValueScaleOf(const CVarnel& record, const ResultOrigin* origin, bool decibels) {
    ValueScale scale;
    if (!origin || record.wavHeader.formatTag != WAVE_FORMAT_PCM) return scale;
    // A spectrum without decibel units falls back to the physical ones, so asking for decibels
    // does no harm to other records.
    const std::optional<PhysicalUnits>& units = decibels && origin->decibels ? origin->decibels : origin->physical;
    if (!units) return scale;
    scale.unit = units->unit;
    scale.perSample = units->perUnit;
    scale.offset = units->offset;
    return scale;
}

// Finds the line from a 16-bit sample back to dB by undoing the centring and scaling: the sample
// times 65536 / gain, plus the mean, is the log magnitude, and 20 times that less the full scale
// level is dBFS.
std::optional<PhysicalUnits> SpectrumDecibels(const ResultNumbers& numbers, std::uint64_t samplesPerChannel) {
    const NumberColumn* channel = nullptr;
    const NumberColumn* magnitude = nullptr;
    for (const NumberColumn& column : numbers.columns) {
        if (column.name == "channel") channel = &column;
        if (column.name == "log10_magnitude") magnitude = &column;
    }
    if (!channel || !magnitude || magnitude->values.empty() || samplesPerChannel == 0) return std::nullopt;
    // Sample i of a channel holds bin i / 2: every bin twice, the last one once when
    // the count is odd.
    const std::uint64_t rows = magnitude->values.size();
    // The last row's channel number serves as the channel count, so the rows must be grouped by
    // channel and numbered from 1.
    const double channels = channel->values.back();
    const std::uint64_t perChannel = static_cast<std::uint64_t>(static_cast<double>(rows) / channels);
    double sum = 0;
    for (std::uint64_t r = 0; r < rows; ++r) {
        const std::uint64_t bin = r % perChannel;
        // For 5 samples, bins 0 and 1 count twice, bin 2 once and later bins not at all; the inner
        // min keeps the unsigned difference from wrapping.
        const std::uint64_t times = std::min<std::uint64_t>(2, samplesPerChannel - std::min(samplesPerChannel, 2 * bin));
        sum += static_cast<double>(times) * magnitude->values[r];
    }
    // The mean is taken over samples, not over bins, because the samples were centred on it.
    const double mean = sum / (channels * static_cast<double>(samplesPerChannel));
    double largest = 0;
    for (const double value : magnitude->values) largest = std::max(largest, std::fabs(value - mean));
    // When every magnitude equals the mean there is no deviation to derive a gain from; the
    // negated test turns away a NaN as well.
    if (!(largest > 0)) return std::nullopt;
    // A 16-bit sample v is the double v x 65536 of the full 32-bit range. 0 dBFS is
    // the magnitude of a full-scale sine in the N-point transform: 2^31 x N / 2.
    double points = 0;
    for (const auto& [name, value] : numbers.figures)
        if (name == "transform_points") points = value;
    if (!(points > 0)) return std::nullopt;
    // The gain that takes the largest deviation to the top of the 32-bit range.
    const double gain = 2147483647.0 / largest;
    const double fullScale = 20.0 * std::log10(2147483648.0 * points / 2);
    return PhysicalUnits{20.0 * 65536.0 / gain, 20.0 * mean - fullScale, "dBFS"};
}

// Takes the first step of a rising list that reaches the wanted least: 0.03 gives 0.05, 40 gives
// 60, and 7000 s, or 1.94 hours, gives 2 hours. Zero, negative and NaN input gives 1. The factor 1
// - 1e-12 keeps a step that equals the least from being passed over through rounding in pow or the
// division.
double ClockStep(double least) {
    if (!(least > 0)) return 1;
    if (least < 1) {
        const double power = std::pow(10.0, std::floor(std::log10(least)));
        for (const double m : {1.0, 2.0, 5.0, 10.0})
            if (m * power >= least * (1 - 1e-12)) return m * power;
    }
    for (const double step : {1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 60.0, 120.0, 300.0, 600.0, 900.0, 1800.0})
        if (step >= least * (1 - 1e-12)) return step;
    const double hours = least / 3600, power = std::pow(10.0, std::floor(std::log10(hours)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= hours * (1 - 1e-12)) return 3600 * m * power;
    return 36000 * power;
}

std::string ClockText(double seconds, int decimals) {
    decimals = std::clamp(decimals, 0, 9);
    const bool negative = seconds < 0;
    const double scale = std::pow(10.0, decimals);
    // Rounding to the last decimal before splitting lets the carry run through: 59.9996 with 3
    // decimals is 60000 units and reads 0:01:00.000, not 0:00:60.000.
    const auto units = static_cast<long long>(std::llround(std::fabs(seconds) * scale));
    const long long whole = units / static_cast<long long>(scale);
    const long long fraction = units % static_cast<long long>(scale);
    char text[64];
    if (decimals > 0)
        std::snprintf(text, sizeof text, "%s%lld:%02lld:%02lld.%0*lld", negative ? "-" : "", whole / 3600,
                      whole / 60 % 60, whole % 60, decimals, fraction);
    else
        std::snprintf(text, sizeof text, "%s%lld:%02lld:%02lld", negative ? "-" : "", whole / 3600, whole / 60 % 60,
                      whole % 60);
    return text;
}

std::string PositionText(const PositionScale& scale, std::uint64_t position, std::uint32_t rate) {
    const double value = scale.offset + static_cast<double>(position) * scale.perPosition;
    char text[80];
    if (scale.seconds) {
        if (scale.clock) return ClockText(value, 3);
        // Enough decimals to tell neighbouring samples apart: 44100 Hz has a log of 4.64 and gets
        // 5, while 1000 Hz gets 3.
        const int decimals = rate > 1 ? static_cast<int>(std::ceil(std::log10(static_cast<double>(rate)))) : 3;
        std::snprintf(text, sizeof text, "%.*f s", decimals, value);
    } else if (scale.unit == "Hz") {
        std::snprintf(text, sizeof text, "%.1f Hz", value);
    } else if (scale.unit == "samples") {
        // The floor names the sample a position lies in, where the format alone would round: at
        // half a sample a position, position 3 is sample 1.
        std::snprintf(text, sizeof text, "sample %.0f", std::floor(value));
    } else if (scale.unit == "pairs") {
        std::snprintf(text, sizeof text, "%.0f pairs vanished", std::floor(value));
    } else {
        // Flooring also holds below zero: histogram position 1023 is -0.125 and belongs to class
        // -1, not 0.
        std::snprintf(text, sizeof text, "%s %.0f", scale.unit.c_str(), std::floor(value));
    }
    return text;
}

}  // namespace varnel
