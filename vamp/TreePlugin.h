#pragma once
// The tree plugins: a tree of the whole input at an interval, with the conversion
// dither's seed as a parameter. Each channel's features go to an output of its own
// (the second only for stereo input).
#include <cstdint>
#include <memory>

#include "vamp/CollectingPlugin.h"

namespace varnel::vamp {

class TreePlugin : public CollectingPlugin {
public:
    explicit TreePlugin(float inputSampleRate) : CollectingPlugin(inputSampleRate) {}

    ParameterList getParameterDescriptors() const override;
    float getParameter(std::string name) const override;
    void setParameter(std::string name, float value) override;

protected:
    std::uint32_t interval() const { return interval_; }
    // The analysed length that covers the input at the interval.
    static std::uint32_t StretchLength(const CVarnel& document, std::uint32_t interval);
    // A per-channel output of features at source times.
    OutputDescriptor channelOutput(const std::string& identifier, const std::string& name,
                                   const std::string& description, std::size_t bins) const;

private:
    std::uint32_t interval_ = 1;
};

}  // namespace varnel::vamp
