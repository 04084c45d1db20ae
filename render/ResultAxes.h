#pragma once
// The units a document's axes speak, from what it holds and where it came from
// (render/ResultOrigin.h): along the positions, seconds or samples of a signal (and of
// the source a tree or an extracted level was taken from), hertz of a spectrum,
// classes of a histogram, levels of a tree histogram, vanished pairs of a full
// histogram, lags of a correlation; across them, sample values, physical units of an
// import that knows them, or decibels of a spectrum. The rulers, the readout and the
// pictures with axes all take their units from here.
#include <cstdint>
#include <optional>
#include <string>

#include "render/ResultOrigin.h"

class CVarnel;

namespace varnel {

struct ResultNumbers;

// Position p of the record's axis reads as offset + p x perPosition.
struct PositionScale {
    std::string unit;    // the ruler's corner and the readout: "s", "samples", "Hz", "class", ...
    std::string name;    // the axis of a picture: "time (s)", "frequency (Hz)", ...
    double offset = 0;
    double perPosition = 1;
    bool whole = false;  // the values are counted in whole steps (samples, classes, levels)
    bool clock = false;  // seconds written as h:mm:ss.fff (a long signal)
    bool seconds = false;  // the values are seconds
};

// A sample value v reads as v x perSample + offset in `unit` (empty: the sample itself).
struct ValueScale {
    std::string unit;
    double perSample = 1;
    double offset = 0;
    bool plain() const { return unit.empty(); }
};

// The scale of the positions; `seconds` picks seconds over samples where both apply.
PositionScale PositionScaleOf(const CVarnel& record, const ResultOrigin* origin, bool seconds);

// The scale of the values of a PCM record; `decibels` shows a spectrum in dB.
ValueScale ValueScaleOf(const CVarnel& record, const ResultOrigin* origin, bool decibels);

// Seconds as h:mm:ss with `decimals` decimals ("0:29:59.994").
std::string ClockText(double seconds, int decimals);

// The step of a clock's labels, the smallest at least `least` seconds: seconds in 1,
// 2, 5, 10, 15 and 30, minutes likewise, then hours in 1, 2, 5, ...; below a second
// 1, 2 or 5 times a power of ten.
double ClockStep(double least);

// A value of the scale as the readout writes it ("1.234 s", "0:29:59.994", "5512.5 Hz",
// "class -3", "sample 6089").
std::string PositionText(const PositionScale& scale, std::uint64_t position, std::uint32_t rate);

// The dB of magnitude a spectrum's 16-bit samples stand for, relative to a full-scale
// sine (dBFS), from the log magnitudes its run kept (ResultNumbers' "log10_magnitude",
// one row per bin and channel, and the "transform_points" figure) and its samples per
// channel: the samples are the bins, each two samples wide, centred on their common
// mean and scaled to full range. Nothing without those numbers.
std::optional<PhysicalUnits> SpectrumDecibels(const ResultNumbers& numbers, std::uint64_t samplesPerChannel);

// Signals of at least this many seconds count their time as h:mm:ss.fff.
inline constexpr double kClockSeconds = 60;

}  // namespace varnel
