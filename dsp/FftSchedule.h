#pragma once
// The order of a radix-2 decimation-in-time transform's butterflies (after the
// bit-reversal reordering) that keeps the data in cache: all stages of a block of
// kBlock elements, then the stages up to kSpan in column tiles copied out of a span,
// then the remaining stages one pass each (two at a time where their twiddles may be
// had in any order). A butterfly reads only what the previous stages wrote to its two
// elements, so the order changes no double.
#include <cstddef>

#include "dsp/FftKernels.h"

namespace varnel::fft {

inline constexpr std::size_t kScheduleSpan = std::size_t{1} << 20;  // stages that need tables

// The twiddles of the stages past kScheduleSpan (and of all stages when the tables are
// missing), asked for a chunk at a time.
class TwiddleSource {
public:
    // `count` twiddles of the stage of half h from index j on, as (re, im) pairs.
    virtual void fill(std::size_t h, std::size_t j, std::size_t count, double* out) = 0;
    // Whether fill takes any j; otherwise j runs 0, kChunk, 2 kChunk, ... stage by stage.
    virtual bool anyOrder() const = 0;

protected:
    ~TwiddleSource() = default;
};

// In-place butterflies on 2^bits elements already in bit-reversed order. table[s]
// holds the twiddles of the stage of half 2^s; the stages of half below kScheduleSpan
// must all have one, or none of them is used.
void RadixTwoStages(const Butterflies& k, double* data, unsigned bits, const double* const* table,
                    TwiddleSource& source);

}  // namespace varnel::fft
