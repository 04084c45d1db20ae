#include "platform/SlotBlocks.h"

#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "platform/Failure.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace varnel {

namespace {

// The blocks of the last runs of jobs, kept for the next ones (up to kKept bytes in
// all): an analysis that follows another one finds its slots' pages in place instead
// of taking a page fault for each of them again.
constexpr std::uint64_t kKept = std::uint64_t{64} << 20;

std::mutex g_keptMutex;
std::vector<HeapBlock>& Kept() {
    static std::vector<HeapBlock> kept;
    return kept;
}

}  // namespace

void AskForLargePages(HeapBlock& block) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(block.data());
    const auto begin = (start + kLarge - 1) / kLarge * kLarge;
    const auto end = (start + block.size()) / kLarge * kLarge;
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)block;
#endif
}

SlotBlocks::SlotBlocks(std::size_t slots, std::uint64_t bytes, const char* failText, SlotLayout layout,
                       std::uint64_t blockLimit)
    : stride_(((layout == SlotLayout::DoubleBuffer ? kSlotHeaderBytes : 0) + bytes + 63) / 64 * 64) {
    const std::uint64_t size = stride_ * slots;
    const std::size_t alignedByte = layout == SlotLayout::DoubleBuffer ? kSlotHeaderBytes : 0;
    auto allocate = [&](std::uint64_t n) {
        HeapBlock block = layout == SlotLayout::DoubleBuffer ? HeapBlock::allocate(n, failText)
                                                             : HeapBlock::allocateArray(n, failText);
        AskForLargePages(block);
        return block;
    };
    if (slots > 1 && size > blockLimit) {
        own_.reserve(slots);
        for (std::size_t s = 0; s < slots; ++s) own_.push_back(allocate(stride_));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(g_keptMutex);
        auto& kept = Kept();
        // The smallest kept block of the same alignment that holds the slots, unless it
        // is a quarter larger.
        auto best = kept.end();
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (it->alignedByte() == alignedByte && it->size() >= size && it->size() <= size + size / 4 &&
                (best == kept.end() || it->size() < best->size()))
                best = it;
        if (best != kept.end()) {
            block_ = std::move(*best);
            kept.erase(best);
            return;
        }
    }
    block_ = allocate(size);
}

std::uint8_t* SlotBlocks::fill(std::size_t slot, const HeapBlock& source) {
    if (source.size() > stride_) throw Failure("A job slot is too small for its input.");
    std::memcpy(part(slot), source.data(), source.size());
    return part(slot);
}

SlotBlocks::~SlotBlocks() {
    if (block_.empty() || block_.size() > kKept) return;
    std::lock_guard<std::mutex> lock(g_keptMutex);
    auto& kept = Kept();
    std::uint64_t total = block_.size();
    for (const HeapBlock& b : kept) total += b.size();
    while (total > kKept && !kept.empty()) {  // the oldest go first
        total -= kept.front().size();
        kept.erase(kept.begin());
    }
    // Keeping the block is only a saving: when the list cannot grow (the analysis may be
    // unwinding from a memory shortage), the block is simply freed.
    try {
        kept.push_back(std::move(block_));
    } catch (const std::bad_alloc&) {}
}

}  // namespace varnel
