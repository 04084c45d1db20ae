#pragma once
// The bracket search of the full tree and the full histogram. For a one-channel
// reference stretch with N extrema (half = N / 2 maxima), it finds for every k = 0 …
// half - 1 the range [mas1[k], mas2[k]] of probed scale values s at which exactly k
// maximum-minimum pairs have vanished (-1.0 for a k never observed). Every probe
// smooths a fresh copy of the reference at level log2(1 + s).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/TreeFormat.h"
#include "core/WaveHeader.h"
#include "dsp/StretchMemo.h"
#include "platform/HeapBlock.h"
#include "platform/Progress.h"
#include "platform/SlotBlocks.h"
#include "platform/TypedArray.h"
#include "platform/WorkerPool.h"

class CVarnel;

namespace varnel {

// The smoothings of one reference at scale values added one after another. They run
// on the worker pool as soon as they are added and are taken in the order they were
// added; the caller sees what smoothing them one by one would have given.
class ScaleProbes {
public:
    // `reference` holds a one-channel header image followed by length doubles. At most
    // `pending` probes may be added and not yet taken at any time.
    ScaleProbes(CVarnel& record, const HeapBlock& reference, std::uint32_t length, std::size_t pending,
                unsigned threads);

    void add(double s);
    // Waits for the oldest probe not yet taken: the count of its extrema, whose records
    // are then in records(). The records of the two probes taken last stay in place
    // until the next take.
    std::uint32_t take();
    const ExtremumRec* records() const;
    // Probes added and not yet taken.
    std::size_t waiting() const { return added_ - taken_; }
    // Probes that may wait at once.
    std::size_t capacity() const { return scales_.size(); }
    // Probes that run at once.
    unsigned threads() const { return threads_; }

private:
    // Two lists stay for the walk; the probes' costs vary widely, so they run far ahead.
    static JobWindow Window(std::uint32_t length) {
        return {2, kHeaderSize + (8 + sizeof(ExtremumRec)) * std::uint64_t{length}, 16};
    }
    void probe(std::size_t i, std::size_t slot);
    ExtremumRec* list(std::size_t slot) { return lists_.array<ExtremumRec>(slot); }

    struct alignas(64) Count {
        std::uint32_t n = 0;
    };

    CVarnel& record_;
    const HeapBlock& reference_;
    std::uint32_t length_;
    unsigned threads_;
    std::vector<double> scales_;  // probe i at scales_[i % size]
    // Per slot: the smoothed copy (header image and doubles), the extremum list (room
    // for every sample) and the count.
    std::size_t slots_;
    SlotBlocks values_;
    SlotBlocks lists_;
    std::vector<Count> counts_;
    StretchMemo memo_;  // what every probe of the reference shares
    std::size_t added_ = 0;
    std::size_t taken_ = 0;
    OrderedJobs jobs_;  // last: destroyed first, so no probe outlives the slots
};

// Passes of the bracket search: 16 + the number of halvings of length - 1 down to 0
// (28 for 4096 samples).
int BisectionSteps(std::uint32_t length);

// The progress bar of the bracket search over `channels` channels, when `show`: one
// step per pass (its range taken as a 16-bit count).
void ShowSearchProgress(std::optional<ProgressBar>& bar, bool show, std::uint16_t channels, int steps);

// Probes that RunBisection may have added and not yet taken at once.
inline std::size_t BisectionPending(std::uint32_t half) { return 2 * std::size_t{half}; }

// The bracket search of one channel whose reference stretch has N >= 2 extrema, run
// by the constructor: the arrays, and the probes, which the full tree's walk goes on
// using for its own smoothings of the same reference.
struct ChannelBrackets {
    ChannelBrackets(CVarnel& record, const HeapBlock& reference, std::uint32_t length, std::uint32_t N, int steps,
                    ProgressBar* bar);
    std::uint32_t half;
    ScaleProbes probes;
    TypedArray<double> mas1, mas2;
};

// Initialises mas1 and mas2 (half entries each, half >= 1) and runs `steps` passes,
// stepping the bar (when there is one) after each pass. The result is that of the
// passes run one after another.
void RunBisection(ScaleProbes& probes, std::uint32_t half, double* mas1, double* mas2, int steps, ProgressBar* bar);

}  // namespace varnel
