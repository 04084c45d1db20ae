/*
 * Turns a scrubbed level into a playable sound and remembers what was started. Play and Switch
 * choose the form and position; Start finds the scrubber, builds the signal in sound_, works out
 * the range and hands both to PlaySpan. The single instance keeps form_, rate_, from_ and the
 * clock, from which Switch estimates how far the sound has come.
 */
#include "ui/LevelListening.h"

#include <algorithm>

#include "core/PlaySpan.h"
#include "platform/Services.h"
#include "platform/Player.h"
#include "ui/CVarnelView.h"
#include "ui/ScaleScrubber.h"
#include "ui/ViewLinks.h"

namespace {

// The scrubber of the tree in the view, or of the tree last scrubbed over the view's signal.
ScaleScrubber* ScrubberFor(CVarnelView& view) {
    ScaleScrubber* own = ScaleScrubber::Of(&view);
    if (own && own->map()) return own;
    return ScaleScrubber::LatestOn(view.GetDocument());
}

}  // namespace

bool CanListen(CVarnelView& view) { return ScrubberFor(view) != nullptr; }

LevelListening& LevelListening::Instance() {
    static LevelListening instance;
    return instance;
}

bool LevelListening::Play(CVarnelView& view, Listening form) {
    if (playing_ && form == form_) {
        if (varnel::Player* player = varnel::services().player) player->stop();
        playing_ = false;
        return true;
    }
    return Start(view, form, std::nullopt);
}

bool LevelListening::Switch(CVarnelView& view) {
    if (!playing_) return Start(view, Listening::Level, std::nullopt);
    const Listening next = form_ == Listening::Source ? Listening::Level
                           : form_ == Listening::Level ? Listening::Residual
                                                       : Listening::Source;
    // Elapsed milliseconds times the sample rate: 1500 ms at 44100 gives 66150 samples past from_.
    // A rate of 0 counts as no progress.
    const std::uint64_t reached = rate_ ? static_cast<std::uint64_t>(clock_.elapsed()) * rate_ / 1000 : 0;
    return Start(view, next, from_ + reached);
}

bool LevelListening::Start(CVarnelView& view, Listening form, std::optional<std::uint64_t> at) {
    ScaleScrubber* scrubber = ScrubberFor(view);
    if (!scrubber) return false;
    const auto map = scrubber->map();
    const auto stretch = scrubber->stretch();
    if (!map || !stretch) return false;
    // The level shown, or the one under the pointer, or the finest, smoothed now.
    varnel::SmoothedStretch computed;
    const varnel::SmoothedStretch* level = scrubber->shown();
    if (!level && form != Listening::Source) {
        // The result lives outside this block because level points to it until the signal is
        // built. With no level chosen, level 0 is used.
        computed = varnel::SmoothLevelValues(*stretch, scrubber->smoothingOf(scrubber->level().value_or(0)));
        level = &computed;
    }
    // The source's selection within the stretch, else all of it.
    std::uint64_t from = 0, to = map->length;
    // The first view with a selection decides. If that selection maps to an empty span, the whole
    // stretch stays chosen and no further view is asked.
    for (CVarnelView* v : ViewLinks::ViewsOf(scrubber->source()))
        if (const auto selection = v->selection()) {
            const varnel::Span axis = map->axisSpan(*selection);
            if (axis.to > axis.from) {
                from = axis.from / map->perSample;
                to = axis.to / map->perSample;
            }
            break;
        }
    if (form == Listening::Source) {
        sound_.wavHeader = stretch->wavHeader;
        sound_.pBuffer = varnel::HeapBlock::allocate(stretch->pBuffer.size(), "Bad Memory Reallocation");
        std::copy(stretch->pBuffer.data(), stretch->pBuffer.data() + stretch->pBuffer.size(), sound_.pBuffer.data());
        sound_.SetViews();
    } else {
        varnel::LevelSignal(*stretch, *level, form == Listening::Residual, sound_);
    }
    form_ = form;
    from_ = from;
    to_ = to;
    rate_ = stretch->wavHeader.sampleRate;
    // A position carried over by Switch may lie outside the range now selected: 66150 in a range
    // ending at 50000 becomes 50000.
    const std::uint64_t start = at ? std::clamp(*at, from, to) : from;
    sound_.playing = 0;
    varnel::PlaySpan(sound_, start, to, image_);
    playing_ = !image_.empty();
    clock_.start();
    // Keeps the actual start instead of the range's, because Switch adds the elapsed samples to
    // it.
    from_ = start;
    return playing_;
}
