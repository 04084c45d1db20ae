/*
 * Computes power spectra of a PCM signal one frame at a time, on request. PcmValuesOf checks a
 * record's header against its buffer and returns a view pointing into that buffer, so the record
 * must keep the buffer in place while the view is used. A Spectrogram builds its window and
 * transform once, from parameters expected to have passed SpectrogramParameterProblem; frame()
 * then writes only to the caller's arrays.
 */
#include "dsp/Spectrogram.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

#include "core/Varnel.h"

namespace varnel {

const char* WindowName(SpectrogramWindow window) {
    switch (window) {
    case SpectrogramWindow::Hann: return "hann";
    case SpectrogramWindow::Hamming: return "hamming";
    case SpectrogramWindow::Rect: return "rect";
    }
    // Only a value outside the enumeration gets here.
    return "hann";
}

std::optional<SpectrogramWindow> WindowOfName(const std::string& name) {
    // Matching against WindowName keeps both directions in step; a new window must join this list
    // too.
    for (SpectrogramWindow w : {SpectrogramWindow::Hann, SpectrogramWindow::Hamming, SpectrogramWindow::Rect})
        if (name == WindowName(w)) return w;
    return std::nullopt;
}

std::string SpectrogramParameterProblem(const SpectrogramParameters& p) {
    if (p.length < kSpectrogramMinLength || p.length > kSpectrogramMaxLength || !std::has_single_bit(p.length))
        return "The window length must be a power of two from 16 to 65536.";
    if (p.hop < 1) return "The hop must be at least 1 sample.";
    return "";
}

std::vector<double> WindowValues(std::uint32_t length, SpectrogramWindow window) {
    std::vector<double> w(length, 1.0);
    if (window == SpectrogramWindow::Rect) return w;
    const double a = window == SpectrogramWindow::Hann ? 0.5 : 0.54;
    const double b = window == SpectrogramWindow::Hann ? 0.5 : 0.46;
    // Dividing by length, not length - 1, makes the window periodic: for 16 Hann values w[0] is 0,
    // w[8] is 1 and w[15] about 0.04.
    for (std::uint32_t j = 0; j < length; ++j)
        w[j] = a - b * std::cos(2.0 * std::numbers::pi * static_cast<double>(j) / static_cast<double>(length));
    return w;
}

std::uint64_t FrameCount(std::uint64_t samples, const SpectrogramParameters& p) {
    // Fewer samples than one window would wrap the unsigned subtraction below.
    if (p.hop == 0 || samples < p.length) return 0;
    // 4096 samples, length 1024 and hop 256 give 3072 / 256 + 1 = 13 frames.
    return (samples - p.length) / p.hop + 1;
}

double PcmValues::at(std::uint64_t frame, std::uint32_t channel) const {
    const std::uint64_t i = frame * channels + channel;
    if (eightBit) return static_cast<double>(payload[i]) - 128.0;
    // Copied bytewise because the payload need not be aligned for 16-bit reads.
    std::int16_t s;
    std::memcpy(&s, payload + 2 * i, sizeof s);
    return static_cast<double>(s);
}

std::optional<PcmValues> PcmValuesOf(const CVarnel& record) {
    const WaveHeader& h = record.wavHeader;
    if (h.formatTag != WAVE_FORMAT_PCM || (h.channels != 1 && h.channels != 2) ||
        (h.bitsPerSample != 8 && h.bitsPerSample != 16) || record.pBuffer.size() < kHeaderSize)
        return std::nullopt;
    PcmValues v;
    v.channels = h.channels;
    v.eightBit = h.bitsPerSample == 8;
    v.rate = h.sampleRate;
    const std::uint64_t frameBytes = std::uint64_t{h.channels} * (v.eightBit ? 1 : 2);
    // An incomplete last frame is dropped: 7 bytes of 16-bit stereo hold 1 frame.
    v.frames = std::uint64_t{h.dataSize} / frameBytes;
    if (v.frames * frameBytes > record.pBuffer.size() - kHeaderSize) return std::nullopt;
    v.payload = record.pBuffer.data() + kHeaderSize;
    return v;
}

Spectrogram::Spectrogram(const PcmValues& source, const SpectrogramParameters& parameters)
    : source_(source),
      parameters_(parameters),
      window_(WindowValues(parameters.length, parameters.window)),
      transform_(parameters.length),
      frames_(FrameCount(source.frames, parameters)) {}

double Spectrogram::frequencyOf(double bin) const {
    return bin * static_cast<double>(source_.rate) / static_cast<double>(parameters_.length);
}

double Spectrogram::secondsOf(double frame) const {
    return source_.rate == 0 ? 0.0 : frame * static_cast<double>(parameters_.hop) / static_cast<double>(source_.rate);
}

void Spectrogram::frame(std::uint32_t channel, std::uint64_t f, double* power, double* work) const {
    const std::uint32_t n = parameters_.length;
    // at() checks no bounds; f < frames() is what keeps first + n - 1 inside the source.
    const std::uint64_t first = f * parameters_.hop;
    for (std::uint32_t j = 0; j < n; ++j) work[j] = source_.at(first + j, channel) * window_[j];
    transform_.power(work, power);
}

}  // namespace varnel
