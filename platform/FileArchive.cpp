#include "platform/FileArchive.h"

#include "platform/Failure.h"

namespace varnel {

namespace {
constexpr const char* kFailedToSave = "Failed to save document.";
}

FileArchive::FileArchive(const std::string& path, Mode mode) : mode_(mode), path_(path) {
    if (mode == Mode::Store) {
        partPath_ = path + ".saving";
        file_ = std::fopen(partPath_.c_str(), "wb");
        if (!file_) throw Failure(kFailedToSave);
        return;
    }
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) throw Failure(kFailedToOpenDocument);
    long end = -1;
    if (std::fseek(file_, 0, SEEK_END) == 0) end = std::ftell(file_);
    if (end < 0 || std::fseek(file_, 0, SEEK_SET) != 0) {
        std::fclose(file_);
        throw Failure(kFailedToOpenDocument);
    }
    length_ = static_cast<std::uint64_t>(end);
}

FileArchive::~FileArchive() {
    if (!file_) return;
    std::fclose(file_);
    if (mode_ == Mode::Store) std::remove(partPath_.c_str());
}

void FileArchive::readExact(void* dest, std::size_t n) {
    if (read(dest, n) != n) throw Failure(kUnexpectedFileFormat, Failure::Kind::FileFormat);
}

std::size_t FileArchive::read(void* dest, std::size_t n) {
    std::size_t got = n ? std::fread(dest, 1, n, file_) : 0;
    position_ += got;
    return got;
}

void FileArchive::skip(std::uint64_t n) {
    if (n > remaining() || std::fseek(file_, static_cast<long>(position_ + n), SEEK_SET) != 0) {
        position_ = length_;
        throw Failure(kUnexpectedFileFormat, Failure::Kind::FileFormat);
    }
    position_ += n;
}

void FileArchive::write(const void* src, std::size_t n) {
    if (n && std::fwrite(src, 1, n, file_) != n) throw Failure(kFailedToSave);
    position_ += n;
    length_ = position_;
}

void FileArchive::close() {
    if (!file_) return;
    bool ok = std::fflush(file_) == 0;
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (mode_ != Mode::Store) return;
    if (ok) ok = std::rename(partPath_.c_str(), path_.c_str()) == 0;
    if (!ok) {
        std::remove(partPath_.c_str());
        throw Failure(kFailedToSave);
    }
}

}  // namespace varnel
