/*
 * Puts one archive interface over three backings, chosen once in the constructor: a SafeOutput for
 * storing, an open FILE for a regular file, or a MemoryArchive for a stream read to its end.
 * Reading calls go to memory_ first when it is set; it keeps its own position, so length_ and
 * position_ matter only for the other two. A storing archive has to end with close, which commits
 * the output.
 */
#include "platform/FileArchive.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Failure.h"
#include "platform/MemoryArchive.h"
#include "platform/SafeOutput.h"

namespace varnel {

namespace {
constexpr const char* kFailedToSave = "Failed to save document.";
// The largest document (4 GiB of payload and its headers) and a little: a stream
// longer than this holds no document the reader could take.
constexpr std::uint64_t kLongestStream = 0xFFFFFFFFull + 4096;

// "Failed to open document." with "PATH: cause" for the command line.
Failure OpenFailure(const std::string& path, const std::string& cause) {
    return Failure(kFailedToOpenDocument, Failure::Kind::Fatal,
                   (path == "-" ? std::string("standard input") : path) + ": " + cause);
}
}  // namespace

// A constructor that throws runs no destructor, so each failing path below closes the FILE itself
// before throwing.
FileArchive::FileArchive(const std::string& path, Mode mode) : mode_(mode) {
    if (mode == Mode::Store) {
        output_ = std::make_unique<SafeOutput>(path, kFailedToSave);
        return;
    }
    if (path == "-") {
        loadStream(STDIN_FILENO, path);
        return;
    }
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) throw OpenFailure(path, std::strerror(errno));
    struct stat st {};
    if (::fstat(::fileno(file_), &st) != 0) {
        // Saved first because fclose may change errno.
        const int error = errno;
        std::fclose(file_);
        file_ = nullptr;
        throw OpenFailure(path, std::strerror(error));
    }
    if (S_ISDIR(st.st_mode)) {
        std::fclose(file_);
        file_ = nullptr;
        throw OpenFailure(path, std::strerror(EISDIR));
    }
    if (!S_ISREG(st.st_mode)) {
        // A FIFO or a device cannot seek: it is read to its end first.
        std::FILE* stream = file_;
        // Only a regular file stays in file_; from here the local pointer owns the stream, and
        // both ways out close it.
        file_ = nullptr;
        try {
            loadStream(::fileno(stream), path);
        } catch (...) {
            std::fclose(stream);
            throw;
        }
        std::fclose(stream);
        return;
    }
    length_ = static_cast<std::uint64_t>(st.st_size);
}

// The buffer starts at 65536 bytes and doubles whenever it is full, up to kLongestStream + 1. That
// one extra byte is the test: a stream of exactly kLongestStream bytes never fills the buffer and
// passes, while one byte more fills it and is refused.
void FileArchive::loadStream(int fd, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > kLongestStream) throw OpenFailure(path, "longer than any document (4 GiB)");
            bytes.resize(static_cast<std::size_t>(
                std::min<std::uint64_t>(kLongestStream + 1, std::max<std::size_t>(65536, bytes.size() * 2))));
        }
        const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        // A signal interrupted the read before any data arrived; nothing is lost by trying again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw OpenFailure(path, std::strerror(errno));
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    bytes.resize(filled);
    bytes.shrink_to_fit();
    memory_ = std::make_unique<MemoryArchive>(std::move(bytes));
}

FileArchive::~FileArchive() {
    if (file_) std::fclose(file_);
}

void FileArchive::readExact(void* dest, std::size_t n) {
    if (memory_) return memory_->readExact(dest, n);
    // A short read has already moved the position when this throws, so the partial field cannot be
    // read again.
    if (read(dest, n) != n) throw Failure(kUnexpectedFileFormat, Failure::Kind::FileFormat);
}

std::size_t FileArchive::read(void* dest, std::size_t n) {
    if (memory_) return memory_->read(dest, n);
    std::size_t got = file_ && n ? std::fread(dest, 1, n, file_) : 0;
    position_ += got;
    return got;
}

std::uint64_t FileArchive::length() const { return memory_ ? memory_->length() : length_; }

std::uint64_t FileArchive::remaining() const { return memory_ ? memory_->remaining() : length_ - position_; }

void FileArchive::skip(std::uint64_t n) {
    if (memory_) return memory_->skip(n);
    // Comparing n with remaining() first keeps position_ + n within the file, so the sum cannot
    // wrap around for a huge n.
    if (n > remaining() || !file_ || std::fseek(file_, static_cast<long>(position_ + n), SEEK_SET) != 0) {
        // After a failed skip remaining() is 0.
        position_ = length_;
        throw Failure(kUnexpectedFileFormat, Failure::Kind::FileFormat);
    }
    position_ += n;
}

void FileArchive::write(const void* src, std::size_t n) {
    // Reached on a loading archive, and on a storing one after close has taken output_ away.
    if (!output_) throw Failure(kFailedToSave);
    if (n) output_->write(src, n);
    position_ += n;
    length_ = position_;
}

void FileArchive::close() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!output_) return;
    // Taking the output out of the member first makes a second close do nothing, and destroys the
    // SafeOutput on return even if commit throws.
    std::unique_ptr<SafeOutput> output = std::move(output_);
    output->commit();
}

}  // namespace varnel
