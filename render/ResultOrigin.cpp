/*
 * Builds a caption from the recorded command, source and parameters of an origin. Description
 * settles imports and levels at once, since they have their own word order; for other commands it
 * starts with "command of source" and appends what that command needs. The helpers sort commands
 * by exact name, so a renamed command loses its extra text without an error.
 */
#include "render/ResultOrigin.h"

#include <cstdio>

namespace varnel {

// Searches in order, so the first of two equal names wins; a missing name gives the caller's
// fallback.
double ResultOrigin::parameter(const std::string& name, double otherwise) const {
    for (const auto& [key, value] : parameters)
        if (key == name) return value;
    return otherwise;
}

namespace {

std::string Number(double value) {
    char text[32];
    // %g drops trailing zeros, so a parameter of 192.0 reads "192".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

bool OverStretch(const std::string& command) {
    return command == "Maxima Tree" || command == "Maxima Skeleton" || command == "Tree Histogram" ||
           command == "Full Histogram" || command == "Full Tree" || command == "Complete Full Tree";
}

bool WithLevels(const std::string& command) {
    return command == "Maxima Tree" || command == "Maxima Skeleton" || command == "Tree Histogram";
}

std::string Stretch(const ResultOrigin& origin) {
    std::string text = ", samples " + std::to_string(origin.first) + " to " + std::to_string(origin.last());
    if (origin.interval > 1) text += " every " + std::to_string(origin.interval);
    return text;
}

}  // namespace

std::string Description(const ResultOrigin& origin) {
    const std::string& command = origin.command;
    if (command.empty()) return {};
    if (command == "Import")
        return origin.source + (origin.detail.empty() ? " (imported)" : " (imported, " + origin.detail + ")");
    if (command == "Level")
        return "Level " + std::to_string(origin.level.value_or(0)) + " of " + origin.source +
               (origin.parameter("linear") != 0 ? " (linear)" : "");
    std::string text = command;
    if (command == "Smooth Level" || command == "Smooth FFT") text += " " + Number(origin.parameter("level"));
    text += " of " + origin.source;
    if (command == "Smooth Level" || command == "Smooth FFT") {
        if (origin.parameter("derivative") != 0) text += ", derivative";
    } else if (command == "Histogram" || command == "Histogram Log") {
        // The fallback of 1 means that an origin without this parameter is not captioned as
        // differences.
        if (origin.parameter("signal", 1) == 0) text += ", differences";
    } else if (OverStretch(command) || (command == "FFT" && origin.length != 0)) {
        // An FFT gets here only with a length set, as 0 means the whole source.
        text += Stretch(origin);
        if (WithLevels(command)) text += ", " + Number(origin.parameter("levels")) + " levels";
    }
    return text;
}

}  // namespace varnel
