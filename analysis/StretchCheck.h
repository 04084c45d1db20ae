#pragma once
// The checks the interval analyses make before any work: the record holds a PCM
// signal, the stretch is not empty and its last sample lies inside the signal, and
// the number of levels is meaningful. Each shows its refusal and returns false; the
// record is then left without a result.
#include <cstdint>

class CVarnel;

namespace varnel {

inline constexpr const char* kEmptyStretch = "The Length must be at least 1 sample.";
inline constexpr const char* kBadLevels = "The number of Levels must be from 1 to 32767.";
inline constexpr const char* kTooFewExtrema =
    "The stretch has fewer than two extrema at the finest level: there is nothing to follow.";

bool RequireStretch(CVarnel& record, std::uint32_t first, std::uint32_t length, std::uint32_t interval);
bool RequireLevels(CVarnel& record, std::int16_t levels);

}  // namespace varnel
