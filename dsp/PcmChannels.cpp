// The per-channel form of DoubleFromPcm's conversion: the same expressions, the same
// draws in the same order.
#include "dsp/PcmChannels.h"

#include <cstring>

#include "core/Varnel.h"

namespace varnel {

PcmChannels::PcmChannels(const CVarnel& record)
    : payload_(PayloadOf(record.pBuffer.data())),
      bits_(record.wavHeader.bitsPerSample),
      channels_(record.wavHeader.channels),
      n_(SamplesPerChannel(record.wavHeader)),
      start_(dither::ForConversion(record.settings.ditherSeed)) {}

dither::Generator PcmChannels::drawsAt(std::uint32_t c, std::uint64_t first) const {
    dither::Generator draws = start_;
    Skip(draws, std::uint64_t{c} * n_ + first);
    return draws;
}

void PcmChannels::Skip(dither::Generator& draws, std::uint64_t count) {
    for (std::uint64_t k = 0; k < count; ++k) draws.draw();
}

void PcmChannels::read(std::uint32_t c, std::uint32_t first, std::uint32_t count, dither::Generator& draws,
                       double* out) const {
    constexpr double kDither16 = 1.0 / 131072.0;   // 2^-17
    constexpr double kDither8 = 1.0 / 33554432.0;  // 2^-25
    std::uint64_t index = std::uint64_t{first} * channels_ + c;
    if (bits_ == 8) {
        for (std::uint32_t k = 0; k < count; ++k, index += channels_) {
            const int r = draws.draw();
            out[k] = (static_cast<double>(payload_[index]) - 128.0) * 16777216.0 + r * kDither8;
        }
    } else {
        for (std::uint32_t k = 0; k < count; ++k, index += channels_) {
            std::int16_t s;
            std::memcpy(&s, payload_ + index * 2, sizeof s);
            const int r = draws.draw();
            out[k] = static_cast<double>(s) * 65536.0 + r * kDither16;
        }
    }
}

}  // namespace varnel
