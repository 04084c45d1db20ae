#pragma once
// The test signal the start-up picture and the icon are drawn from: a few tones and a
// sweep, 4096 samples of 16-bit mono, filled into a record ready for the analyses.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/PcmHeader.h"
#include "core/Varnel.h"
#include "core/WaveHeader.h"
#include "platform/EngineSettings.h"
#include "platform/HeapBlock.h"

namespace pictures {

inline constexpr std::uint32_t kSamples = 4096;

// The pictures come out the same at every build: the records made after this call
// dither their conversions with a fixed seed instead of the clock's.
inline void FixDitherSeed() {
    varnel::EngineSettings settings;
    settings.ditherSeed = 1;
    varnel::installStartupSettings(settings);
}

inline void FillSignal(CVarnel& record) {
    varnel::WaveHeader& h = record.wavHeader;
    h = varnel::PcmHeader(1, 16, 11025, kSamples * 2);
    record.pBuffer = varnel::HeapBlock::allocate(varnel::kHeaderSize + h.dataSize, "Bad Memory Allocation");
    std::memcpy(record.pBuffer.data(), &h, sizeof h);
    auto* samples = reinterpret_cast<std::int16_t*>(record.pBuffer.data() + varnel::kHeaderSize);
    for (std::uint32_t i = 0; i < kSamples; ++i) {
        const double t = static_cast<double>(i) / kSamples;
        const double v = 0.40 * std::sin(2 * M_PI * 3 * t) + 0.25 * std::sin(2 * M_PI * 7 * t + 0.7) +
                         0.15 * std::sin(2 * M_PI * (12 + 20 * t) * t) + 0.08 * std::sin(2 * M_PI * 41 * t + 1.3);
        samples[i] = static_cast<std::int16_t>(std::lround(v * 30000.0));
    }
    record.SetViews();
}

}  // namespace pictures
