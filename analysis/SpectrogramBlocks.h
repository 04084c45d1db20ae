#pragma once
// A whole spectrogram, block after block of frames in order, the blocks computed on the
// worker threads: the consumer sees every frame's power exactly as Spectrogram::frame
// gives it, in the order channel 0's frames, then channel 1's, whatever the threads.
#include <cstdint>
#include <functional>

#include "dsp/Spectrogram.h"

namespace varnel {

inline constexpr std::uint64_t kSpectrogramBlockFrames = 64;

// consume(channel, first frame, frames, powers): `frames` consecutive frames of the
// channel, bins() doubles each, valid during the call.
using SpectrogramConsumer = std::function<void(std::uint32_t, std::uint64_t, std::uint64_t, const double*)>;

void ForEachSpectrogramBlock(const Spectrogram& spectrogram, unsigned threads, const SpectrogramConsumer& consume);

}  // namespace varnel
