/*
 * Smooths the host's input at one level and returns the smoothed samples together with the places
 * of their extrema. setParameter keeps the level and the derivative switch, which analyse hands to
 * the smooth-level operation once they pass the check. The extrema are found in the operation's
 * doubles, while the values sent to the host are the 16-bit samples of a result document made from
 * the same block. The keys of the feature set must follow the order of getOutputDescriptors: 0 for
 * the signal, 1 and 2 for the extrema of the first two channels.
 */
#include "vamp/SmoothLevelPlugin.h"

#include <cstdint>
#include <cstring>

#include "analysis/ExtremumScan.h"
#include "core/Varnel.h"
#include "core/WaveHeader.h"
#include "vamp/Results.h"

namespace varnel::vamp {

Vamp::Plugin::ParameterList SmoothLevelPlugin::getParameterDescriptors() const {
    return {Describe("level", "Level", "Smoothing level from 0 (the signal) to 1 (the most smoothing)", 0, 1, 0.5f,
                     false),
            Describe("derivative", "Derivative", "Smooth the derivative of the signal", 0, 1, 0, true)};
}

float SmoothLevelPlugin::getParameter(std::string name) const {
    if (name == "level") return level_;
    if (name == "derivative") return derivative_ ? 1.0f : 0.0f;
    return 0;
}

void SmoothLevelPlugin::setParameter(std::string name, float value) {
    // A level outside 0 to 1 is ignored and the earlier one stays; NaN is too, as it fails both
    // comparisons.
    if (name == "level" && value >= 0 && value <= 1) level_ = value;
    if (name == "derivative") derivative_ = value >= 0.5f;
}

Vamp::Plugin::OutputList SmoothLevelPlugin::getOutputDescriptors() const {
    OutputDescriptor smoothed;
    smoothed.identifier = "smoothed";
    smoothed.name = "Smoothed signal";
    smoothed.description = "The smoothed signal as the result document's samples (16-bit sample values), one "
                           "value per frame and channel";
    smoothed.hasFixedBinCount = true;
    // While the channel count is 0 the output still declares one bin.
    smoothed.binCount = channels() ? channels() : 1;
    smoothed.sampleType = OutputDescriptor::FixedSampleRate;
    smoothed.sampleRate = getInputSampleRate();
    smoothed.hasDuration = false;

    OutputList outputs{smoothed};
    // Both extrema outputs are declared whatever the channel count; mono input leaves the second
    // without features.
    for (int channel = 1; channel <= 2; ++channel) {
        OutputDescriptor extrema;
        extrema.identifier = channel == 1 ? "extrema" : "extrema2";
        extrema.name = channel == 1 ? "Extrema" : "Extrema of channel 2";
        extrema.description = "One feature per extremum of the smoothed signal (channel " + std::to_string(channel) +
                              "), at its time, valued with the smoothed sample there";
        extrema.hasFixedBinCount = true;
        extrema.binCount = 1;
        extrema.sampleType = OutputDescriptor::VariableSampleRate;
        extrema.sampleRate = getInputSampleRate();
        outputs.push_back(extrema);
    }
    return outputs;
}

Vamp::Plugin::FeatureSet SmoothLevelPlugin::analyse(CVarnel& document, Vamp::RealTime start) {
    const ops::Operation& operation = *ops::FindOperation("smooth-level");
    const std::optional<ops::Values> checked = CheckedValues(
        operation, ops::Values().set("level", static_cast<double>(level_)).set("derivative", derivative_), document);
    if (!checked) return {};
    ops::Output output = operation.apply(document, *checked);
    if (output.kind != ops::Output::Kind::Result || output.empty()) return {};
    // The extrema are those the smoothing counted: of its doubles, before they are
    // scaled into samples.
    WaveHeader header;
    std::memcpy(&header, output.block.data(), kHeaderSize);
    const std::uint32_t n = SamplesPerChannel(header);
    std::vector<std::vector<std::uint32_t>> extrema(header.channels);
    const double* values = DoublesOf(output.block.data());
    // The doubles lie channel after channel: with n = 1000, those of channel 1 start at index
    // 1000.
    for (std::uint16_t c = 0; c < header.channels; ++c)
        ScanCyclic(values + std::uint64_t{c} * n, 1, n,
                   [&](std::uint32_t pos, double) { extrema[c].push_back(pos); });

    auto result = std::make_unique<CVarnel>(document.settings);
    if (!result->AdoptResult(output.block)) return {};
    const std::uint16_t channels = result->wavHeader.channels;
    const float rate = getInputSampleRate();
    // The document's samples are interleaved, unlike the doubles: in stereo, frame 3 of channel 1
    // is at 3 * 2 + 1 = 7. The 64-bit product keeps the index of a long input from wrapping.
    const auto sample = [&](std::uint32_t frame, std::uint16_t c) {
        return static_cast<float>(result->pSamples16[std::uint64_t{frame} * channels + c]);
    };

    FeatureSet features;
    FeatureList& smoothed = features[0];
    smoothed.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        Feature f;
        f.hasTimestamp = true;
        f.timestamp = FrameTime(start, i, rate);
        for (std::uint16_t c = 0; c < channels; ++c) f.values.push_back(sample(i, c));
        smoothed.push_back(std::move(f));
    }
    // Channels past the second have no extrema output to go to, so they appear only in the
    // smoothed signal.
    for (std::uint16_t c = 0; c < channels && c < 2; ++c) {
        FeatureList& list = features[1 + c];
        for (std::uint32_t pos : extrema[c]) {
            Feature f;
            f.hasTimestamp = true;
            f.timestamp = FrameTime(start, pos, rate);
            f.values.push_back(sample(pos, c));
            list.push_back(std::move(f));
        }
    }
    return features;
}

}  // namespace varnel::vamp
