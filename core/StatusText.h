#pragma once
// The text of a document window's status line: samples per channel, channels, bits,
// rate and the extremum count of each channel.
#include <cstdint>
#include <string>

class CVarnel;

namespace varnel {

// The facts the status line shows.
struct StatusFacts {
    std::uint64_t samples = 0;  // per channel
    unsigned channels = 0, bits = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t maximums1 = 0, maximums2 = 0;
};

StatusFacts StatusLineFacts(CVarnel& record);
std::string StatusLineText(CVarnel& record);

}  // namespace varnel
