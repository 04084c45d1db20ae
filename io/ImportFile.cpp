/*
 * Opens a file for import and runs the import itself. OpenImport refuses paths that are missing,
 * empty or not regular files, copies standard input into a seekable file, and picks one of two
 * readers. Import then keeps a fixed order: the choice is checked against the layout, the plan
 * sets up reading, and ConvertInto streams the samples into the record.
 */
#include "io/ImportFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "io/EdfSource.h"
#include "io/ImportConvert.h"
#include "io/ImportText.h"
#include "io/SoundFileSource.h"
#include "platform/Failure.h"

namespace varnel::io {

namespace {

// The choice against what the file holds; the readers check the rest (labels, the
// signal's own content).
void CheckChoice(const ImportLayout& layout, const std::string& path, const ImportChoice& choice) {
    // ConvertInto relies on this: it divides the bits by 8 for the byte count and writes two bytes
    // a sample for anything but 8.
    if (choice.bits != 8 && choice.bits != 16) throw Failure(path + ": a document has 8 or 16 bits per sample");
    if (choice.mix && (choice.channel || choice.label))
        throw Failure(path + ": choose one channel or mix them all, not both");
    if (choice.channel && choice.label) throw Failure(path + ": choose a signal by its number or by its label, not both");
    if (layout.kind == ImportKind::Sound) {
        if (choice.label) throw Failure(path + ": a sound file has no signal labels; choose a channel by its number");
        if (choice.channel && (*choice.channel < 1 || *choice.channel > layout.channels))
            throw Failure(path + ": no channel " + std::to_string(*choice.channel) + ": the file has " +
                          std::to_string(layout.channels) + (layout.channels == 1 ? " channel" : " channels"));
        // A mono or stereo file passes without a choice and is taken as it is; from three channels
        // on, one must be named or all mixed.
        if (!choice.channel && !choice.mix && NeedsChoice(layout))
            throw Failure(path + ": the file has " + std::to_string(layout.channels) +
                          " channels; choose one of them or mix them");
    } else {
        if (choice.mix) throw Failure(path + ": the signals of an EEG recording are not mixed; choose one of them");
        if (!choice.channel && !choice.label && NeedsChoice(layout))
            throw Failure(path + ": choose one signal: " + SignalList(layout));
    }
}

// Standard input read to its end into an unnamed file in memory, which both libraries
// open by its /proc name: they read a file where it lies, seek in it and read its head
// twice, which a pipe cannot give. Each opens a descriptor of its own, so the copy's
// may close once the source is open.
class StandardInputCopy {
public:
    StandardInputCopy() {
        fd_ = ::memfd_create("varnel-standard-input", MFD_CLOEXEC);
        if (fd_ < 0) {
            std::FILE* file = std::tmpfile();
            if (!file) throw Failure(std::string(kStandardInput) + ": cannot be copied: " + std::strerror(errno));
            // Closing the stream closes its descriptor, and the temporary file lives only while
            // one is open, so a duplicate is taken first.
            fd_ = ::dup(::fileno(file));
            std::fclose(file);
            if (fd_ < 0) throw Failure(std::string(kStandardInput) + ": cannot be copied: " + std::strerror(errno));
        }
        std::vector<char> buffer(1 << 16);
        for (;;) {
            const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) fail("cannot be read", errno);
            // Zero bytes mean the end of the input; an interrupted read was retried above and does
            // not end the copy.
            if (n == 0) break;
            size_ += static_cast<std::uint64_t>(n);
            // A write may take only part of the buffer, so the rest is offered again. A write of
            // zero bytes is treated as an I/O error, since retrying it could loop forever.
            for (ssize_t done = 0; done < n;) {
                const ssize_t w = ::write(fd_, buffer.data() + done, static_cast<std::size_t>(n - done));
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) fail("cannot be copied", w < 0 ? errno : EIO);
                done += w;
            }
        }
    }
    ~StandardInputCopy() { ::close(fd_); }
    StandardInputCopy(const StandardInputCopy&) = delete;
    StandardInputCopy& operator=(const StandardInputCopy&) = delete;

    // Opening this name gives a new file position at the start, although the copy's own descriptor
    // stands at the end after writing. The name works only while the descriptor is open.
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }
    std::uint64_t size() const { return size_; }

private:
    // Closes the descriptor itself because it is called from the constructor: when a constructor
    // throws, the destructor does not run.
    [[noreturn]] void fail(const char* what, int error) {
        ::close(fd_);
        throw Failure(std::string(kStandardInput) + ": " + what + ": " + std::strerror(error));
    }
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// The file is opened by path, while shown is the name meant for the user; they differ for standard
// input, whose /proc name would say nothing in a message. The EDF test comes first and everything
// it turns down goes to the sound reader.
std::unique_ptr<ImportSource> OpenReader(const std::string& path, const std::string& shown) {
    if (EdfSource::Recognises(path)) return std::make_unique<EdfSource>(path, shown);
    return std::make_unique<SoundFileSource>(path, shown);
}

}  // namespace

std::unique_ptr<ImportSource> OpenImport(const std::string& path) {
    if (path == "-") {
        const StandardInputCopy copy;
        if (copy.size() == 0) throw Failure(std::string(kStandardInput) + ": the file is empty");
        return OpenReader(copy.path(), kStandardInput);
    }
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) throw Failure(path + ": no such file");
    if (std::filesystem::is_directory(status)) throw Failure(path + ": is a folder, not a file");
    // A pipe or a device would be read once by the header check and then again.
    if (!std::filesystem::is_regular_file(status)) throw Failure(path + ": not a regular file");
    // A size that cannot be read is not taken for an empty file; the reader then decides.
    if (std::filesystem::file_size(path, error) == 0 && !error) throw Failure(path + ": the file is empty");
    return OpenReader(path, path);
}

bool NeedsChoice(const ImportLayout& layout) {
    return layout.kind == ImportKind::Sound ? layout.channels > 2 : layout.channels > 1;
}

ImportReport Import(ImportSource& source, const std::string& path, const ImportChoice& choice, CVarnel& record) {
    CheckChoice(source.layout(), path, choice);
    // Must come before the conversion, since read() delivers the frames of the plan set up here.
    ImportPlan plan = source.plan(choice);
    ImportReport report;
    report.clipped = ConvertInto(source, plan, choice.bits, path, record);
    report.warnings = std::move(plan.warnings);
    report.physical = plan.scale;
    // The plan's scale is for 16-bit samples and is reported unchanged in physical; only the text
    // is adapted to the chosen bits.
    if (plan.scale) report.scale = ScaleText(*plan.scale, choice.bits);
    return report;
}

}  // namespace varnel::io
