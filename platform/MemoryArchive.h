#pragma once
// A document held in memory: bytes to read as a file of those bytes would be read, or
// the bytes a save writes. Standard input and FIFOs are read through it, and so are
// the documents of the fuzz harnesses and the tests.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/Archive.h"
#include "platform/Failure.h"

namespace varnel {

class MemoryArchive final : public Archive {
public:
    using Bytes = std::vector<std::uint8_t>;
    explicit MemoryArchive(Bytes bytes) : bytes_(std::move(bytes)), storing_(false) {}
    MemoryArchive() : storing_(true) {}

    bool isStoring() const override { return storing_; }
    void readExact(void* dest, std::size_t n) override {
        if (read(dest, n) != n) throw Failure(kUnexpectedFileFormat, Failure::Kind::FileFormat);
    }
    std::size_t read(void* dest, std::size_t n) override {
        const auto got = static_cast<std::size_t>(std::min<std::uint64_t>(n, remaining()));
        if (got) std::memcpy(dest, bytes_.data() + position_, got);
        position_ += got;
        return got;
    }
    void skip(std::uint64_t n) override {
        if (n > remaining()) {
            position_ = bytes_.size();
            throw Failure(kUnexpectedFileFormat, Failure::Kind::FileFormat);
        }
        position_ += n;
    }
    void write(const void* src, std::size_t n) override {
        const auto* p = static_cast<const std::uint8_t*>(src);
        bytes_.insert(bytes_.end(), p, p + n);
    }
    std::uint64_t length() const override { return bytes_.size(); }
    std::uint64_t remaining() const override { return bytes_.size() - position_; }

    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
    std::uint64_t position_ = 0;
    bool storing_;
};

}  // namespace varnel
