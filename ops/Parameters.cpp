/*
 * Defines the shared parameters and converts between Values, which are looked up by parameter
 * name, and the typed structs the run functions take. From reads a struct out of Values and
 * values() writes it back under the same names, so the two must cover the same fields. The lookups
 * use the name stored in each parameter, which keeps a renamed parameter and its struct together.
 * From does no range checks of its own: its casts depend on values that already respect the low
 * and high given here.
 */
#include "ops/Parameters.h"

#include "analysis/IntervalRule.h"
#include "core/Varnel.h"

namespace varnel::ops {

namespace {

// Going by the help text, a full length of 1000000 gives 1000000 / 4096 = 244, so the default 4096
// samples spread over nearly the whole signal; short signals get 1.
double DefaultIntervalOf(const CVarnel& input, const Values&) { return DefaultInterval(FullLength(input.wavHeader)); }

// The largest 32-bit unsigned value, which a double holds exactly. As an upper limit it keeps the
// casts to std::uint32_t below defined, since converting a double that does not fit is undefined
// behaviour.
constexpr double kUnsigned32Max = 4294967295.0;

}  // namespace

// ---- smoothing ----

const Parameter kSmoothingLevel{
    .name = "level", .type = Type::Real, .value = "X",
    .help = "smoothing level from 0 (the signal) to 1 (the most smoothing) (default 0.5)",
    .low = 0, .high = 1, .defaultValue = 0.5, .outOfRange = "--level takes a number from 0 to 1",
    .dialogRefusal = "Please enter a number between 0 and 1.", .note = "level"};

const Parameter kSmoothingDerivative{.name = "derivative", .type = Type::Flag, .value = "",
                                     .help = "smooth the derivative of the signal", .note = "derivative"};

Smoothing Smoothing::From(const Values& values) {
    return {values.number(kSmoothingLevel.name), values.flag(kSmoothingDerivative.name)};
}

// Flags are stored as the numbers 1 and 0.
Values Smoothing::values() const {
    return Values().set(kSmoothingLevel.name, level).set(kSmoothingDerivative.name, derivative ? 1 : 0);
}

// ---- interval ----

const Parameter kIntervalFirst{
    .name = "first", .type = Type::Entry, .value = "N", .help = "first analysed sample, 0 to 4294967295 (default 0)",
    .low = 0, .high = kUnsigned32Max, .defaultValue = 0, .dialogRefusal = kEnterPositiveInteger, .note = "first",
    .exportMeta = true};

const Parameter kIntervalLength{
    .name = "length", .type = Type::Entry, .value = "N",
    .help = "number of analysed samples, 0 to 4294967295 (default 4096)", .low = 0, .high = kUnsigned32Max,
    .defaultValue = kDefaultIntervalLength, .dialogRefusal = "Length must be at least 1.", .note = "length",
    .exportMeta = true};

const Parameter kIntervalSpacing{
    .name = "interval", .type = Type::Entry, .value = "N",
    .help = "spacing of the analysed samples, 0 to 4294967295 (default: full length / 4096, at least 1)",
    .low = 0, .high = kUnsigned32Max, .defaultValue = 1, .defaultFor = DefaultIntervalOf,
    .dialogRefusal = kEnterPositiveInteger, .note = "interval", .exportMeta = true};

const Parameter kIntervalLevels{
    .name = "levels", .type = Type::Entry, .value = "N",
    .help = "number of smoothing levels, -32768 to 32767 (default 192)", .low = -32768, .high = 32767,
    .defaultValue = kDefaultIntervalLevels, .dialogRefusal = "Levels must be at least 1.", .note = "levels",
    .exportMeta = true};

const Parameter kIntervalLogScale{.name = "log-scale", .type = Type::Flag, .value = "",
                                  .help = "the dialog's Log Scale box (passed to the analysis)", .note = "log_scale"};

Interval Interval::From(const Values& values) {
    Interval p;
    p.first = static_cast<std::uint32_t>(values.number(kIntervalFirst.name));
    p.length = static_cast<std::uint32_t>(values.number(kIntervalLength.name));
    p.interval = static_cast<std::uint32_t>(values.number(kIntervalSpacing.name));
    // Signed, unlike the three above: an entry of -1 stays -1 here. The parameter's limits are
    // exactly the range of this type.
    p.levels = static_cast<std::int16_t>(values.number(kIntervalLevels.name));
    p.logScale = values.flag(kIntervalLogScale.name);
    return p;
}

Values Interval::values() const {
    return Values()
        .set(kIntervalFirst.name, first)
        .set(kIntervalLength.name, length)
        .set(kIntervalSpacing.name, interval)
        .set(kIntervalLevels.name, levels)
        .set(kIntervalLogScale.name, logScale ? 1 : 0);
}

const char* CheckInterval(const CVarnel& input, const Values& values) {
    const Interval p = Interval::From(values);
    // Measures against the same FullLength that the default spacing is derived from, so the
    // default and the check agree on the extent of the input.
    return LastSampleInside(p.first, p.length, p.interval, FullLength(input.wavHeader)) ? nullptr
                                                                                         : kLastSampleExceeds;
}

// ---- histograms ----

const Parameter kHistogramDifferences{
    .name = "differences", .type = Type::Flag, .value = "",
    .help = "count the differences of successive samples instead of the samples", .note = "signal",
    .noteInverted = true, .question = "Use signal(Yes) or its derivation(No)?", .questionYesClears = true};

// ---- level extraction ----

const Parameter kExtractedLevel{
    .name = "level", .type = Type::Integer, .value = "L",
    .help = "the level row to extract, 0 to the tree's last level (required)", .low = 0, .high = kUnsigned32Max,
    .required = true, .missing = "--level L is required"};

const Parameter kExtractLinear{
    .name = "linear", .type = Type::Flag, .value = "",
    .help = "join the extrema with straight lines (a right double-click) instead of smoothly"};

// The level is limited only to what 32 bits hold; the tree's own last level is not tested here.
// This parameter and kSmoothingLevel are both named "level", so one operation cannot take both.
LevelChoice LevelChoice::From(const Values& values) {
    return {static_cast<std::uint32_t>(values.number(kExtractedLevel.name)), values.flag(kExtractLinear.name)};
}

Values LevelChoice::values() const {
    return Values().set(kExtractedLevel.name, level).set(kExtractLinear.name, linear ? 1 : 0);
}

}  // namespace varnel::ops
