/*
 * Turns typed entries into integers and works out which samples of a signal a stretch may reach:
 * the full length from the header, a default spacing from that length, and a check on the last
 * sample. The functions share no state, and a failed read is reported by returning false.
 */
#include "analysis/IntervalRule.h"

#include <charconv>

namespace varnel {

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

template <typename Integer>
bool ReadInteger(std::string_view text, Integer& value) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    const char* first = text.data();
    const char* last = first + text.size();
    if (first == last) return false;
    // A '+' may lead a number, but not a negative one.
    if (*first == '+' && ++first != last && *first == '-') return false;
    Integer parsed = 0;
    // A lone '+' leaves an empty range, which from_chars rejects; the ptr test refuses trailing
    // text, as in "12x".
    auto [ptr, ec] = std::from_chars(first, last, parsed);
    if (ec != std::errc() || ptr != last) return false;
    value = parsed;
    return true;
}

}  // namespace

bool ReadEntry(std::string_view text, std::uint32_t& value) { return ReadInteger(text, value); }
bool ReadEntry(std::string_view text, std::int16_t& value) { return ReadInteger(text, value); }

std::uint32_t FullLength(const WaveHeader& header) {
    if (header.channels == 0 || header.bitsPerSample == 0) return 0;
    std::uint32_t perChannel = header.dataSize / header.channels;
    // Dividing before multiplying drops remainders: 1000 bytes, 2 channels and 16 bits give 500,
    // then 31, then 248, not 250.
    return (perChannel / header.bitsPerSample) * 8u;
}

std::uint32_t DefaultInterval(std::uint32_t fullLength) {
    // 1000000 samples give 244, while anything under 4096 would give 0 and is raised to 1.
    std::uint32_t interval = fullLength >> 12;
    return interval ? interval : 1u;
}

bool LastSampleInside(std::uint32_t first, std::uint32_t length, std::uint32_t interval,
                      std::uint32_t fullLength) {
    // With Length 0 the exact sum is first - interval, which may be negative.
    if (length == 0) return std::uint64_t{first} < std::uint64_t{fullLength} + interval;
    // (2^32 - 1)^2 + 2^32 - 1 < 2^64: the sum cannot overflow 64 bits.
    std::uint64_t last = std::uint64_t{first} + std::uint64_t{length - 1} * interval;
    return last < fullLength;
}

}  // namespace varnel
