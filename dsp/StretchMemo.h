#pragma once
// What the smoothings derive from one stretch's values alone, kept while the same
// stretch is smoothed many times at different levels (the probes of the bracket search
// and of the complete full tree's walk): its mean-removed values and the block
// extremes of their prefix sums that the filtered path's bound reads (GaussFftBound.h).
// The smoothings on a thread consult the memo of the ScopedStretchMemo that lives
// there; every use first compares the values with the memo's own, so a call on other
// values computes as it does without a memo. Calls on several threads may share one
// memo: the first computes each entry, the others wait for it. The memory (two copies
// of the stretch, the tables) goes with the memo.
#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

#include "dsp/GaussFftBound.h"
#include "platform/ThreadScoped.h"

class CVarnel;

namespace varnel {

struct WaveHeader;

class StretchMemo {
public:
    // CVarnel::RemoveMean on values (the header's channels x samples): copied from the
    // memo when the values are those the memo first saw, else computed. The first call
    // keeps its values and result; a memo holds one stretch.
    void removeMean(CVarnel& record, double* values, const WaveHeader* header);

    // The prefix blocks of x (n values) for this block, spanning n / 2, when x are the
    // mean-removed values the memo handed out; else nullptr. Throws std::bad_alloc.
    const PrefixBlocks* prefixBlocks(const double* x, std::size_t n, std::size_t block);

private:
    std::mutex mutex_;
    std::atomic<bool> held_{false};        // input_ and removed_ are set and stay so
    std::vector<double> input_, removed_;
    std::deque<PrefixBlocks> tables_;      // one per block size asked for; entries stay in place
};

// The memo of the ScopedStretchMemo living on this thread, or nullptr.
inline StretchMemo* CurrentStretchMemo() { return ThreadScoped<StretchMemo>::current(); }

class ScopedStretchMemo : public ThreadScoped<StretchMemo> {
public:
    explicit ScopedStretchMemo(StretchMemo& memo) : ThreadScoped(&memo) {}
};

}  // namespace varnel
