#include "platform/FileArchive.h"

#include "platform/Failure.h"

namespace varnel {

FileArchive::FileArchive(const std::string& path, Mode mode) : mode_(mode) {
    file_ = std::fopen(path.c_str(), mode == Mode::Store ? "wb" : "rb");
    if (!file_) throw Failure(kFailedToOpenDocument);
    if (mode == Mode::Load) {
        if (std::fseek(file_, 0, SEEK_END) != 0) {
            std::fclose(file_);
            throw Failure(kFailedToOpenDocument);
        }
        long end = std::ftell(file_);
        std::rewind(file_);
        if (end < 0) {
            std::fclose(file_);
            throw Failure(kFailedToOpenDocument);
        }
        length_ = static_cast<std::uint64_t>(end);
    }
}

FileArchive::~FileArchive() {
    if (file_) std::fclose(file_);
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
    if (n > remaining()) {
        position_ = length_;
        throw Failure(kUnexpectedFileFormat, Failure::Kind::FileFormat);
    }
    std::fseek(file_, static_cast<long>(position_ + n), SEEK_SET);
    position_ += n;
}

void FileArchive::write(const void* src, std::size_t n) {
    if (n && std::fwrite(src, 1, n, file_) != n) throw Failure("Failed to save document.");
    position_ += n;
    length_ = position_;
}

void FileArchive::close() {
    if (!file_) return;
    bool ok = std::fflush(file_) == 0;
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!ok) throw Failure("Failed to save document.");
}

}  // namespace varnel
