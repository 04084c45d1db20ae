/*
 * Runs the maxima computation and exports its records without keeping them all in memory. A
 * SpoolSink takes the levels as they are computed and appends each channel's records to its own
 * unnamed temporary file; afterwards the files are mapped and a LevelTable reads the records from
 * there for WriteExport. The records must all be appended before the mapping is made, and the sink
 * must outlive the table that reads through it.
 */
#include "io/StreamedMaximaExport.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "analysis/MaximaLevels.h"
#include "core/Varnel.h"
#include "io/LevelTable.h"
#include "platform/Failure.h"

namespace varnel::io {

namespace {

// The folder of an export path ("." for a bare name); standard output and devices
// spool into the temporary folder.
std::string SpoolFolder(const std::string& path) {
    // Neither standard output nor a device names a folder fit for temporary files. An empty TMPDIR
    // counts as unset.
    if (path == "-" || path.rfind("/dev/", 0) == 0) {
        const char* tmp = std::getenv("TMPDIR");
        return tmp && *tmp ? tmp : "/tmp";
    }
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // The root keeps its slash: "/a.csv" gives "/", while "out/a.csv" gives "out".
    return slash == 0 ? "/" : path.substr(0, slash);
}

// An unnamed file in a folder, removed when closed, that takes records and is then
// read back through a mapping.
class Spool {
public:
    Spool(const std::string& folder, const std::string& path) : folder_(folder), path_(path) {
#ifdef O_TMPFILE
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
        // Reached where O_TMPFILE isn't defined or the open failed, as on a file system without
        // support for it. mkstemp fills in the Xs in place; unlinking at once leaves the file
        // reachable through the descriptor alone, so it vanishes even if the process dies.
        if (fd_ < 0) {
            std::string name = folder + "/.varnel-records-XXXXXX";
            fd_ = ::mkstemp(name.data());
            if (fd_ >= 0) ::unlink(name.c_str());
        }
        if (fd_ < 0) fail(errno);
        buffer_.reserve(kBuffer);
    }
    ~Spool() {
        // The pointer handed out by map() is dead from here on.
        if (map_) ::munmap(map_, size_);
        if (fd_ >= 0) ::close(fd_);
    }
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;

    void append(const std::uint8_t* bytes, std::uint64_t n) {
        while (n > 0) {
            // The buffer is filled exactly to kBuffer and then flushed. With 3 MiB held and 2 MiB
            // coming, 1 MiB fills it, the 4 MiB are written and 1 MiB stays behind.
            const std::uint64_t part = std::min<std::uint64_t>(n, kBuffer - buffer_.size());
            buffer_.insert(buffer_.end(), bytes, bytes + part);
            bytes += part;
            n -= part;
            if (buffer_.size() == kBuffer) flush();
        }
    }
    // The bytes written, mapped for reading (null when there are none).
    const std::uint8_t* map() {
        // The rest of the buffer must reach the file first, as the mapping covers just the size_
        // bytes written so far. A mapping of length 0 would be an error, hence the null. Meant to
        // be called once, after the last append: map_ holds one mapping.
        flush();
        if (size_ == 0) return nullptr;
        void* at = ::mmap(nullptr, size_, PROT_READ, MAP_SHARED, fd_, 0);
        if (at == MAP_FAILED) fail(errno);
        map_ = at;
        return static_cast<const std::uint8_t*>(at);
    }

private:
    static constexpr std::size_t kBuffer = std::size_t{4} << 20;
    void flush() {
        const std::uint8_t* p = buffer_.data();
        std::size_t left = buffer_.size();
        while (left > 0) {
            // write may take fewer bytes than asked, so the loop goes on with the rest and size_
            // grows by what was really written. An interrupted call is repeated; a result of 0 is
            // reported as a full disk, so that the loop can't spin.
            const ssize_t n = ::write(fd_, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) fail(n < 0 ? errno : ENOSPC);
            p += n;
            left -= static_cast<std::size_t>(n);
            size_ += static_cast<std::uint64_t>(n);
        }
        buffer_.clear();
    }
    [[noreturn]] void fail(int error) const {
        throw Failure("Failed to write " + path_, Failure::Kind::Fatal, folder_ + ": " + std::strerror(error));
    }

