// The two conversions between stored PCM samples and the double working form.
//
// Double scale: full scale is 2^31, so a 16-bit sample s becomes s * 65536 and an
// 8-bit byte b becomes (b - 128) * 16777216. On the way in every value gets a dither
// below one unit of the input sample (r * 2^-17 or r * 2^-25 with r a 15-bit draw);
// on the way out values are truncated toward zero and saturated to the sample range,
// so an overshoot beyond full scale (an unnormalised resampling) clips instead of
// wrapping around.
#include <cmath>
#include <cstring>

#include "core/Dither.h"
#include "core/Varnel.h"
#include "core/PcmSample.h"

using namespace varnel;

void CVarnel::DoubleFromPcm(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t start,
                            std::uint32_t dataSize, std::uint32_t step, std::uint16_t bits,
                            std::uint16_t channels, std::uint16_t selector) {
    std::memcpy(dest, source, kHeaderSize);
    dither::Generator noise = dither::ForConversion(settings);
    const std::uint32_t n = SamplesPerChannel(dataSize, bits, channels);

    std::uint32_t first = 0, end = 0;
    switch (selector) {
        case 0: first = 0; end = channels; break;
        case 1: first = 0; end = 1; break;
        case 2: first = 1; end = channels; break;
        default: return;
    }

    double* out = DoublesOf(dest);
    const std::uint8_t* payload = PayloadOf(source);
    for (std::uint32_t c = first; c < end; ++c) {
        double* block = out + std::uint64_t{c - first} * n;
        std::uint64_t index = std::uint64_t{start} * channels + c;
        const std::uint64_t stride = std::uint64_t{step} * channels;
        if (bits == 8) {
            for (std::uint32_t k = 0; k < n; ++k, index += stride)
                block[k] = DoubleOfByte(payload[index], noise.draw());
        } else {
            for (std::uint32_t k = 0; k < n; ++k, index += stride)
                block[k] = DoubleOfSample16(payload + index * 2, noise.draw());
        }
    }
}

void CVarnel::PcmFromDouble(const std::uint8_t* source, std::uint8_t* dest, std::uint32_t start,
                            std::uint32_t dataSize, std::uint16_t bits, std::uint16_t channels) {
    std::memcpy(dest, source, kHeaderSize);
    const std::uint32_t n = SamplesPerChannel(dataSize, bits, channels);
    const double* values = DoublesOf(source);
    std::uint8_t* payload = PayloadOf(dest);
    for (std::uint32_t c = 0; c < channels; ++c) {
        const double* block = values + std::uint64_t{c} * n;
        std::uint64_t index = std::uint64_t{start} * channels + c;
        if (bits == 8) {
            for (std::uint32_t k = 0; k < n; ++k, index += channels)
                payload[index] = ByteOfDouble(block[k]);
        } else {
            for (std::uint32_t k = 0; k < n; ++k, index += channels) {
                const std::int16_t s = Sample16OfDouble(block[k]);
                std::memcpy(payload + index * 2, &s, sizeof s);
            }
        }
    }
}
