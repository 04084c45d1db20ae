#include "platform/SafeOutput.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <random>

#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Failure.h"

namespace varnel {

namespace {

constexpr int kMostLinks = 40;  // as the kernel follows them

std::string Folder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The path with every symlink of a chain followed; a dangling link gives the path
// it names, which the save then creates. 0 or the errno that stopped the walk.
int FollowLinks(std::string& path) {
    for (int hop = 0; hop < kMostLinks; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
        std::string link(4096, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) == link.size()) return ENAMETOOLONG;
        link.resize(static_cast<std::size_t>(n));
        path = link.front() == '/' ? link : Folder(path) + "/" + link;
    }
    return ELOOP;
}

// Nobody may write it: no write bit at all (which root would ignore), or not us.
bool ReadOnly(const std::string& path, const struct stat& st) {
    return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// A name no other save uses: ".varnel-" and 8 letters, short whatever the target's
// name is long.
std::string TemporaryName(const std::string& folder) {
    static std::atomic<std::uint64_t> counter{std::random_device{}()};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uint64_t bits = counter.fetch_add(0x9E3779B97F4A7C15ull) ^ (static_cast<std::uint64_t>(::getpid()) << 32) ^
                         static_cast<std::uint64_t>(std::time(nullptr));
    bits *= 0xD6E8FEB86659FD93ull;
    std::string leaf = ".varnel-";
    for (int i = 0; i < 8; ++i, bits >>= 6) leaf += kLetters[bits % 62];
    return folder + "/" + leaf;
}

// A named temporary file, created exclusively (mode 0666 less the umask, like any new
// file).
int CreateTemporary(const std::string& folder, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(folder);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

std::atomic<bool> g_unnamedAllowed{true};

// An unnamed file in the folder (O_TMPFILE): a process killed while it writes leaves
// nothing behind. -1 where the file system (or the kernel) has no unnamed files.
int CreateUnnamed(const std::string& folder) {
#ifdef O_TMPFILE
    if (!g_unnamedAllowed) return -1;
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // Without /proc an unprivileged process could not link the file into place.
    if (fd >= 0 && ::access(("/proc/self/fd/" + std::to_string(fd)).c_str(), F_OK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
#else
    (void)folder;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// Gives the unnamed file open at fd the name `name`; false with errno when it cannot.
// AT_EMPTY_PATH needs a privilege most users lack; the file's /proc name does not.
bool LinkUnnamed(int fd, const std::string& name) {
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno == EEXIST) return false;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Writes everything, across short writes and interruptions. A stream whose reader has
// gone gives EPIPE instead of the signal that would end the process.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, bool stream) {
    sigset_t pipe, previous;
    if (stream) {
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, &previous);
    }
    int error = 0;
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    if (stream) {
        if (error == EPIPE) {
            const timespec none{0, 0};
            sigtimedwait(&pipe, nullptr, &none);  // the pending signal of that write
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
    errno = error;
    return error == 0;
}

}  // namespace

SafeOutput::SafeOutput(const std::string& path, std::string failText) : path_(path), failText_(std::move(failText)) {
    if (path == "-") {
        fd_ = STDOUT_FILENO;
        direct_ = true;
        ownFd_ = false;
        return;
    }
    target_ = path;
    if (const int error = FollowLinks(target_)) fail(error);
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) fail(errno);
    if (exists && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) fail(errno);
        direct_ = true;
        return;
    }
    if (exists && S_ISDIR(st.st_mode)) fail(EISDIR);
    if (exists && !S_ISREG(st.st_mode)) fail(0, "not a regular file");
    if (exists && ReadOnly(target_, st)) fail(EACCES, "the file is read-only");

    const std::string folder = Folder(target_);
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0) fail(errno);
    if (!S_ISDIR(dir.st_mode)) fail(ENOTDIR);
    if (ReadOnly(folder, dir)) fail(EACCES, "the folder is read-only");
    fd_ = CreateUnnamed(folder);
    unnamed_ = fd_ >= 0;
    if (!unnamed_) fd_ = CreateTemporary(folder, temp_);
    if (fd_ < 0) {
        temp_.clear();
        fail(errno);
    }
    existed_ = exists;
    if (exists) {
        // Owner and group first: changing them may clear the set-id bits.
        if (::fchown(fd_, st.st_uid, st.st_gid) != 0) (void)::fchown(fd_, static_cast<uid_t>(-1), st.st_gid);
        if (::fchmod(fd_, st.st_mode & 07777) != 0) fail(errno);
    }
}

SafeOutput::~SafeOutput() { discard(); }

void SafeOutput::discard() {
    if (fd_ >= 0 && ownFd_) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

void SafeOutput::fail(int error, const std::string& why) {
    discard();
    std::string reason = why;
    if (error != 0 && why.empty()) reason = std::strerror(error);
    throw Failure(failText_, Failure::Kind::Fatal, path_ + ": " + reason);
}

void SafeOutput::write(const void* data, std::size_t size) {
    if (fd_ < 0) fail(EBADF);
    if (!WriteAll(fd_, static_cast<const std::uint8_t*>(data), size, direct_)) fail(errno);
}

void SafeOutput::commit() {
    if (fd_ < 0) fail(EBADF);
    if (direct_) {
        if (ownFd_ && ::close(fd_) != 0) {
            fd_ = -1;
            fail(errno);
        }
        fd_ = -1;
        return;
    }
    if (::fsync(fd_) != 0) fail(errno);
    const bool atTarget = unnamed_ && nameUnnamed();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        if (atTarget) ::unlink(target_.c_str());  // no file stood there before
        fail(error);
    }
    if (!temp_.empty() && ::rename(temp_.c_str(), target_.c_str()) != 0) fail(errno);
    temp_.clear();
    // The new name reaches the disk with the folder. The file is in place already, so
    // a folder that cannot be synced does not make the save a failure.
    const int dir = ::open(Folder(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

bool SafeOutput::nameUnnamed() {
    // Where no file stands yet the link itself puts the new one in place. Otherwise
    // (or when another save got there first) a link cannot replace a file: the new
    // one takes a unique name beside the target and is renamed over it, so a process
    // killed in the microseconds between the two leaves that name.
    if (!existed_ && LinkUnnamed(fd_, target_)) return true;
    if (!existed_ && errno != EEXIST) fail(errno);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_ = TemporaryName(Folder(target_));
        if (LinkUnnamed(fd_, temp_)) return false;
        const int error = errno;
        temp_.clear();
        if (error != EEXIST) fail(error);
    }
    fail(EEXIST);
}

void SetUnnamedTemporaries(bool allowed) { g_unnamedAllowed = allowed; }

void SaveBytes(const std::string& path, const void* data, std::size_t size, const std::string& failText) {
    SafeOutput output(path, failText);
    output.write(data, size);
    output.commit();
}

}  // namespace varnel
