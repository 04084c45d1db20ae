/*
 * Works out where the ruler ticks fall and what they say. The tick functions find the smallest
 * value distance that keeps labels apart, round it up to a convenient step, and hand AddTicks that
 * step with a function from value to pixel. Those functions repeat the mapping of the drawing
 * code, so a change to one needs the same change in the other. ValueTicks passes plain scales and
 * tree records on to AmplitudeTicks. Ticks of several channels follow one another in one list,
 * with rows counted from the top of the whole drawing area.
 */
#include "render/DrawRulers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/TreeFormat.h"
#include "core/Varnel.h"
#include "core/WaveHeader.h"
#include "render/DrawSummary.h"
#include "render/ResultAxes.h"

namespace varnel {

namespace {

// Minor ticks per major step: 1 and 5 split in fifths, 2 in quarters.
int MinorsPer(double step) {
    // Dividing by the power of ten below the step leaves its leading figure: 200 / 100 = 2 gives 4
    // minors of 50, and 0.05 / 0.01 = 5 gives 5 of 0.01. Rounding absorbs the floating-point
    // error; the step must be positive.
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
    return std::lround(mantissa) == 2 ? 4 : 5;
}

std::string Label(double value, double step) {
    // Enough decimals to show the step: 0.05 has -log10 = 1.3, so 2 decimals. The 1e-9 stops a
    // step of 0.1 from getting a second decimal through rounding.
    const int decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    char text[40];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    // A tiny negative value printed without decimals comes out as "-0".
    return std::string(text) == "-0" ? "0" : text;
}

// Ticks of value k x minor for k in [first, last], at pixel(value); every
// perMajor-th one a labelled major tick. Minor ticks closer than 4 pixels are left out.
template <class Pixel, class Text>
void AddTicks(std::vector<Tick>& ticks, double step, double low, double high, bool wholeSteps, Pixel pixel,
              Text text) {
    int perMajor = MinorsPer(step);
    double minor = step / perMajor;
    // Where fractions mean nothing, a step of 1 or 2 loses its minors of 0.2 or 0.5, and each tick
    // becomes a labelled major one.
    if (wholeSteps && minor < 1) {
        perMajor = 1;
        minor = step;
    }
    if (std::fabs(pixel(minor) - pixel(0.0)) < 4) {
        perMajor = 1;
        minor = step;
    }
    // The slack keeps a tick that lies exactly on a bound: 0.3 / 0.1 is slightly below 3 in
    // doubles, and a bare floor would drop the tick at 0.3.
    const auto first = static_cast<std::int64_t>(std::ceil(low / minor - 1e-9));
    const auto last = static_cast<std::int64_t>(std::floor(high / minor + 1e-9));
    for (std::int64_t k = first; k <= last; ++k) {
        // Multiplying k by the step, instead of adding steps up, keeps rounding errors from
        // growing along the ruler.
        const double value = static_cast<double>(k) * minor;
        const bool major = k % perMajor == 0;
        ticks.push_back({pixel(value), major, major ? text(value) : std::string()});
    }
}

// Labels the major ticks as plain numbers with the decimals the step needs.
template <class Pixel>
void AddTicks(std::vector<Tick>& ticks, double step, double low, double high, bool wholeSteps, Pixel pixel) {
    AddTicks(ticks, step, low, high, wholeSteps, pixel, [step](double value) { return Label(value, step); });
}

int ClockDecimals(double step) {
    return step >= 1 ? 0 : std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
}

}  // namespace

// For least = 0.03 the power is 0.01, and 0.01 and 0.02 fall short, so the step is 0.05. The small
// tolerance lets a least that rounding pushed just above 0.2 still get 0.2. Zero, negative,
// infinite and NaN input gives 1.
double NiceStep(double least) {
    if (!(least > 0) || !std::isfinite(least)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(least)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= least * (1 - 1e-12)) return m * power;
    return 10 * power;
}

std::vector<Tick> PositionTicks(Span span, int width, const PositionScale& scale, int spacing) {
    std::vector<Tick> ticks;
    if (width <= 0 || span.to <= span.from || !(scale.perPosition > 0)) return ticks;
    const double perUnit = 1.0 / scale.perPosition;  // positions per unit of the scale
    const double length = static_cast<double>(span.to - span.from);
    // The units that `spacing` pixels cover. For 1000 positions of 0.001 s across 500 pixels and a
    // spacing of 60 this is 0.12, so the step is 0.2 s, or 100 pixels, with minors 25 pixels
    // apart.
    const double least = length * scale.perPosition * std::max(spacing, 1) / width;
    double step = scale.clock ? ClockStep(least) : NiceStep(least);
    if (scale.whole) step = std::max(step, 1.0);
    const double from = static_cast<double>(span.from);
    // Position p is drawn at column floor((p - from) W / L), as the drawing places it.
    auto pixel = [&](double value) {
        return static_cast<std::int64_t>(std::floor(((value - scale.offset) * perUnit - from) * width / length + 1e-9));
    };
    const double low = scale.offset + from * scale.perPosition;
    // The last position shown, not the exclusive end, which would fall at column `width`, just
    // outside the drawing.
    const double high = scale.offset + static_cast<double>(span.to - 1) * scale.perPosition;
    if (scale.clock) {
        const int decimals = ClockDecimals(step);
        AddTicks(ticks, step, low, high, scale.whole, pixel, [decimals](double value) { return ClockText(value, decimals); });
    } else {
        AddTicks(ticks, step, low, high, scale.whole, pixel);
    }
    return ticks;
}

std::vector<Tick> AmplitudeTicks(const CVarnel& record, int height, int spacing) {
    std::vector<Tick> ticks;
    const std::int64_t channels = record.wavHeader.channels;
    if (height <= 0 || channels <= 0 || AxisLength(record) == 0) return ticks;
    const std::int64_t band = height / channels;
    if (band <= 0) return ticks;
    // The share of a band that `spacing` rows take; each branch below scales it by its own value
    // range.
    const double least = static_cast<double>(std::max(spacing, 1)) / static_cast<double>(band);
    const bool pcm = record.wavHeader.formatTag == WAVE_FORMAT_PCM;
    // Tree records get ticks for at most two channels, the same limit that ReadoutAt keeps.
    const std::int64_t drawn = pcm ? channels : std::min<std::int64_t>(channels, 2);
    for (std::int64_t c = 0; c < drawn; ++c) {
        const std::int64_t top = c * height / channels;
        if (pcm) {
            // Sample value v sits at row top + band / 2 - band v / F, F the full range.
            const std::int64_t full = PcmSamplesOf(record).eightBit ? 256 : 65536;
            const std::int64_t middle = height / (2 * channels);
            // The same integer arithmetic as Band::row in DrawPcm.cpp, so tick and signal share a
            // row. In one 16-bit band of 200 rows, value 10000 sits at 100 - 200 * 10000 / 65536 =
            // 70.
            auto row = [&](double v) { return top + middle - band * static_cast<std::int64_t>(std::llround(v)) / full; };
            AddTicks(ticks, std::max(1.0, NiceStep(least * static_cast<double>(full))), static_cast<double>(-full / 2),
                     static_cast<double>(full / 2 - 1),
                     true, row);
        } else if (record.treeHead.kind == TREE_FULL) {
            // Smoothing value s sits at row top + floor(s x band).
            auto row = [&](double s) { return top + static_cast<std::int64_t>(std::floor(s * static_cast<double>(band) + 1e-9)); };
            // The range ends at the last row's value, since a smoothing value of 1 would land on
            // the first row below the band.
            AddTicks(ticks, NiceStep(least), 0.0, static_cast<double>(band - 1) / static_cast<double>(band), false, row);
        } else {
            // Level l first shows at the row where channels x levels x row / height reaches l.
            const std::int64_t levels = record.treeHead.levels;
            if (levels <= 0) continue;
            auto row = [&](double l) {
                const auto level = static_cast<std::int64_t>(std::llround(l));
                // Division rounded up, the inverse of the readout's level formula. With one
                // channel, 200 rows and 8 levels, level 3 starts at (600 + 7) / 8 = 75, and row 75
                // reads back as 75 * 8 / 200 = 3.
                return top + (level * height + channels * levels - 1) / (channels * levels);
            };
            AddTicks(ticks, std::max(1.0, NiceStep(least * static_cast<double>(levels))), 0.0,
                     static_cast<double>(levels - 1), true, row);
        }
    }
    return ticks;
}

std::vector<Tick> ValueTicks(const CVarnel& record, const ValueScale& scale, int height, int spacing) {
    // A perSample of 0 has to leave here too, because the row function below divides by it.
    if (scale.plain() || record.wavHeader.formatTag != WAVE_FORMAT_PCM || scale.perSample == 0)
        return AmplitudeTicks(record, height, spacing);
    std::vector<Tick> ticks;
    const std::int64_t channels = record.wavHeader.channels;
    if (height <= 0 || channels <= 0 || AxisLength(record) == 0) return ticks;
    const std::int64_t band = height / channels;
    if (band <= 0) return ticks;
    const std::int64_t full = PcmSamplesOf(record).eightBit ? 256 : 65536;
    const std::int64_t middle = height / (2 * channels);
    // The values of the lowest and highest sample, and the value step that keeps the
    // labels `spacing` rows apart.
    const double a = scale.offset + scale.perSample * static_cast<double>(-full / 2);
    const double b = scale.offset + scale.perSample * static_cast<double>(full / 2 - 1);
    const double least = static_cast<double>(std::max(spacing, 1)) / static_cast<double>(band) *
                         std::fabs(scale.perSample) * static_cast<double>(full);
    for (std::int64_t c = 0; c < channels; ++c) {
        const std::int64_t top = c * height / channels;
        // Value x is the sample (x - offset) / perSample, drawn at its row.
        auto row = [&](double x) {
            const double sample = (x - scale.offset) / scale.perSample;
            // The cast cuts toward zero, as the integer division in Band::row does.
            return top + middle - static_cast<std::int64_t>(static_cast<double>(band) * sample / static_cast<double>(full));
        };
        // A negative perSample makes a larger than b, hence the min and max; AddTicks needs the
        // lower bound first.
        AddTicks(ticks, NiceStep(least), std::min(a, b), std::max(a, b), false, row);
    }
    return ticks;
}

}  // namespace varnel
