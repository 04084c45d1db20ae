// File > Import and varnel-cli import, through libsndfile and edflib: the first byte
// picks the choice (bits 0-2: none, a channel or signal from 1 to 4, or the mix; bit 7:
// an 8-bit document), the rest is the file. Both libraries read files by name, so the
// bytes go to a scratch file first. A file that imports gives a document that survives
// the save round trip.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "io/ImportFile.h"
#include "io/ImportText.h"

namespace {

// One scratch file for the whole run, removed at exit.
class ScratchFile {
public:
    ScratchFile() {
        char name[] = "/tmp/varnel-fuzz-import-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0) std::abort();
        ::close(fd);
        path_ = name;
    }
    ~ScratchFile() { std::remove(path_.c_str()); }
    const std::string& write(const std::uint8_t* data, std::size_t size) const {
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) std::abort();
        return path_;
    }

private:
    std::string path_;
};

// A compressed stream's length is what its header claims, and the import allocates the
// whole document before the decoder finds where the bytes end (then refuses the file).
// That is the import's way, but more than a fuzzing process may hold: such inputs stop
// at the layout.
constexpr std::int64_t kMostSamples = std::int64_t{1} << 26;

std::int64_t ClaimedSamples(const varnel::io::ImportLayout& layout) {
    if (layout.kind == varnel::io::ImportKind::Sound) return layout.frames * layout.channels;
    std::int64_t most = 0;
    for (const auto& signal : layout.eegSignals) most = std::max(most, signal.samples);
    return most;
}

varnel::io::ImportChoice ChoiceOf(std::uint8_t byte) {
    varnel::io::ImportChoice choice;
    const unsigned pick = byte & 7u;
    if (pick >= 1 && pick <= 4) choice.channel = pick;
    if (pick == 5) choice.mix = true;
    choice.bits = (byte & 0x80u) ? 8 : 16;
    return choice;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzzfx::Quiet();
    static const ScratchFile scratch;
    const std::string& path = scratch.write(data + 1, size - 1);
    CVarnel record;
    try {
        auto source = varnel::io::OpenImport(path);
        (void)varnel::io::ListText(source->layout());
        if (ClaimedSamples(source->layout()) > kMostSamples) return 0;
        varnel::io::Import(*source, path, ChoiceOf(data[0]), record);
    } catch (const varnel::Failure&) {
        return 0;
    }
    fuzzfx::RoundTrip(record);
    return 0;
}
