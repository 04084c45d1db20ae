/*
 * Appended bytes fill the last block, and when a further one is needed the block just filled may
 * first be written to the scratch file and its memory released. Blocks before the last are thus
 * full, so every position follows from size_ and chunk_ alone. Reading out empties the blocks
 * still in memory first, then fills the gaps between them from the file.
 */
#include "analysis/RecordChunks.h"

#include <algorithm>
#include <cstring>
#include <sys/types.h>

#include "platform/Failure.h"
#include "platform/ScratchFile.h"

namespace varnel {

namespace {
constexpr const char* kReadBack = "The records kept in a scratch file could not be read back.";
}

RecordChunks::RecordChunks(const char* failText, std::uint64_t chunk, std::uint64_t inMemory)
    : failText_(failText), chunk_(chunk), inMemory_(inMemory) {}

RecordChunks::~RecordChunks() {
    if (file_) std::fclose(file_);
}

std::uint64_t RecordChunks::bytesInMemory() const {
    std::uint64_t held = 0;
    for (const Chunk& c : chunks_) held += c.memory.size();
    return held;
}

void RecordChunks::append(const std::uint8_t* bytes, std::uint64_t n) {
    while (n > 0) {
        // Also true while nothing is stored (0 == 0), so the first append allocates here. With
        // blocks of 4 bytes, 10 bytes arrive as parts of 4, 4 and 2.
        if (size_ == chunks_.size() * chunk_) {
            if (!chunks_.empty()) spill();
            chunks_.push_back({HeapBlock::allocateArray(chunk_, failText_), 0});
        }
        const std::uint64_t used = size_ - (chunks_.size() - 1) * chunk_;
        const std::uint64_t part = std::min(n, chunk_ - used);
        std::memcpy(chunks_.back().memory.data() + used, bytes, part);
        bytes += part;
        n -= part;
        size_ += part;
    }
}

void RecordChunks::spill() {
    Chunk& full = chunks_.back();
    // size_ already counts the full block, so the subtraction gives the bytes before it. With the
    // default sizes the first four blocks have 0 to 192 MiB before them and stay; the fifth, with
    // 256 MiB, is the first to go.
    if (!spilling_ || size_ - chunk_ < inMemory_) return;
    if (!file_) file_ = OpenScratchFile("varnel-records");
    // A file that cannot be had or written leaves the records in memory from here on.
    if (!file_ || fseeko(file_, 0, SEEK_END) != 0 || std::fwrite(full.memory.data(), 1, chunk_, file_) != chunk_ ||
        std::fflush(file_) != 0) {
        spilling_ = false;
        return;
    }
    full.at = fileSize_;
    full.onDisk = true;
    fileSize_ += chunk_;
    // Released only after the write and the flush succeeded, so a failed write never costs the
    // only copy.
    full.memory.release();
}

void RecordChunks::moveHeldTo(std::uint8_t* to) {
    std::uint64_t left = size_;
    for (Chunk& chunk : chunks_) {
        const std::uint64_t part = std::min(left, chunk_);
        // A block on disk or already copied has no memory and is skipped, though `to` still moves
        // past its place. size_ stays as it was, so moveTo can call this again and find the same
        // offsets.
        if (!chunk.memory.empty()) {
            std::memcpy(to, chunk.memory.data(), part);
            chunk.memory.release();
        }
        to += part;
        left -= part;
    }
}

void RecordChunks::moveTo(std::uint8_t* to) {
    moveHeldTo(to);
    std::uint64_t left = size_;
    for (Chunk& chunk : chunks_) {
        const std::uint64_t part = std::min(left, chunk_);
        if (chunk.onDisk &&
            (fseeko(file_, static_cast<off_t>(chunk.at), SEEK_SET) != 0 || std::fread(to, 1, part, file_) != part))
            throw Failure(kReadBack);
        to += part;
        left -= part;
    }
    chunks_.clear();
    size_ = 0;
}

}  // namespace varnel
