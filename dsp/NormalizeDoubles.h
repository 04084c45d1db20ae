#pragma once
// The normalisation of the smoothings' doubles: one real gain for all channels that
// brings the peak magnitude to exactly 2147483647, which converts back to full-scale
// samples. CVarnel::NormalizeDoubles runs it on a result buffer.
#include <cstdint>

namespace varnel {

// Scales values[0 ... count - 1] and returns the gain applied; 1 (and the values left
// as they are) when they are all equal.
double NormalizeToFullScale(double* values, std::uint64_t count);

}  // namespace varnel
