#include "render/DrawReadout.h"

#include <cmath>
#include <cstdio>

#include "core/TreeFormat.h"
#include "core/Varnel.h"
#include "core/WaveHeader.h"
#include "render/DrawSummary.h"
#include "render/DrawZoom.h"

namespace varnel {

namespace {

// "  source sample 12345  1.1197 s": the source sample at (possibly half) position p.
std::string SourceText(const CVarnel& record, double p, const SourcePlace& place) {
    const double sample = place.first + p * place.interval;
    const std::uint32_t rate = record.wavHeader.sampleRate;
    char text[96];
    if (rate == 0) {
        std::snprintf(text, sizeof text, "  source sample %.10g", sample);
    } else {
        const int decimals = static_cast<int>(std::ceil(std::log10(static_cast<double>(rate))));
        std::snprintf(text, sizeof text, "  source sample %.10g  %.*f s", sample, decimals, sample / rate);
    }
    return text;
}

}  // namespace

Span SourceSpan(const CVarnel& record, Span span, const SourcePlace& place) {
    const bool doubled = record.treeHead.kind == TREE_FULL;
    auto source = [&](std::uint64_t p) { return place.first + (doubled ? p / 2 : p) * std::uint64_t{place.interval}; };
    return {source(span.from), source(span.to)};
}

std::string ReadoutAt(const CVarnel& record, Span span, int width, int height, int x, int y,
                      const SourcePlace* place) {
    const std::int64_t channels = record.wavHeader.channels;
    if (x < 0 || y < 0 || x >= width || y >= height || channels <= 0 || span.to <= span.from) return {};
    if (span.to > AxisLength(record)) return {};
    const std::uint64_t position = PositionAt(span, width, x);
    const std::int64_t band = height / channels;
    if (band <= 0) return {};
    // The channel whose band (rows [c H / n, (c + 1) H / n)) holds the row.
    const std::int64_t channel = std::min<std::int64_t>(static_cast<std::int64_t>(y) * channels / height, channels - 1);
    const std::string ofChannel = channels > 1 ? "  channel " + std::to_string(channel + 1) : std::string();
    char text[160];
    if (record.wavHeader.formatTag == WAVE_FORMAT_PCM) {
        const PcmSamples samples = PcmSamplesOf(record);
        if (position >= samples.held) return {};
        const std::uint32_t rate = record.wavHeader.sampleRate;
        const std::string time = [&] {
            if (rate == 0) return std::string();
            char seconds[48];
            const int decimals = static_cast<int>(std::ceil(std::log10(static_cast<double>(rate))));
            std::snprintf(seconds, sizeof seconds, "%.*f s  ", decimals, static_cast<double>(position) / rate);
            return std::string(seconds);
        }();
        std::snprintf(text, sizeof text, "%ssample %llu  value %d", time.c_str(),
                      static_cast<unsigned long long>(position),
                      static_cast<int>(samples.at(position, static_cast<std::uint32_t>(channel))));
        return text + ofChannel;
    }
    if (channel >= 2) return {};  // a tree carries the tables of at most two channels
    const std::int64_t row = y % band;
    const bool full = record.treeHead.kind == TREE_FULL;
    if (full) {
        std::snprintf(text, sizeof text, "position %llu  smoothing %.3f", static_cast<unsigned long long>(position),
                      static_cast<double>(row) / static_cast<double>(band));
    } else {
        const std::uint64_t level = static_cast<std::uint64_t>(row) * record.treeHead.levels / static_cast<std::uint64_t>(band);
        std::snprintf(text, sizeof text, "position %llu  level %llu", static_cast<unsigned long long>(position),
                      static_cast<unsigned long long>(level));
    }
    const std::string source =
        place ? SourceText(record, full ? position / 2.0 : static_cast<double>(position), *place) : std::string();
    return text + source + ofChannel;
}

}  // namespace varnel
