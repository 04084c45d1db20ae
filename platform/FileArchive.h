#pragma once
// A file-backed archive; both front ends use it.
//
// A storing archive writes through a SafeOutput: a regular target is replaced only
// when close() has seen every byte reach the disk, so a save that fails half-way
// leaves the previous file as it was; streams and devices are written straight.
//
// A loading archive reads a regular file where it lies. Anything else (standard input
// as "-", a pipe, a FIFO, a device) is read into memory to its end first and then
// served exactly as a file of those bytes would be.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/Archive.h"

namespace varnel {

class MemoryArchive;
class SafeOutput;

class FileArchive final : public Archive {
public:
    enum class Mode { Load, Store };
    // Throws Failure("Failed to open document.") (with "PATH: cause" as its detail)
    // when a file to load cannot be opened or is a folder,
    // Failure("Failed to save document.") (with the path and the cause as its detail)
    // when a file to store cannot be created.
    FileArchive(const std::string& path, Mode mode);
    // Closes the file; a storing archive that was not closed discards what it wrote.
    ~FileArchive() override;
    FileArchive(const FileArchive&) = delete;
    FileArchive& operator=(const FileArchive&) = delete;

    bool isStoring() const override { return mode_ == Mode::Store; }
    void readExact(void* dest, std::size_t n) override;
    std::size_t read(void* dest, std::size_t n) override;
    void skip(std::uint64_t n) override;
    void write(const void* src, std::size_t n) override;
    std::uint64_t length() const override;
    std::uint64_t remaining() const override;

    // Flushes a storing archive and puts the written file in place; throws Failure
    // when the data did not reach the disk (the previous file is then kept).
    void close();

private:
    void loadStream(int fd, const std::string& path);

    std::FILE* file_ = nullptr;             // loading a regular file
    std::unique_ptr<MemoryArchive> memory_; // loading anything else
    std::unique_ptr<SafeOutput> output_;    // storing
    Mode mode_;
    std::uint64_t length_ = 0;
    std::uint64_t position_ = 0;
};

}  // namespace varnel
