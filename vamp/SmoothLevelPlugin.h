#pragma once
// smooth-level: Edit > Smooth Level of the host's input. Outputs the smoothed signal
// as the result document's samples, one value per frame and channel, and its extrema.
#include "vamp/CollectingPlugin.h"

namespace varnel::vamp {

class SmoothLevelPlugin final : public CollectingPlugin {
public:
    explicit SmoothLevelPlugin(float inputSampleRate) : CollectingPlugin(inputSampleRate) {}

    std::string getIdentifier() const override { return "smooth-level"; }
    std::string getName() const override { return "Varnel: Smooth Level"; }
    std::string getDescription() const override {
        return "Gaussian smoothing at a level from 0 (the signal) to 1 (the most smoothing), with the extrema "
               "of the smoothed signal";
    }
    ParameterList getParameterDescriptors() const override;
    float getParameter(std::string name) const override;
    void setParameter(std::string name, float value) override;
    OutputList getOutputDescriptors() const override;

private:
    FeatureSet analyse(CVarnel& document, Vamp::RealTime start) override;

    float level_ = 0.5f;
    bool derivative_ = false;
};

}  // namespace varnel::vamp
