#pragma once
// The bracket search of the full tree and the full histogram. For a one-channel
// reference stretch with N extrema (half = N / 2 maxima), it finds for every k = 0 …
// half - 1 the range [mas1[k], mas2[k]] of probed scale values s at which exactly k
// maximum-minimum pairs have vanished (-1.0 for a k never observed). Every probe
// smooths a fresh copy of the reference at level log2(1 + s).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/TreeFormat.h"
#include "platform/HeapBlock.h"

class CVarnel;

namespace varnel {

class ProgressBar;

// Working storage of the probes: one copy of the reference (44-byte header and
// length doubles) and one extremum list (room for length records) per worker slot.
class ProbeSlots {
public:
    // `reference` holds a one-channel header image followed by length doubles.
    ProbeSlots(const HeapBlock& reference, std::uint32_t length, std::size_t slots);

    // The extrema at scale value s, smoothed in `slot`: their count; the records are
    // then in records(slot).
    std::uint32_t extremaAt(CVarnel& record, std::size_t slot, double s);
    const ExtremumRec* records(std::size_t slot) const;

private:
    const HeapBlock& reference_;
    std::uint32_t length_;
    std::vector<HeapBlock> buffers_;
    std::vector<HeapBlock> lists_;
};

// Passes of the bracket search: 16 + the number of halvings of length - 1 down to 0
// (28 for 4096 samples).
int BisectionSteps(std::uint32_t length);

// Initialises mas1 and mas2 (half entries each, half >= 1) and runs `steps` passes,
// stepping the bar (when there is one) after each pass. The probes of a pass run on `threads` threads;
// the result is that of the sequential order.
void RunBisection(CVarnel& record, ProbeSlots& probes, unsigned threads, std::uint32_t half, double* mas1,
                  double* mas2, int steps, ProgressBar* bar);

}  // namespace varnel
