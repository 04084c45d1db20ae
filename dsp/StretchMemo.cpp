/*
 * Answers repeated mean removals and prefix-block requests from stored copies when the values
 * match. The first removeMean fills input_ and removed_ under the mutex and then sets held_; after
 * that both are only read, so later calls compare and copy without the lock. tables_ keeps
 * growing, always under the mutex.
 */
#include "dsp/StretchMemo.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/Varnel.h"

namespace varnel {

namespace {

// Compares bits, not numbers: 0.0 and -0.0 differ, while a NaN equals its own copy.
bool SameDoubles(const double* a, const double* b, std::size_t count) {
    return std::memcmp(a, b, count * sizeof(double)) == 0;
}

}  // namespace

void StretchMemo::removeMean(CVarnel& record, double* values, const WaveHeader* header) {
    const std::size_t count = std::size_t{SamplesPerChannel(*header)} * header->channels;
    if (!held_.load(std::memory_order_acquire)) {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Another thread may have filled the memo while this one waited for the lock.
        if (!held_.load(std::memory_order_relaxed)) {
            bool done = false;
            try {
                input_.assign(values, values + count);
                record.RemoveMean(values, header);
                done = true;
                removed_.assign(values, values + count);
                held_.store(true, std::memory_order_release);
            } catch (const std::bad_alloc&) {
                // Without room for the copies the memo stays empty; the values are
                // computed as without one.
                input_ = {};
                removed_ = {};
                // If only the second copy failed, the mean is already gone from values and must
                // not be removed again.
                if (!done) record.RemoveMean(values, header);
            }
            return;
        }
    }
    if (input_.size() == count && SameDoubles(values, input_.data(), count)) {
        std::memcpy(values, removed_.data(), count * sizeof(double));
        return;
    }
    record.RemoveMean(values, header);
}

const PrefixBlocks* StretchMemo::prefixBlocks(const double* x, std::size_t n, std::size_t block) {
    if (!held_.load(std::memory_order_acquire) || removed_.size() != n || !SameDoubles(x, removed_.data(), n))
        return nullptr;
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const PrefixBlocks& table : tables_)
        if (table.block == block) return &table;
    tables_.push_back(MakePrefixBlocks(removed_.data(), n, block, n / 2));
    return &tables_.back();
}


}  // namespace varnel
