/*
 * Owns heap buffers whose chosen byte lands on a 16-byte boundary, by over-allocating 16 bytes and
 * shifting the data inside them. Growth and shrinking both go through reserve, which reports
 * failure as false; resize turns that into a Failure. Atomic counters shared by the blocks track
 * the requested bytes, without the padding, and their peak.
 */
#include "platform/HeapBlock.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/Failure.h"
#include "platform/Sanitizers.h"

#if defined(VARNEL_ASAN)
#include <sanitizer/asan_interface.h>
#define VARNEL_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define VARNEL_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define VARNEL_POISON(address, size) ((void)(address), (void)(size))
#define VARNEL_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace varnel {

namespace {
constexpr std::size_t kAlign = 16;
std::atomic<long> g_allocationsBeforeFailure{-1};
std::atomic<std::uint64_t> g_held{0};
std::atomic<std::uint64_t> g_peak{0};

void holdMore(std::uint64_t bytes) {
    const std::uint64_t now = g_held.fetch_add(bytes) + bytes;
    std::uint64_t peak = g_peak.load();
    // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
    // has recorded one at least as high.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

// Counts down once per call: after failAfter(2) the counter goes 2, 1, 0, -1, so the third call
// fails and later ones succeed again.
bool injectedFailure() {
    long left = g_allocationsBeforeFailure.load();
    while (left >= 0) {
        if (g_allocationsBeforeFailure.compare_exchange_weak(left, left - 1))
            return left == 0;
    }
    return false;
}

std::size_t shiftFor(const std::uint8_t* raw, std::size_t alignedByte) {
    auto address = reinterpret_cast<std::uintptr_t>(raw) + alignedByte;
    // With raw at a multiple of 16 and alignedByte 44, the remainder is 12 and the shift 4, which
    // puts byte 44 at offset 48. The shift is at most 15, so it fits in the padding.
    return (kAlign - address % kAlign) % kAlign;
}
}  // namespace

void HeapBlock::failAfter(long count) { g_allocationsBeforeFailure.store(count); }

std::uint64_t HeapBlock::bytesHeld() { return g_held.load(); }
std::uint64_t HeapBlock::peakHeld() { return g_peak.load(); }
void HeapBlock::resetPeakHeld() { g_peak.store(g_held.load()); }

HeapBlock::~HeapBlock() { release(); }

HeapBlock::HeapBlock(HeapBlock&& other) noexcept
    : raw_(std::exchange(other.raw_, nullptr)),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      alignedByte_(other.alignedByte_) {}

HeapBlock& HeapBlock::operator=(HeapBlock&& other) noexcept {
    if (this != &other) {
        // The old bytes must leave g_held before size_ is overwritten; the moved bytes stay
        // counted, as only their owner changes.
        release();
        raw_ = std::exchange(other.raw_, nullptr);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        alignedByte_ = other.alignedByte_;
    }
    return *this;
}

HeapBlock HeapBlock::allocate(std::uint64_t n, const char* failText) {
    HeapBlock block;
    block.resize(n, failText);
    return block;
}

HeapBlock HeapBlock::allocateArray(std::uint64_t n, const char* failText) {
    HeapBlock block;
    block.alignedByte_ = 0;
    block.resize(n, failText);
    return block;
}

void HeapBlock::resize(std::uint64_t n, const char* failText) {
    if (!reserve(n)) throw Failure(failText);
}

bool HeapBlock::reserve(std::uint64_t n) {
    if (n > kHeapBlockLimit || injectedFailure()) return false;
    std::size_t oldShift = raw_ ? static_cast<std::size_t>(data_ - raw_) : 0;
    // The slack must be readable again before realloc, which may copy the whole old allocation,
    // padding included.
    if (raw_) VARNEL_UNPOISON(raw_, size_ + kAlign);
    auto* raw = static_cast<std::uint8_t*>(std::realloc(raw_, static_cast<std::size_t>(n) + kAlign));
    if (!raw) {
        // A failed realloc leaves the old block valid, so only its poisoning has to be restored.
        if (raw_) poisonSlack();
        return false;
    }
    std::size_t shift = shiftFor(raw, alignedByte_);
    std::size_t keep = size_ < n ? size_ : static_cast<std::size_t>(n);
    // realloc keeps the bytes at the old shift; move them when the new address needs
    // another one.
    if (shift != oldShift && keep > 0) std::memmove(raw + shift, raw + oldShift, keep);
    if (n > size_)
        holdMore(n - size_);
    else
        g_held.fetch_sub(size_ - n);
    raw_ = raw;
    data_ = raw + shift;
    size_ = static_cast<std::size_t>(n);
    poisonSlack();
    return true;
}

// Under AddressSanitizer the alignment slack before and after the block is poisoned,
// so that even a small overrun past either end is reported.
void HeapBlock::poisonSlack() {
    VARNEL_POISON(raw_, static_cast<std::size_t>(data_ - raw_));
    // The two slacks add up to 16 bytes: a shift of 4 leaves 12 after the data.
    VARNEL_POISON(data_ + size_, kAlign - static_cast<std::size_t>(data_ - raw_));
}

void HeapBlock::release() {
    if (raw_) VARNEL_UNPOISON(raw_, size_ + kAlign);
    std::free(raw_);
    // Zeroing size_ below makes a second release subtract nothing.
    g_held.fetch_sub(size_);
    raw_ = nullptr;
    data_ = nullptr;
    size_ = 0;
}

}  // namespace varnel
