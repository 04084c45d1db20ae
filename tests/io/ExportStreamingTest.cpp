// A table much larger than the memory left to the process is written whole in every
// format: the writers hold one row and their output buffer, never the file. The bytes
// go into a FIFO that a reader drains and counts, so no disk is used.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "io/ExportFormats.h"
#include "platform/Sanitizers.h"
#include "support/ScratchFiles.h"

using namespace varnel::io;

namespace {

constexpr std::uint64_t kRows = 2'000'000;

// Three fields of eight bytes: an NPY of 48 MB, a CSV and a JSON larger still.
class LargeTable final : public ExportTable {
public:
    const std::vector<ExportField>& fields() const override { return fields_; }
    std::uint64_t rows() const override { return kRows; }
    void row(std::uint64_t r, double* v) const override {
        v[0] = static_cast<double>(r);
        v[1] = static_cast<double>(r) / 3.0;
        v[2] = -static_cast<double>(r % 977);
    }

private:
    std::vector<ExportField> fields_ = {
        {"node", "", true, true}, {"scale", "", false, true}, {"value", "", false, true}};
};

unsigned long long MappedBytes() {
    std::ifstream statm("/proc/self/statm");
    unsigned long long pages = 0;
    statm >> pages;
    return pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
}

struct Drained {
    std::uint64_t bytes = 0, lines = 0;
};

}  // namespace

TEST(ExportStreaming, ATableLargerThanTheMemoryLeftIsWrittenWhole) {
#if defined(VARNEL_ASAN) || defined(VARNEL_TSAN)
    GTEST_SKIP() << "The sanitizer maps its own shadow memory beyond any address space limit";
#else
    const LargeTable table;
    for (const ExportFormat format : {ExportFormat::Npy, ExportFormat::Csv, ExportFormat::Json}) {
        const std::string fifo = testfx::TestScratchPath("export-stream.fifo");
        std::remove(fifo.c_str());
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        Drained drained;
        std::thread reader([&] {
            const int fd = open(fifo.c_str(), O_RDONLY);
            if (fd < 0) return;
            char block[1 << 16];
            for (ssize_t n; (n = read(fd, block, sizeof block)) > 0;) {
                drained.bytes += static_cast<std::uint64_t>(n);
                for (ssize_t i = 0; i < n; ++i) drained.lines += block[i] == '\n';
            }
            close(fd);
        });
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
        rlimit tight = saved;
        tight.rlim_cur = MappedBytes() + (24ull << 20);  // half the NPY alone
        ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
        bool written = false;
        try {
            WriteExport(table, format, fifo);
            written = true;
        } catch (...) {
        }
        setrlimit(RLIMIT_AS, &saved);
        if (!written) close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));  // lets a waiting reader end
        reader.join();
        std::remove(fifo.c_str());
        EXPECT_TRUE(written) << static_cast<int>(format);
        if (format == ExportFormat::Npy) {
            // The data after a header padded to a multiple of 64 bytes.
            ASSERT_GE(drained.bytes, kRows * 24);
            EXPECT_EQ((drained.bytes - kRows * 24) % 64, 0u);
            EXPECT_LT(drained.bytes - kRows * 24, 1024u);
        } else {
            EXPECT_GT(drained.lines, format == ExportFormat::Csv ? kRows : 3);
            EXPECT_GT(drained.bytes, kRows * 8);
        }
    }
#endif
}
