// The frame and axes around a drawing. Tick positions follow the drawing's own
// arithmetic (DrawPcm's rows of sample values, DrawLevels' rows of levels,
// DrawSegments' rows of scale values, the columns of positions), so a tick stands on
// the row or column where that value is drawn.
#include "render/DrawAxes.h"

#include <cmath>
#include <cstdio>

#include "core/TreeFormat.h"
#include "core/Varnel.h"
#include "platform/Surface.h"
#include "render/AxisTicks.h"
#include "render/DrawLettering.h"
#include "render/DrawSummary.h"
#include "render/ResultAxes.h"

namespace varnel {

namespace {

constexpr int kLeftMargin = 52, kTopMargin = 30, kRightMargin = 20, kBottomMargin = 30;
constexpr int kTick = 4;

using axis::EachTick;
using axis::Label;
using axis::NiceStep;

void HorizontalAxis(const CVarnel& record, const ResultOrigin* origin, Span span, const PlotArea& plot,
                    Surface& surface, Lettering& letters) {
    // The value shown for a position: seconds of a signal (or of a tree's source);
    // samples of a tree's stretch (a full tree's positions are half samples); the
    // result's own unit (hertz, classes, levels, lags).
    const PositionScale scale = PositionScaleOf(record, origin, true);
    const double perPosition = scale.perPosition;
    const int width = plot.right - plot.left;
    const double length = static_cast<double>(span.to - span.from);
    const double low = scale.offset + static_cast<double>(span.from) * perPosition;
    const double high = scale.offset + static_cast<double>(span.to) * perPosition;
    const double step = scale.clock ? ClockStep((high - low) / std::max(width / 90, 1))
                                    : NiceStep(high - low, width / 60);
    EachTick(low, high, step, [&](double value) {
        const double offset = (value - scale.offset) / perPosition - static_cast<double>(span.from);
        const double column = std::floor(offset * width / length + 1e-9);
        const int x = plot.left + static_cast<int>(column);
        if (x < plot.left || x > plot.right) return;
        surface.moveTo(x, plot.bottom + 1);
        surface.lineTo(x, plot.bottom + 1 + kTick);
        const std::string label =
            scale.clock ? ClockText(value, step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9)))
                        : Label(value, step);
        letters.text(x, plot.bottom + 15, label, Anchor::Middle);
    });
    letters.text((plot.left + plot.right) / 2, plot.bottom + 27, scale.name, Anchor::Middle);
}

void VerticalTick(const PlotArea& plot, Surface& surface, Lettering& letters, std::int64_t y,
                  const std::string& label) {
    surface.moveTo(plot.left - 2, static_cast<int>(y));
    surface.lineTo(plot.left - 2 - kTick, static_cast<int>(y));
    letters.text(plot.left - 4 - kTick, static_cast<int>(y) + 3, label, Anchor::End);
}

std::string VerticalAxes(const CVarnel& record, const ValueScale& units, const PlotArea& plot, Surface& surface,
                         Lettering& letters) {
    const std::int64_t channels = record.wavHeader.channels;
    if (channels <= 0) return "";
    const std::int64_t height = plot.bottom - plot.top, band = height / channels;
    const int most = static_cast<int>(band / 25);
    const bool pcm = record.wavHeader.formatTag == WAVE_FORMAT_PCM;
    const std::int64_t bands = pcm ? channels : std::min<std::int64_t>(channels, 2);
    for (std::int64_t c = 0; c < bands; ++c) {
        const std::int64_t top = plot.top + c * height / channels;
        if (pcm && !units.plain()) {
            // The same rows, labelled in the units: value x is sample (x - offset) / perSample.
            const std::int64_t full = record.wavHeader.bitsPerSample == 8 ? 256 : 65536;
            const double a = units.offset + units.perSample * static_cast<double>(-full / 2);
            const double b = units.offset + units.perSample * static_cast<double>(full / 2 - 1);
            const double step = NiceStep(std::fabs(b - a), most);
            EachTick(std::min(a, b), std::max(a, b), step, [&](double value) {
                const double v = (value - units.offset) / units.perSample;
                VerticalTick(plot, surface, letters,
                             top + band / 2 - static_cast<std::int64_t>(static_cast<double>(band) * v / static_cast<double>(full)),
                             Label(value, step));
            });
        } else if (pcm) {
            // DrawPcm: the row of sample value v is top + band / 2 - band x v / full.
            const std::int64_t full = record.wavHeader.bitsPerSample == 8 ? 256 : 65536;
            const double step = NiceStep(static_cast<double>(full), most);
            const double half = static_cast<double>(full / 2);
            EachTick(-half, half - 1, step, [&](double value) {
                const auto v = static_cast<std::int64_t>(value);
                VerticalTick(plot, surface, letters, top + band / 2 - band * v / full, Label(value, step));
            });
        } else if (record.treeHead.kind == TREE_FULL) {
            // DrawSegments: the row of scale s is top + floor(s x band).
            const double step = NiceStep(1, most);
            EachTick(0, 1, step, [&](double s) {
                const auto row = static_cast<std::int64_t>(std::floor(s * static_cast<double>(band)));
                VerticalTick(plot, surface, letters, top + row, Label(s, step));
            });
        } else {
            // DrawLevels: row r of the band shows level channels x L x r / height, so
            // level l starts at the row ceil(l x height / (channels x L)).
            const std::int64_t levels = record.treeHead.levels;
            if (levels == 0) continue;
            const double step = std::max(1.0, NiceStep(static_cast<double>(levels), most));
            EachTick(0, static_cast<double>(levels - 1), step, [&](double value) {
                const auto l = static_cast<std::int64_t>(value);
                const std::int64_t row = (l * height + channels * levels - 1) / (channels * levels);
                VerticalTick(plot, surface, letters, top + row, Label(value, step));
            });
        }
    }
    if (pcm) return units.plain() ? "amplitude" : "amplitude (" + units.unit + ")";
    return record.treeHead.kind == TREE_FULL ? "scale" : "level";
}

}  // namespace

PlotArea AxesPlotArea(int width, int height) {
    const PlotArea framed{kLeftMargin, kTopMargin, width - kRightMargin, height - kBottomMargin, true};
    if (framed.right - framed.left < 16 || framed.bottom - framed.top < 16) return {0, 0, width, height, false};
    return framed;
}

void AxesPictureSize(int plotWidth, int plotHeight, int& width, int& height) {
    width = plotWidth + kLeftMargin + kRightMargin;
    height = plotHeight + kTopMargin + kBottomMargin;
}

void DrawAxes(const CVarnel& record, Span span, const PlotArea& plot, int width, Surface& surface,
              Lettering& letters, const std::string& title, const ResultOrigin* origin, bool decibels) {
    if (!plot.framed) return;
    axis::Frame(surface, plot.left, plot.top, plot.right, plot.bottom);
    if (span.from < span.to) HorizontalAxis(record, origin, span, plot, surface, letters);
    const std::string name = VerticalAxes(record, ValueScaleOf(record, origin, decibels), plot, surface, letters);
    letters.text(2, plot.top - 6, name, Anchor::Start);
    letters.text(width / 2, 11, title, Anchor::Middle);
}

}  // namespace varnel