    std::string folder_, path_;
    int fd_ = -1;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t size_ = 0;
    void* map_ = nullptr;
};

class SpoolSink final : public MaximaLevelSink {
public:
    SpoolSink(const std::string& path, std::uint16_t C, std::uint32_t L) : C_(C) {
        // There are two slots, so C must not exceed 2.
        for (int c = 0; c < C; ++c) {
            spools_[c] = std::make_unique<Spool>(SpoolFolder(path), path);
            channels_[c].starts.reserve(L);
        }
    }
    void begin(const WaveHeader& stretch, const std::uint32_t[2]) override { stretch_ = stretch; }
    void level(std::uint32_t, int c, const std::uint8_t* records, std::uint32_t n) override {
        // A level starts at the number of records before it: levels of 5, 0 and 3 records get the
        // starts 0, 5 and 5, and the count ends at 8. The level's number is ignored, so each
        // channel's levels must arrive in order.
        channels_[c].starts.push_back(channels_[c].count);
        spools_[c]->append(records, std::uint64_t{n} * sizeof(TreeRec));
        channels_[c].count += n;
    }
    const WaveHeader& stretch() const { return stretch_; }
    LevelRecords take(int c) {
        // A mono record has no second spool and gets empty records instead. Otherwise the items
        // point into the spool's mapping, which the sink still owns, and the channel's starts are
        // moved out, so a channel can be taken once.
        if (c >= C_) return {};
        channels_[c].items = spools_[c]->map();
        return std::move(channels_[c]);
    }

private:
    std::uint16_t C_;
    std::unique_ptr<Spool> spools_[2];
    LevelRecords channels_[2];
    WaveHeader stretch_{};
};

}  // namespace

void ExportMaximaLevels(CVarnel& record, const MaximaRun& run, ProgressBar* bar, const ExportOrigin& origin,
                        ExportFormat format, const std::string& path) {
    const std::uint16_t C = record.wavHeader.channels;
    // Declared before the table, so it is destroyed after it and the mappings stay valid while the
    // table is used.
    SpoolSink sink(path, C, run.levels);
    RunMaximaLevels(record, run.first, run.length, run.interval, run.levels, bar, sink);
    LevelRecords one = sink.take(0), two = sink.take(1);
    // Read before the records are moved into the table, because the meta below needs them.
    const std::uint64_t count1 = one.count, count2 = two.count;
    WaveHeader header = sink.stretch();
    header.formatTag = WAVE_FORMAT_VARNEL;
    LevelTable table(run.levels, run.length, header.sampleRate, std::move(one), std::move(two),
                     {run.first, run.interval});
    // Thrown before WriteExport is called, so an empty result leaves the output path untouched.
    if (table.rows() == 0) throw Failure("Nothing to export: the tree document holds no records.");
    // The meta of the document's export: the head as the document would carry it.
    table.meta = OriginMeta(origin, header);
    static const char* const kKinds[] = {"maxima tree", "maxima skeleton"};
    // One 4-byte unit per level and channel and four per record: 1 channel, 10 levels and 100
    // records give (10 + 400) * 4 = 1640. The 64-bit operands keep large counts from overflowing.
    const std::uint64_t dataSize = (std::uint64_t{C} * run.levels + 4 * (count1 + count2)) * 4;
    table.meta.push_back(MetaItem::Group(
        "head", {MetaItem::Number("kind", run.kind), MetaItem::Text("kind_name", kKinds[run.kind ? 1 : 0]),
                 MetaItem::Number("extent", run.length), MetaItem::Number("levels", run.levels),
                 MetaItem::Number("count1", static_cast<double>(count1)),
                 MetaItem::Number("count2", static_cast<double>(count2)), MetaItem::Number("top1", 0),
                 MetaItem::Number("top2", 0), MetaItem::Number("data_size", static_cast<double>(dataSize))}));
    table.meta.push_back(MetaItem::Group(
        "stretch", {MetaItem::Number("first", run.first), MetaItem::Number("interval", run.interval)}));
    WriteExport(table, format, path);
}

}  // namespace varnel::io
