#pragma once
// The consistency check of an extremum list: around the cycle, maxima and minima
// alternate, so no three consecutive values may never rise or never fall. A
// violation shows the index and the three values, then throws the failure
// "Error counting in CountMax function(decrease)" or "...(increase)".
#include <cstdint>

#include "core/TreeFormat.h"

namespace varnel {

// `list` is 1 for maxrec1 / max1 and 2 for maxrec2 / max2 (the names in the texts).
void CheckAlternation(const ExtremumRec* records, std::uint32_t count, int list);

}  // namespace varnel
