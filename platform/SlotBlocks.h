#pragma once
// Equal parts of one heap block, one part per job slot: allocated once for a run of
// jobs, its pages coming in as the slots' jobs first touch them, on the threads that
// run them, and kept for the next run when it is not too large (many small blocks
// allocated and freed on every run would cost page faults and trims every time).
// Parts that together pass what one block holds get a block each (the slots of a long
// stretch): each part is one work buffer, and only a work buffer has a size limit.
//
// The parts are whole cache lines long. A part of double buffers holds a header image
// (the 44 bytes of a document's header) and doubles from its 16-byte aligned byte 44;
// a part of an array holds its elements from its 16-byte aligned byte 0.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/HeapBlock.h"

namespace varnel {

// A hint to the system that the whole pages of a large block that is filled once
// may come as large pages: one page fault for each instead of one for every 4 KiB.
// Changes nothing but the speed.
void AskForLargePages(HeapBlock& block);

enum class SlotLayout { DoubleBuffer, Array };

// The header image before the doubles of a DoubleBuffer part.
inline constexpr std::size_t kSlotHeaderBytes = 44;

class SlotBlocks {
public:
    // `slots` parts of bytes each, after a header image for double buffers, in one
    // block when they fit in `blockLimit` bytes. Throws Failure(failText).
    SlotBlocks(std::size_t slots, std::uint64_t bytes, const char* failText,
               SlotLayout layout = SlotLayout::DoubleBuffer, std::uint64_t blockLimit = kHeapBlockLimit);
    ~SlotBlocks();
    SlotBlocks(const SlotBlocks&) = delete;
    SlotBlocks& operator=(const SlotBlocks&) = delete;

    std::uint8_t* part(std::size_t slot) { return own_.empty() ? block_.data() + slot * stride_ : own_[slot].data(); }
    // Copies the whole of `source` (a header image and its doubles, say) to the start
    // of the slot's part, which it must fit; returns the part.
    std::uint8_t* fill(std::size_t slot, const HeapBlock& source);
    const std::uint8_t* part(std::size_t slot) const {
        return own_.empty() ? block_.data() + slot * stride_ : own_[slot].data();
    }
    // The elements of an array part.
    template <typename T>
    T* array(std::size_t slot) {
        return reinterpret_cast<T*>(part(slot));
    }
    template <typename T>
    const T* array(std::size_t slot) const {
        return reinterpret_cast<const T*>(part(slot));
    }

private:
    std::uint64_t stride_;
    HeapBlock block_;
    std::vector<HeapBlock> own_;  // a block for each part, when one would not hold them
};

}  // namespace varnel
