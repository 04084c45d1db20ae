#pragma once
// The texts of the import: refusals shared by the readers, the signal list, and the
// lines that tell the user what an import did.
#include <cstdint>
#include <string>

#include "io/ImportSource.h"

namespace varnel::io {

inline constexpr const char* kDiscontinuous =
    "discontinuous EDF+D/BDF+D recording: only continuous recordings can be imported";
inline constexpr const char* kAnnotationSignal =
    "an EDF+/BDF+ annotation signal holds events, not samples, and cannot be imported as a signal";

// The text up to its first NUL (at most `width` characters), without leading and
// trailing blanks.
std::string Trimmed(const char* text, std::size_t width);
// A number as a person writes it: 256, 0.5, 3.90625e-06.
std::string Number(double value);

// "the file has 2 signals: Fp1, Cz" (the first few labels).
std::string SignalList(const ImportLayout& layout);

// What --list prints. EEG: a title line, then one tab-separated line per signal:
// number, label, samples per second, physical dimension, physical minimum and
// maximum. Sound: one line with the format, channels, rate and frames.
std::string ListText(const ImportLayout& layout);

// "Physical scale: 0.00305 uV per LSB, offset 0 uV (physical = sample x scale +
// offset)", for the document's samples at `bits` bits (8-bit samples counted from 128).
std::string ScaleText(const PhysicalScale& scale, std::uint16_t bits);

// The refusal of a channel, a label and a mix asked together.
inline constexpr const char* kChoicesExclude = "--channel, --label and --mix exclude each other";

// The refusal of a file whose channels or signals need a choice, naming it as `input`.
std::string ChoiceNeededText(const std::string& input, const ImportLayout& layout);

// "3 samples clipped".
std::string ClippedText(std::uint64_t clipped);

}  // namespace varnel::io
