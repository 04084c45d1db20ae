#pragma once
// One document file, open for reading or for writing. Reading knows two kinds of
// read: an exact read of a fixed-size field, which throws
// Failure("Unexpected file format.", FileFormat) when the file ends first, and a
// partial read that returns how many bytes arrived.
#include <cstddef>
#include <cstdint>

namespace varnel {

class Archive {
public:
    virtual ~Archive() = default;
    virtual bool isStoring() const = 0;
    virtual void readExact(void* dest, std::size_t n) = 0;
    virtual std::size_t read(void* dest, std::size_t n) = 0;
    // Skips n bytes as an exact read would: the file ending first is a FileFormat failure.
    virtual void skip(std::uint64_t n) = 0;
    virtual void write(const void* src, std::size_t n) = 0;
    virtual std::uint64_t length() const = 0;
    // Bytes left between the read position and the end of the file.
    virtual std::uint64_t remaining() const = 0;
};

}  // namespace varnel
