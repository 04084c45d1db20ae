#pragma once
// Bytes appended in blocks of a fixed size, then copied out once, in order: a large
// record area that grows without moving what it holds and is never held twice. The
// blocks after the first `inMemory` bytes go, once full, to an unnamed scratch file
// on disk, so that the records of a whole recording do not share the memory with the
// analysis that produces them; where no scratch file can be had or written, they stay
// in memory.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/HeapBlock.h"

namespace varnel {

class RecordChunks {
public:
    // Above the largest block the C library serves from its heap (32 MiB), so that a
    // released block goes back to the system at once.
    static constexpr std::uint64_t kChunk = std::uint64_t{64} << 20;
    static constexpr std::uint64_t kInMemory = std::uint64_t{256} << 20;

    // Allocation failures throw Failure(failText).
    explicit RecordChunks(const char* failText, std::uint64_t chunk = kChunk, std::uint64_t inMemory = kInMemory);
    ~RecordChunks();
    RecordChunks(const RecordChunks&) = delete;
    RecordChunks& operator=(const RecordChunks&) = delete;

    void append(const std::uint8_t* bytes, std::uint64_t n);
    std::uint64_t size() const { return size_; }
    // The bytes held in memory now (the test of the scratch file sees it).
    std::uint64_t bytesInMemory() const;
    // Copies the blocks held in memory to their places from `to` on, releasing each
    // once it is copied (before the blocks on disk are read back, so that memory holds
    // no record twice).
    void moveHeldTo(std::uint8_t* to);
    // Copies the bytes to `to` in order (what moveHeldTo copied already aside),
    // releasing each block once it is copied; empty afterwards. Throws Failure when the
    // scratch file cannot be read back.
    void moveTo(std::uint8_t* to);

private:
    // A full block goes to the scratch file when the bytes before it are past
    // `inMemory_` and the file takes it.
    void spill();

    struct Chunk {
        HeapBlock memory;      // empty once on disk or moved out
        std::uint64_t at = 0;  // its offset in the scratch file
        bool onDisk = false;
    };
    const char* failText_;
    std::uint64_t chunk_, inMemory_;
    std::uint64_t size_ = 0;
    std::vector<Chunk> chunks_;
    std::FILE* file_ = nullptr;
    std::uint64_t fileSize_ = 0;
    bool spilling_ = true;
};

}  // namespace varnel
