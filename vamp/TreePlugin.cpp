#include "vamp/TreePlugin.h"

#include <cmath>

#include "core/Varnel.h"
#include "analysis/IntervalRule.h"

namespace varnel::vamp {

namespace {
// Parameters are floats: larger intervals and seeds would not be whole numbers.
constexpr float kLargestInterval = 65536;
constexpr float kLargestSeed = 16777216;
}  // namespace

Vamp::Plugin::ParameterList TreePlugin::getParameterDescriptors() const {
    ParameterDescriptor interval;
    interval.identifier = "interval";
    interval.name = "Interval";
    interval.description = "Spacing of the analysed samples";
    interval.minValue = 1;
    interval.maxValue = kLargestInterval;
    interval.defaultValue = 1;
    interval.isQuantized = true;
    interval.quantizeStep = 1;
    ParameterDescriptor seed;
    seed.identifier = "seed";
    seed.name = "Dither seed";
    seed.description = "Seed of the conversion dither that turns the input into 16-bit samples";
    seed.minValue = 0;
    seed.maxValue = kLargestSeed;
    seed.defaultValue = 1;
    seed.isQuantized = true;
    seed.quantizeStep = 1;
    return {interval, seed};
}

float TreePlugin::getParameter(std::string name) const {
    if (name == "interval") return static_cast<float>(interval_);
    if (name == "seed") return static_cast<float>(seed());
    return 0;
}

void TreePlugin::setParameter(std::string name, float value) {
    const float whole = std::round(value);
    if (name == "interval" && whole >= 1 && whole <= kLargestInterval) interval_ = static_cast<std::uint32_t>(whole);
    if (name == "seed" && whole >= 0 && whole <= kLargestSeed) setSeed(static_cast<std::uint32_t>(whole));
}

std::uint32_t TreePlugin::StretchLength(const CVarnel& document, std::uint32_t interval) {
    const std::uint32_t n = FullLength(document.wavHeader);
    return n == 0 ? 0 : (n - 1) / interval + 1;
}

Vamp::Plugin::OutputDescriptor TreePlugin::channelOutput(const std::string& identifier, const std::string& name,
                                                         const std::string& description, std::size_t bins) const {
    OutputDescriptor output;
    output.identifier = identifier;
    output.name = name;
    output.description = description;
    output.hasFixedBinCount = true;
    output.binCount = bins;
    output.sampleType = OutputDescriptor::VariableSampleRate;
    output.sampleRate = getInputSampleRate();
    return output;
}

}  // namespace varnel::vamp
