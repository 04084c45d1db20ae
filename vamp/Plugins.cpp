// The library's entry point: the hosts ask for the plugins by index.
#include <vamp-sdk/PluginAdapter.h>

#include "vamp/CompleteFullTreePlugin.h"
#include "vamp/MaximaTreePlugin.h"
#include "vamp/SmoothLevelPlugin.h"

namespace {
// The adapters live as long as the library, because the descriptors handed to the host point into
// them.
Vamp::PluginAdapter<varnel::vamp::SmoothLevelPlugin> smoothLevel;
Vamp::PluginAdapter<varnel::vamp::MaximaTreePlugin> maximaTree;
Vamp::PluginAdapter<varnel::vamp::CompleteFullTreePlugin> completeFullTree;
}  // namespace

extern "C" const VampPluginDescriptor* vampGetPluginDescriptor(unsigned int version, unsigned int index) {
    if (version < 1) return nullptr;
    switch (index) {
        case 0: return smoothLevel.getDescriptor();
        case 1: return maximaTree.getDescriptor();
        case 2: return completeFullTree.getDescriptor();
        // A host counts up from 0 until it gets null, so a further plugin must take index 3 and
        // leave no gap.
        default: return nullptr;
    }
}
