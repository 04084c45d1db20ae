/*
 * Holds what the tree plugins share: the interval and dither seed parameters, the length a tree
 * needs to cover the input, and the form of a per-channel output. setParameter keeps the interval
 * at 1 or more, which StretchLength relies on when it divides by it.
 */
#include "vamp/TreePlugin.h"

#include <cmath>

#include "core/Varnel.h"
#include "analysis/IntervalRule.h"

namespace varnel::vamp {

namespace {
// Parameters are floats: larger intervals and seeds would not be whole numbers.
constexpr float kLargestInterval = 65536;
// This is 2^24, up to which a float holds every whole number; 16777217 would already round back to
// it.
constexpr float kLargestSeed = 16777216;
}  // namespace

Vamp::Plugin::ParameterList TreePlugin::getParameterDescriptors() const {
    return {Describe("interval", "Interval", "Spacing of the analysed samples", 1, kLargestInterval, 1, true),
            Describe("seed", "Dither seed", "Seed of the conversion dither that turns the input into 16-bit samples", 0,
                     kLargestSeed, 1, true)};
}

float TreePlugin::getParameter(std::string name) const {
    if (name == "interval") return static_cast<float>(interval_);
    if (name == "seed") return static_cast<float>(seed());
    return 0;
}

void TreePlugin::setParameter(std::string name, float value) {
    // Rounding comes before the range checks, so an interval of 0.6 is taken as 1, while 0.4
    // becomes 0 and is ignored.
    const float whole = std::round(value);
    if (name == "interval" && whole >= 1 && whole <= kLargestInterval) interval_ = static_cast<std::uint32_t>(whole);
    if (name == "seed" && whole >= 0 && whole <= kLargestSeed) setSeed(static_cast<std::uint32_t>(whole));
}

std::uint32_t TreePlugin::StretchLength(const CVarnel& document, std::uint32_t interval) {
    const std::uint32_t n = FullLength(document.wavHeader);
    // Rounds up so the tail is covered: n = 10 at interval 4 gives 9 / 4 + 1 = 3, for positions 0,
    // 4 and 8. Zero is handled apart because the unsigned n - 1 would wrap.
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
