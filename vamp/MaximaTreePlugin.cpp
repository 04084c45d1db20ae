/*
 * Runs the maxima-tree operation over the whole input and gives one feature per table row, timed
 * by the row's position. The number of levels is this class's own parameter; other names go to
 * TreePlugin, whose interval both the operation and the time calculation use. Channel 1 goes to
 * output 0 and channel 2 to output 1.
 */
#include "vamp/MaximaTreePlugin.h"

#include <cmath>
#include <vector>

#include "analysis/IntervalRule.h"
#include "core/Varnel.h"
#include "vamp/Results.h"

namespace varnel::vamp {

// The levels come first, followed by the parameters of the base class.
Vamp::Plugin::ParameterList MaximaTreePlugin::getParameterDescriptors() const {
    ParameterList list{Describe("levels", "Levels", "Number of smoothing levels", 1, 32767, kDefaultIntervalLevels,
                                true)};
    for (const ParameterDescriptor& p : TreePlugin::getParameterDescriptors()) list.push_back(p);
    return list;
}

float MaximaTreePlugin::getParameter(std::string name) const {
    if (name == "levels") return levels_;
    return TreePlugin::getParameter(name);
}

void MaximaTreePlugin::setParameter(std::string name, float value) {
    const float whole = std::round(value);
    if (name == "levels") {
        // The bounds match the descriptor and fit the 16-bit field. 12.6 is stored as 13, while
        // 0.4 rounds to 0 and leaves the old number in place, as does a NaN, which fails both
        // comparisons.
        if (whole >= 1 && whole <= 32767) levels_ = static_cast<std::int16_t>(whole);
        return;
    }
    // The base class gets the value as given, not the rounded one.
    TreePlugin::setParameter(name, value);
}

// The position in this list is the key under which analyse files its features, and the 2 matches
// the two values it puts in each.
Vamp::Plugin::OutputList MaximaTreePlugin::getOutputDescriptors() const {
    const char* values = "values [level, diff]: the record's level (0 least smoothed) and the next extremum's value "
                         "minus this one's";
    return {channelOutput("records", "Records", std::string("One feature per record of channel 1; ") + values, 2),
            channelOutput("records2", "Records of channel 2",
                          std::string("One feature per record of channel 2 (stereo input); ") + values, 2)};
}

Vamp::Plugin::FeatureSet MaximaTreePlugin::analyse(CVarnel& document, Vamp::RealTime start) {
    const ops::Values given = ops::Values()
                                  .set("first", 0)
                                  .set("length", StretchLength(document, interval()))
                                  .set("interval", interval())
                                  .set("levels", levels_);
    std::unique_ptr<CVarnel> tree = RunToDocument("maxima-tree", given, document);
    // Returning nothing lets getRemainingFeatures print why the operation refused.
    if (!tree) return {};
    auto table = TreeRows(*tree, interval());
    const std::size_t channel = FieldIndex(*table, "channel"), level = FieldIndex(*table, "level"),
                      pos = FieldIndex(*table, "pos"), diff = FieldIndex(*table, "diff");
    std::vector<double> row(table->fields().size());
    FeatureSet features;
    const float rate = getInputSampleRate();
    for (std::uint64_t r = 0; r < table->rows(); ++r) {
        table->row(r, row.data());
        Feature f;
        f.hasTimestamp = true;
        // Positions count steps of the interval, so they are scaled back to input frames: position
        // 100 at interval 4 is frame 400, which at 8000 Hz lies 0.05 s after the start.
        f.timestamp = FrameTime(start, static_cast<std::uint64_t>(row[pos]) * interval(), rate);
        f.values = {static_cast<float>(row[level]), static_cast<float>(row[diff])};
        // The channel column counts from 1, the outputs from 0.
        features[static_cast<int>(row[channel]) - 1].push_back(std::move(f));
    }
    return features;
}

}  // namespace varnel::vamp
