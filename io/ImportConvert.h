#pragma once
// The conversion of a planned import into the record: one block of the final size,
// filled run by run as the source streams.
#include <cstdint>
#include <string>

#include "io/ImportSource.h"

class CVarnel;

namespace varnel::io {

// The largest payload a document holds: the block with its 44-byte header must stay
// within 32-bit sizes.
inline constexpr std::uint64_t kLargestPayload = 0xFFFFFFFFull - 44u;

// Reads the plan's frames from the source into a new block of `bits`-bit samples and
// hands it to the record. Each value is dithered with the conversion dither (seeded
// once per import) and rounded down: an integer value stays exact, any other lands on
// one of its two neighbours. Values beyond the sample range clip and are counted.
// Returns the count of clipped samples.
std::uint64_t ConvertInto(ImportSource& source, const ImportPlan& plan, std::uint16_t bits, const std::string& path,
                          CVarnel& record);

}  // namespace varnel::io
