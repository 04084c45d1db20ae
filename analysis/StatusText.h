#pragma once
// The text of a document window's status line: samples per channel, channels, bits,
// rate and the extremum count of each channel.
#include <cstddef>
#include <cstdint>
#include <string>

class CVarnel;

namespace varnel {

struct ExtremumCounts {
    std::uint32_t m1 = 0;
    std::uint32_t m2 = 0;
};

std::string StatusLineText(CVarnel& record);

// The two halves of StatusLineText: the extremum count of each channel (a scan of
// every sample of a PCM signal), and the text made with given counts.
ExtremumCounts StatusCounts(CVarnel& record);
std::string StatusLineText(const CVarnel& record, const ExtremumCounts& counts);

// The status line text with the counts taken once per change of the samples: they
// are counted again only when the document's sample generation (a number its owner
// changes whenever the samples change) or the buffer itself is not the one counted.
class StatusLineCache {
public:
    std::string text(CVarnel& record, std::uint64_t generation);

private:
    bool valid_ = false;
    std::uint64_t generation_ = 0;
    const void* data_ = nullptr;
    std::size_t size_ = 0;
    ExtremumCounts counts_;
};

}  // namespace varnel
