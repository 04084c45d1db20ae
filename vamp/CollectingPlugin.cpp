/*
 * Buffers the host's frames and analyses them in one go when the input ends. initialise has to
 * succeed first, since process reads its buffers by the channel count and step stored there.
 * getRemainingFeatures converts the buffer into a document, passes it with the first frame's time
 * to the subclass's analyse and empties the buffer; refusals and failures end as lines on stderr.
 */
#include "vamp/CollectingPlugin.h"

#include <cstdio>
#include <exception>

#include "core/Varnel.h"
#include "io/ImportConvert.h"
#include "platform/Failure.h"
#include "platform/Services.h"
#include "vamp/CollectedSource.h"
#include "vamp/PluginMessages.h"

namespace varnel::vamp {

Vamp::RealTime FrameTime(Vamp::RealTime start, std::uint64_t frame, float rate) {
    return start + Vamp::RealTime::frame2RealTime(static_cast<long>(frame), static_cast<unsigned>(rate));
}

Vamp::Plugin::ParameterDescriptor Describe(const char* identifier, const char* name, const char* description,
                                           float low, float high, float fallback, bool whole) {
    Vamp::Plugin::ParameterDescriptor p;
    p.identifier = identifier;
    p.name = name;
    p.description = description;
    p.minValue = low;
    p.maxValue = high;
    p.defaultValue = fallback;
    p.isQuantized = whole;
    if (whole) p.quantizeStep = 1;
    return p;
}

// Refusals come before any assignment, so a failed call leaves the earlier setup as it was.
bool CollectingPlugin::initialise(size_t channels, size_t stepSize, size_t blockSize) {
    if (channels < getMinChannelCount() || channels > getMaxChannelCount()) return false;
    // Overlapping blocks would show the host's frames twice.
    if (stepSize == 0 || blockSize < stepSize) return false;
    channels_ = channels;
    step_ = stepSize;
    reset();
    return true;
}

// Drops the collected input but keeps the channel count, step and seed, so process can start again
// at once.
void CollectingPlugin::reset() {
    values_.clear();
    started_ = false;
    start_ = Vamp::RealTime::zeroTime;
}

Vamp::Plugin::FeatureSet CollectingPlugin::process(const float* const* inputBuffers, Vamp::RealTime timestamp) {
    // Later timestamps are ignored: frames are taken to follow one another from the first call on.
    if (!started_) {
        start_ = timestamp;
        started_ = true;
    }
    // Each call brings `step_` new frames; the rest of a longer block comes again in
    // the next call.
    for (std::size_t i = 0; i < step_; ++i)
        for (std::size_t c = 0; c < channels_; ++c) values_.push_back(static_cast<double>(inputBuffers[c][i]) * 32768.0);
    return {};
}

Vamp::Plugin::FeatureSet CollectingPlugin::getRemainingFeatures() {
    FeatureSet features;
    PluginMessages log;
    // Declared after the log it writes to, so it is destroyed first.
    ScopedMessageSink sink(&log);
    try {
        CVarnel document(EngineSettings{0, seed_});
        // Keeps a reference to values_, so the buffer must stay untouched until ConvertInto is
        // done. It also divides by the channel count, which initialise keeps at 1 or 2.
        CollectedSource source(values_, static_cast<std::uint16_t>(channels_),
                               static_cast<std::uint32_t>(getInputSampleRate() + 0.5f));
        io::ImportPlan plan = source.plan(io::ImportChoice{});
        io::ConvertInto(source, plan, 16, "input", document);
        features = analyse(document, start_);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "%s: %s\n", getIdentifier().c_str(), failure.what());
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", getIdentifier().c_str(), failure.what());
    }
    // Also reached after a caught failure, whose own line is then printed first.
    if (features.empty()) {
        // A refusal: what the operation said, on stderr, since a plugin has no window.
        for (const auto& entry : log.entries()) std::fprintf(stderr, "%s: %s\n", getIdentifier().c_str(), entry.text.c_str());
    }
    values_.clear();
    values_.shrink_to_fit();
    return features;
}

}  // namespace varnel::vamp
