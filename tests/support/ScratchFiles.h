#pragma once
// Scratch files for the tests that read and write files. ctest runs every test as a
// process of its own, several at once and from several build folders, so each process
// writes into a folder named for its process id, removed when the process ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

namespace testfx {

inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("varnel-tests-" + std::to_string(::getpid()));
    return dir;
}
inline struct ScratchCleanup {
    ScratchCleanup() { ScratchFolder(); }  // the folder's name outlives this object
    ~ScratchCleanup() {
        std::error_code ignored;
        std::filesystem::remove_all(ScratchFolder(), ignored);
    }
} scratchCleanup;

// A path in the process's scratch folder (created on first use).
inline std::string ScratchPath(const std::string& name) {
    std::filesystem::create_directories(ScratchFolder());
    return (ScratchFolder() / name).string();
}

// A scratch path that also carries the running test's name, so that tests run one
// after the other in one process never find each other's files.
inline std::string TestScratchPath(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string prefix = std::string(info->test_suite_name()) + "_" + info->name() + "_";
    for (char& c : prefix)
        if (c == '/') c = '_';  // parameterised tests have slashes in their names
    return ScratchPath(prefix + name);
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file's bytes as text (for the CSV and JSON a test reads back).
inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files this process writes are limited to `bytes` while the object lives: a write
// past it fails (EFBIG) as on a full disk, instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return active_; }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
    bool active_ = false;
};

}  // namespace testfx
