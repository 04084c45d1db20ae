// NormalizeDoubles: brings a double array to a peak magnitude of exactly 2147483647,
// which converts back to full-scale samples. All channels share one real gain, so
// their relative levels stay as they were.
#include "dsp/NormalizeDoubles.h"

#include <cmath>

#include "core/Varnel.h"

using namespace varnel;

double varnel::NormalizeToFullScale(double* values, std::uint64_t count) {
    if (count == 0) return 1;
    double smallest = values[0], largest = values[0];
    for (std::uint64_t i = 1; i < count; ++i) {
        if (values[i] < smallest) smallest = values[i];
        if (values[i] > largest) largest = values[i];
    }
    if (smallest == largest) return 1;
    const double peak = std::fmax(std::fabs(smallest), std::fabs(largest));
    const double gain = 2147483647.0 / peak;
    for (std::uint64_t i = 0; i < count; ++i) values[i] *= gain;
    return gain;
}

void CVarnel::NormalizeDoubles(double* values, const WaveHeader* header) {
    NormalizeToFullScale(values, std::uint64_t{SamplesPerChannel(*header)} * header->channels);
}
