/*
 * Translates between a result's axis and the samples of its source, and holds the state that
 * linked views follow. MapToSource builds the StretchMap, whose two span methods then convert in
 * either direction; the mark and pointer setters signal only real changes.
 */
#include "ui/DocumentLinks.h"

#include <algorithm>

#include "core/TreeFormat.h"
#include "render/TreeHit.h"
#include "ui/ShownDocument.h"

// Half-open, ending just past the last sample used: with first 100 and interval 4, positions [2,
// 5) give [108, 117). An empty range gives the single sample at from.
varnel::Span StretchMap::sourceSpan(std::uint64_t from, std::uint64_t to) const {
    to = std::min(to, length);
    if (from >= to) return {sourceOf(from * perSample), sourceOf(from * perSample) + 1};
    return {first + from * interval, first + (to - 1) * interval + 1};
}

varnel::Span StretchMap::axisSpan(varnel::Span s) const {
    const std::uint64_t end = first + length * interval;
    const std::uint64_t a = std::max(s.from, first), b = std::min(s.to, end);
    if (a >= b) return {};
    // The start rounds down and the end up, so partly covered steps count: with first 100 and
    // interval 4, samples [106, 115) give positions [1, 4), doubled to [2, 8) when perSample is 2.
    const std::uint64_t from = (a - first) / interval, to = (b - first + interval - 1) / interval;
    return {from * perSample, std::max(to, from + 1) * perSample};
}

void DocumentLinks::Adopted(ShownDocument& self, ShownDocument* from) {
    source = from;
    linkViews = from && self.record().wavHeader.formatTag == varnel::WAVE_FORMAT_VARNEL;
    SetMark(std::nullopt);
    emit sourceChanged();
}

void DocumentLinks::SetMark(std::optional<varnel::Span> samples) {
    if (samples == mark_) return;
    mark_ = samples;
    emit marksChanged();
}

void DocumentLinks::SetPointer(std::optional<std::uint64_t> sample) {
    if (sample == pointer_) return;
    pointer_ = sample;
    emit marksChanged();
}

std::optional<StretchMap> MapToSource(const ShownDocument& result) {
    const ShownDocument* source = result.links.source;
    if (!source) return std::nullopt;
    const CVarnel& r = result.record();
    StretchMap map;
    if (r.wavHeader.formatTag == varnel::WAVE_FORMAT_VARNEL) {
        map.first = result.notes.origin.first;
        map.interval = std::max<std::uint64_t>(result.notes.origin.interval, 1);
        map.perSample = r.treeHead.kind == varnel::TREE_FULL ? 2 : 1;
        map.length = varnel::StretchLength(r);
        return map.length ? std::optional(map) : std::nullopt;
    }
    const std::uint64_t frames = varnel::AxisLength(r);
    // Equal length is the only test here; the map then keeps its defaults and is the identity.
    if (frames == 0 || frames != varnel::AxisLength(source->record())) return std::nullopt;
    map.length = frames;
    return map;
}
