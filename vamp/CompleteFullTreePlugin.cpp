/*
 * Runs the full-tree operation over the whole input and turns each row of its table into one
 * feature. RunToDocument yields the tree, TreeRows its table, and the loop adds what the table is
 * not asked for, the depth, from the rows already read. Channel 1 goes to output 0 and channel 2
 * to output 1.
 */
#include "vamp/CompleteFullTreePlugin.h"

#include <string>
#include <vector>

#include "core/Varnel.h"
#include "vamp/Results.h"

namespace varnel::vamp {

// A feature set is keyed by the position in this list, so the order here has to match the channel
// index used in analyse.
Vamp::Plugin::OutputList CompleteFullTreePlugin::getOutputDescriptors() const {
    const char* values = "values [fine scale, coarse scale, depth], labelled with the node number";
    return {channelOutput("nodes", "Nodes", std::string("One feature per node of channel 1; ") + values, 3),
            channelOutput("nodes2", "Nodes of channel 2",
                          std::string("One feature per node of channel 2 (stereo input); ") + values, 3)};
}

Vamp::Plugin::FeatureSet CompleteFullTreePlugin::analyse(CVarnel& document, Vamp::RealTime start) {
    const ops::Values given = ops::Values()
                                  .set("first", 0)
                                  .set("length", StretchLength(document, interval()))
                                  .set("interval", interval())
                                  .set("complete", 1);
    std::unique_ptr<CVarnel> tree = RunToDocument("full-tree", given, document);
    // An empty set makes getRemainingFeatures print the messages the operation left.
    if (!tree) return {};
    auto table = TreeRows(*tree, interval());
    const std::size_t channel = FieldIndex(*table, "channel"), node = FieldIndex(*table, "node"),
                      parent = FieldIndex(*table, "parent"), fine = FieldIndex(*table, "scale_fine"),
                      coarse = FieldIndex(*table, "scale_coarse"), mid = FieldIndex(*table, "mid_coarse");
    std::vector<double> row(table->fields().size());
    // A child always comes after its parent, so each node's depth is known when its
    // row is read.
    std::vector<std::vector<float>> depth(2);
    FeatureSet features;
    const double rate = getInputSampleRate();
    for (std::uint64_t r = 0; r < table->rows(); ++r) {
        table->row(r, row.data());
        // The channel column counts from 1; the limit of two input channels keeps c within the two
        // depth tables.
        const int c = static_cast<int>(row[channel]) - 1;
        const auto index = static_cast<std::size_t>(row[node]);
        const double up = row[parent];
        if (depth[c].size() <= index) depth[c].resize(index + 1, 0.0f);
        // A negative parent marks a root. A node whose parent has depth 1 gets 2.
        depth[c][index] = up < 0 ? 0.0f : depth[c][static_cast<std::size_t>(up)] + 1.0f;
        Feature f;
        f.hasTimestamp = true;
        // Computed in seconds, which keeps a fraction of a position: a middle of 10.5 at interval
        // 4 and 8000 Hz is 42 / 8000 = 0.00525 s after the start.
        f.timestamp = start + Vamp::RealTime::fromSeconds(row[mid] * interval() / rate);
        f.values = {static_cast<float>(row[fine]), static_cast<float>(row[coarse]), depth[c][index]};
        f.label = std::to_string(index);
        features[c].push_back(std::move(f));
    }
    return features;
}

}  // namespace varnel::vamp
