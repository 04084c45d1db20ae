// RemoveMean: subtracts the one arithmetic mean of all channels' values from every
// value of a double array.
#include "core/Varnel.h"

using namespace varnel;

void CVarnel::RemoveMean(double* values, const WaveHeader* header) {
    const std::uint64_t count = std::uint64_t{SamplesPerChannel(*header)} * header->channels;
    if (count == 0) return;
    double sum = 0.0;
    for (std::uint64_t i = 0; i < count; ++i) sum += values[i];
    const double mean = sum / static_cast<double>(count);
    for (std::uint64_t i = 0; i < count; ++i) values[i] -= mean;
}
