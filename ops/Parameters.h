#pragma once
// The parameters the operations share, described once for the table, the CLI and the
// workbench's dialogs, and their typed forms: the values of one run as a struct, read
// from and written to Values.
#include <cstdint>

#include "ops/Operation.h"

namespace varnel::ops {

// ---- the smoothing dialog: level and derivative ----

extern const Parameter kSmoothingLevel;       // "level", 0 to 1, default 0.5
extern const Parameter kSmoothingDerivative;  // "derivative"

struct Smoothing {
    double level = 0.5;
    bool derivative = false;

    static Smoothing From(const Values& values);
    Values values() const;
};

// ---- the Interval Parameters dialog ----

extern const Parameter kIntervalFirst;     // "first", unsigned entry, default 0
extern const Parameter kIntervalLength;    // "length", unsigned entry, default 4096
extern const Parameter kIntervalSpacing;   // "interval", unsigned entry, default F >> 12 (at least 1)
extern const Parameter kIntervalLevels;    // "levels", signed 16-bit entry, default 192
extern const Parameter kIntervalLogScale;  // "log-scale"

struct Interval {
    std::uint32_t first = 0, length = 4096, interval = 1;
    std::int16_t levels = 192;
    bool logScale = false;

    static Interval From(const Values& values);
    Values values() const;
};

// The refusal of an interval whose last sample lies outside the input (its full
// length as the dialog shows it); null when it lies inside.
const char* CheckInterval(const CVarnel& input, const Values& values);

// ---- the histograms' question ----

extern const Parameter kHistogramDifferences;  // "differences": the question answered No

// ---- the level extraction of a maxima tree ----

extern const Parameter kExtractedLevel;  // "level", 0 to 4294967295, required
extern const Parameter kExtractLinear;   // "linear"

struct LevelChoice {
    std::uint32_t level = 0;
    bool linear = false;

    static LevelChoice From(const Values& values);
    Values values() const;
};

}  // namespace varnel::ops
