#pragma once
// A file-backed archive; both front ends use it.
#include <cstdio>
#include <string>

#include "platform/Archive.h"

namespace varnel {

class FileArchive final : public Archive {
public:
    enum class Mode { Load, Store };
    // Throws Failure("Failed to open document.") when the file cannot be opened.
    FileArchive(const std::string& path, Mode mode);
    ~FileArchive() override;
    FileArchive(const FileArchive&) = delete;
    FileArchive& operator=(const FileArchive&) = delete;

    bool isStoring() const override { return mode_ == Mode::Store; }
    void readExact(void* dest, std::size_t n) override;
    std::size_t read(void* dest, std::size_t n) override;
    void skip(std::uint64_t n) override;
    void write(const void* src, std::size_t n) override;
    std::uint64_t length() const override { return length_; }
    std::uint64_t remaining() const override { return length_ - position_; }

    // Flushes and closes a storing archive; throws Failure when the data did not reach
    // the disk.
    void close();

private:
    std::FILE* file_ = nullptr;
    Mode mode_;
    std::uint64_t length_ = 0;
    std::uint64_t position_ = 0;
};

}  // namespace varnel
