/*
 * Turns a pointer position or a selection into one line of text. ReadoutAt maps the column to a
 * position on the record's axis and the row to a channel band, then reads the PCM sample there, or
 * works out the tree level or smoothing value that the row stands for. Both functions take their
 * units from PositionScaleOf, and sample values go through ValueScaleOf. An empty origin is
 * treated like a null one. Nothing is kept between calls, and a pointer outside the view or an
 * empty selection gives an empty string.
 */
#include "render/DrawReadout.h"

#include <cmath>
#include <cstdio>

#include "core/TreeFormat.h"
#include "core/Varnel.h"
#include "core/WaveHeader.h"
#include "render/DrawSummary.h"
#include "render/DrawZoom.h"
#include "render/ResultAxes.h"

namespace varnel {

namespace {

// "value -123", or in the scale's units "value 12.5 uV".
std::string ValueText(std::int32_t sample, const ValueScale& scale) {
    // snprintf cuts the text to the buffer, so a very long unit is shortened rather than written
    // past the end.
    char text[64];
    if (scale.plain())
        std::snprintf(text, sizeof text, "value %d", static_cast<int>(sample));
    else
        std::snprintf(text, sizeof text, "value %.4g %s", scale.offset + scale.perSample * sample, scale.unit.c_str());
    return text;
}

// Where the position reads as time: "0.01814 s  sample 200" (the sample of the
// source); otherwise the position in its own unit ("5512.5 Hz", "class -3").
std::string WhereText(const PositionScale& seconds, const PositionScale& samples, std::uint64_t position,
                      std::uint32_t rate) {
    if (!seconds.seconds) return PositionText(samples, position, rate);
    return PositionText(seconds, position, rate) + "  " + PositionText(samples, position, rate);
}

// The source's rate counts for a tree document or a result of the "Level" command, provided the
// origin knows a rate; otherwise the record's own header rate is used.
std::uint32_t RateOf(const CVarnel& record, const ResultOrigin* origin) {
    if (origin && !origin->empty() && origin->sourceRate != 0 &&
        (record.wavHeader.formatTag == WAVE_FORMAT_VARNEL || origin->command == "Level"))
        return origin->sourceRate;
    return record.wavHeader.sampleRate;
}

}  // namespace

// With two channels in 200 rows, y = 130 gives channel index 130 * 2 / 200 = 1, shown as "channel
// 2", and row 130 % 100 = 30 of its band. In a tree of 8 levels that row reads level 30 * 8 / 100
// = 2.
std::string ReadoutAt(const CVarnel& record, Span span, int width, int height, int x, int y,
                      const ResultOrigin* origin, bool decibels) {
    if (origin && origin->empty()) origin = nullptr;
    const std::int64_t channels = record.wavHeader.channels;
    // Passing this test also proves width and height positive, which the divisions by height below
    // rely on.
    if (x < 0 || y < 0 || x >= width || y >= height || channels <= 0 || span.to <= span.from) return {};
    if (span.to > AxisLength(record)) return {};
    const std::uint64_t position = PositionAt(span, width, x);
    const std::int64_t band = height / channels;
    // With more channels than rows a band has no height, and y % band would divide by zero.
    if (band <= 0) return {};
    // The channel whose band (rows [c H / n, (c + 1) H / n)) holds the row.
    const std::int64_t channel = std::min<std::int64_t>(static_cast<std::int64_t>(y) * channels / height, channels - 1);
    const std::string ofChannel = channels > 1 ? "  channel " + std::to_string(channel + 1) : std::string();
    const std::uint32_t rate = RateOf(record, origin);
    // Asking for time does not guarantee it: the returned scale's own seconds flag tells whether
    // its positions count time.
    const PositionScale seconds = PositionScaleOf(record, origin, true);
    const PositionScale samples = PositionScaleOf(record, origin, false);
    char text[160];
    if (record.wavHeader.formatTag == WAVE_FORMAT_PCM) {
        const PcmSamples pcm = PcmSamplesOf(record);
        if (position >= pcm.held) return {};
        const std::int32_t value = pcm.at(position, static_cast<std::uint32_t>(channel));
        return WhereText(seconds, samples, position, rate) + "  " +
               ValueText(value, ValueScaleOf(record, origin, decibels)) + ofChannel;
    }
    if (channel >= 2) return {};  // a tree carries the tables of at most two channels
    const std::int64_t row = y % band;
    // A tree of a known source names the sample (and time) of the source; one on its
    // own the position in its stretch (a full tree's positions are half samples).
    const std::string where =
        seconds.seconds ? WhereText(seconds, samples, position, rate)
                        : "position " + std::to_string(static_cast<std::uint64_t>(
                                            std::floor(static_cast<double>(position) * samples.perPosition)));
    if (record.treeHead.kind == TREE_FULL) {
        std::snprintf(text, sizeof text, "  smoothing %.3f", static_cast<double>(row) / static_cast<double>(band));
    } else {
        // Multiplying before dividing keeps the fraction until the end; as row is below band, the
        // level stays below levels.
        const std::uint64_t level = static_cast<std::uint64_t>(row) * record.treeHead.levels / static_cast<std::uint64_t>(band);
        std::snprintf(text, sizeof text, "  level %llu", static_cast<unsigned long long>(level));
    }
    return where + text + ofChannel;
}

std::string SelectionText(const CVarnel& record, Span selection, const ResultOrigin* origin) {
    if (origin && origin->empty()) origin = nullptr;
    if (selection.to <= selection.from) return {};
    const PositionScale samples = PositionScaleOf(record, origin, false);
    const PositionScale seconds = PositionScaleOf(record, origin, true);
    const std::uint64_t count = selection.to - selection.from;
    auto at = [](const PositionScale& scale, std::uint64_t p) { return scale.offset + static_cast<double>(p) * scale.perPosition; };
    char text[200];
    if (samples.unit == "samples") {
        // The sample numbers name the first and last position inside the selection, hence to - 1.
        // Floor matters where a position is half a sample: position 5 reads as sample 2.
        std::snprintf(text, sizeof text, "selection %.0f to %.0f (%llu samples)", std::floor(at(samples, selection.from)),
                      std::floor(at(samples, selection.to - 1)), static_cast<unsigned long long>(count));
    } else {
        // The temporary strings live until the end of this statement, so their c_str() pointers
        // hold during the call.
        std::snprintf(text, sizeof text, "selection %s to %s (%llu positions)",
                      PositionText(samples, selection.from, 0).c_str(), PositionText(samples, selection.to - 1, 0).c_str(),
                      static_cast<unsigned long long>(count));
    }
    std::string result = text;
    if (seconds.seconds) {
        const std::uint32_t rate = RateOf(record, origin);
        const double length = static_cast<double>(count) * seconds.perPosition;
        // A scale that starts at 0 and gives one position the whole duration lets PositionText
        // format the length as position 1. The times run to the exclusive end: for [100, 200) they
        // are those of positions 100 and 200.
        PositionScale span = seconds;
        span.offset = 0;
        span.perPosition = length;
        result += ", " + PositionText(seconds, selection.from, rate) + " to " + PositionText(seconds, selection.to, rate) +
                  " (" + PositionText(span, 1, rate) + ")";
    }
    return result;
}

}  // namespace varnel
