#pragma once
// complete-full-tree: the complete full tree of the host's input. One feature per node
// at the source time of its middle where it comes into being (its coarse end), valued
// [fine scale, coarse scale, depth] (depth 0 for a root) and labelled with the node's
// number, in the order of the NPY export.
#include "vamp/TreePlugin.h"

namespace varnel::vamp {

class CompleteFullTreePlugin final : public TreePlugin {
public:
    explicit CompleteFullTreePlugin(float inputSampleRate) : TreePlugin(inputSampleRate) {}

    std::string getIdentifier() const override { return "complete-full-tree"; }
    std::string getName() const override { return "Varnel: Complete Full Tree"; }
    std::string getDescription() const override {
        return "The segments between neighbouring extrema, followed over the whole range of smoothing";
    }
    OutputList getOutputDescriptors() const override;

private:
    FeatureSet analyse(CVarnel& document, Vamp::RealTime start) override;
};

}  // namespace varnel::vamp
