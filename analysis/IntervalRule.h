#pragma once
// The rule that decides which stretch of a signal the interval analyses (maxima tree
// and skeleton, tree histogram, full histogram, full tree) may read: the full length
// the Interval Parameters dialog shows, the Interval it proposes, and the check that
// the last analysed sample lies inside the signal. The dialog and varnel-cli share it.
#include <cstdint>
#include <string_view>

#include "core/WaveHeader.h"

namespace varnel {

// Shown when First sample + (Length - 1) x Interval is not below the full length.
inline constexpr const char* kLastSampleExceeds = "Sorry, last sample exceeds full size.\n Please retry";

// Shown for an entry the dialog cannot read: First sample, Length and Interval are
// unsigned 32-bit integers, Levels a signed 16-bit one.
inline constexpr const char* kEnterPositiveInteger = "Please enter a positive integer.";
inline constexpr const char* kEnterInteger = "Please enter an integer.";

// An entry read as the dialog reads it: blanks around it ignored, an optional '+', then
// decimal digits whose value fits the type. On anything else (nothing, other
// characters, a value out of range) false, and `value` keeps what it held.
bool ReadEntry(std::string_view text, std::uint32_t& value);
bool ReadEntry(std::string_view text, std::int16_t& value);

// The default Length of the dialog; the default Interval spreads it over the signal.
inline constexpr std::uint32_t kDefaultIntervalLength = 4096;
inline constexpr std::int16_t kDefaultIntervalLevels = 192;

// F = floor(floor(data size / channels) / bits per sample) x 8, in that order of
// integer divisions, so F is a multiple of 8 (0 for a header without channels or bits,
// and for a tree document, whose header's data size is 0).
std::uint32_t FullLength(const WaveHeader& header);

// The Interval of the dialog's Default mode: F >> 12, or 1 when that is 0.
std::uint32_t DefaultInterval(std::uint32_t fullLength);

// True when first + (length - 1) x interval < fullLength in exact arithmetic.
bool LastSampleInside(std::uint32_t first, std::uint32_t length, std::uint32_t interval,
                      std::uint32_t fullLength);

}  // namespace varnel
