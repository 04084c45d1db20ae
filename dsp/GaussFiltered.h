#pragma once
// The filtered path of SmoothGauss and SmoothGaussNarrow: the direct path's results at
// FFT cost. The convolution temp comes from the FFT with a rigorous bound E on its
// distance from the direct loop's doubles (GaussFftBound.h), so each temp lies in
// [temp_fft - E, temp_fft + E]. Every decision the results depend on is settled from
// those intervals where it can be, and otherwise the outputs involved are recomputed
// with the direct sum in the direct loop's order of operations (GaussDirectPoints.h):
//   - the normalisation's smallest and largest value, so the gain is the direct one;
//   - every neighbour comparison the extremum count makes, equality included;
//   - the conversion of every value to the header's 16 or 8 bits, as adoption does it;
//   - with extremum lists, every value at an extremum or in a run (the values the
//     lists and the tree documents store).
// The values written back then give the direct path's samples, counts, lists and
// messages; a value that no decision needs exactly lies within its interval (it
// converts and compares as the direct one). The derivation is
// docs/filtered-smoothing.md.
#include <cstdint>

#include "dsp/GaussKernel.h"
#include "platform/EngineSettings.h"
#include "platform/ThreadScoped.h"

namespace varnel {

class ConvolutionHelpers;
class ProgressBar;

struct FilteredCall {
    std::uint32_t channels;
    std::uint32_t n;
    bool derivative;
    std::uint16_t bits;        // of the PCM form the values convert to
    bool listsExtrema;         // the caller asks for extremum lists
    unsigned threads;          // the threads the direct path would use
};

// Whether `path` (Auto by the cost model) sends this call to the filtered path.
bool ChoosesFiltered(SmoothingPath path, const FilteredCall& call, const GaussKernel& kernel);

// values: channels x n mean-removed doubles. On true they hold the smoothed values
// times the normalisation gain, as the direct loop followed by NormalizeDoubles leaves
// them (in the sense above); on false (a value that is not finite or is -0, no
// transform for this length, or, unless `forced`, recomputation that would cost more
// than the direct loop) they are untouched and the bar not stepped. `bar` is stepped as
// often as the direct loop steps it, in order. Throws Failure("Bad pdTemp memory
// Allocation").
bool SmoothFiltered(double* values, const FilteredCall& call, const GaussKernel& kernel, bool forced,
                    ConvolutionHelpers* helpers, ProgressBar* bar);

// What the filtered path did on the calling thread while a ScopedFilteredStats lives
// (the benchmark reports it): samples smoothed, temps recomputed for the normalisation
// and for the other decisions, calls that gave up for the direct loop, and blocks whose
// bound was narrowed.
struct FilteredStats {
    std::uint64_t calls = 0, samples = 0, forGain = 0, forDecisions = 0, gaveUp = 0, narrowed = 0;
};

class ScopedFilteredStats : public ThreadScoped<FilteredStats> {
public:
    explicit ScopedFilteredStats(FilteredStats& stats) : ThreadScoped(&stats) {}
};

}  // namespace varnel
