#pragma once
// One channel of a record's samples as the doubles DoubleFromPcm makes of them (full
// scale 2^31, the same dither draws), a stretch at a time: an operation that works on
// one channel after the other needs no double copy of the whole signal.
#include <cstdint>

#include "core/Dither.h"

class CVarnel;

namespace varnel {

class PcmChannels {
public:
    // Seeds the draws once, as one conversion of the whole record does. The record
    // must hold an 8- or 16-bit PCM signal (RequirePcmSignal) and outlive this object.
    explicit PcmChannels(const CVarnel& record);

    std::uint32_t length() const { return n_; }  // samples per channel

    // The draws of sample `first` of channel c: a conversion of the whole record takes
    // all of channel 0's samples, then all of channel 1's.
    dither::Generator drawsAt(std::uint32_t c, std::uint64_t first) const;
    // Advances `draws` past `count` samples.
    static void Skip(dither::Generator& draws, std::uint64_t count);

    // Samples first ... first + count - 1 of channel c into out; `draws` must stand at
    // sample `first` and is left after the last one.
    void read(std::uint32_t c, std::uint32_t first, std::uint32_t count, dither::Generator& draws, double* out) const;

private:
    const std::uint8_t* payload_;
    std::uint16_t bits_;
    std::uint16_t channels_;
    std::uint32_t n_;
    dither::Generator start_;
};

}  // namespace varnel
