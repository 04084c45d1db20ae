#pragma once
// maxima-tree: the maxima tree of the host's input. One feature per record at the
// source time of its position, valued [level, diff] (diff: the next extremum's value
// minus this one's, as the document stores it), in the order of the NPY export.
#include "vamp/TreePlugin.h"

namespace varnel::vamp {

class MaximaTreePlugin final : public TreePlugin {
public:
    explicit MaximaTreePlugin(float inputSampleRate) : TreePlugin(inputSampleRate) {}

    std::string getIdentifier() const override { return "maxima-tree"; }
    std::string getName() const override { return "Varnel: Maxima Tree"; }
    std::string getDescription() const override {
        return "The extrema of the signal smoothed at each of a number of levels";
    }
    ParameterList getParameterDescriptors() const override;
    float getParameter(std::string name) const override;
    void setParameter(std::string name, float value) override;
    OutputList getOutputDescriptors() const override;

private:
    FeatureSet analyse(CVarnel& document, Vamp::RealTime start) override;

    std::int16_t levels_ = 192;
};

}  // namespace varnel::vamp
