// The per-channel form of DoubleFromPcm's conversion: the same expressions, the same
// draws in the same order.
#include "dsp/PcmChannels.h"

#include "core/PcmSample.h"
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
    // Widened before multiplying, as the product can exceed 32 bits. With n_ = 1000, sample 5 of
    // channel 1 comes after 1005 draws.
    Skip(draws, std::uint64_t{c} * n_ + first);
    return draws;
}

void PcmChannels::Skip(dither::Generator& draws, std::uint64_t count) {
    // The cost grows with count, so consecutive stretches are cheaper read with one generator than
    // with a fresh drawsAt each.
    for (std::uint64_t k = 0; k < count; ++k) draws.draw();
}

void PcmChannels::read(std::uint32_t c, std::uint32_t first, std::uint32_t count, dither::Generator& draws,
                       double* out) const {
    // Counts interleaved samples, not bytes: in stereo, sample 3 of channel 1 has index 7, at byte
    // 14 when samples are 16-bit.
    std::uint64_t index = std::uint64_t{first} * channels_ + c;
    if (bits_ == 8) {
        for (std::uint32_t k = 0; k < count; ++k, index += channels_)
            out[k] = DoubleOfByte(payload_[index], draws.draw());
    } else {
        // Both branches take one draw per sample, which keeps the generator in step with drawsAt.
        for (std::uint32_t k = 0; k < count; ++k, index += channels_)
            out[k] = DoubleOfSample16(payload_ + index * 2, draws.draw());
    }
}

}  // namespace varnel
