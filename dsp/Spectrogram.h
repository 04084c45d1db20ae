#pragma once
// The short-time power spectrum of a signal. Frame f of a channel is the N samples
// f*H ... f*H + N - 1 (only frames that fit whole), as sample values (16-bit samples as
// signed integers, 8-bit bytes minus 128), multiplied by the periodic window w(j); its
// spectrum is |X_k|^2 for k = 0 ... N/2 of their N-point transform, not scaled further.
// Windows: hann 0.5 - 0.5 cos(2 pi j / N), hamming 0.54 - 0.46 cos(2 pi j / N), rect 1.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dsp/RealTransform.h"

class CVarnel;

namespace varnel {

enum class SpectrogramWindow { Hann, Hamming, Rect };

inline constexpr std::uint32_t kSpectrogramMinLength = 16;
inline constexpr std::uint32_t kSpectrogramMaxLength = 65536;
inline constexpr std::uint32_t kSpectrogramDefaultLength = 1024;

struct SpectrogramParameters {
    std::uint32_t length = kSpectrogramDefaultLength;  // N, a power of two, 16 ... 65536
    std::uint32_t hop = kSpectrogramDefaultLength / 4;  // H >= 1
    SpectrogramWindow window = SpectrogramWindow::Hann;
    bool operator==(const SpectrogramParameters&) const = default;
};

const char* WindowName(SpectrogramWindow window);  // "hann", "hamming", "rect"
std::optional<SpectrogramWindow> WindowOfName(const std::string& name);

// The reason the parameters cannot be used ("" when they can).
std::string SpectrogramParameterProblem(const SpectrogramParameters& parameters);

// w(0) ... w(N - 1).
std::vector<double> WindowValues(std::uint32_t length, SpectrogramWindow window);

// The frames that fit whole in `samples` samples.
std::uint64_t FrameCount(std::uint64_t samples, const SpectrogramParameters& parameters);

// The sample values of an interleaved 8- or 16-bit PCM payload (frame s, channel c at
// element s x channels + c).
struct PcmValues {
    const std::uint8_t* payload = nullptr;
    std::uint64_t frames = 0;
    std::uint32_t channels = 0;
    bool eightBit = false;
    std::uint32_t rate = 0;  // samples per second, for the axes

    double at(std::uint64_t frame, std::uint32_t channel) const;
};

// The values of a record holding an 8- or 16-bit PCM signal whose samples lie within
// its buffer; nothing otherwise.
std::optional<PcmValues> PcmValuesOf(const CVarnel& record);

// The spectra of one signal's frames. Thread-safe: each caller passes its own work array.
class Spectrogram {
public:
    Spectrogram(const PcmValues& source, const SpectrogramParameters& parameters);

    const SpectrogramParameters& parameters() const { return parameters_; }
    const PcmValues& source() const { return source_; }
    std::uint32_t bins() const { return parameters_.length / 2 + 1; }
    std::uint64_t frames() const { return frames_; }
    std::uint32_t channels() const { return source_.channels; }
    // The frequency of bin k and the time of frame f's first sample, by the source's rate.
    double frequencyOf(double bin) const;
    double secondsOf(double frame) const;

    // The power of frame f (< frames()) of channel c into power[0 ... bins() - 1];
    // work holds N doubles.
    void frame(std::uint32_t channel, std::uint64_t f, double* power, double* work) const;

private:
    PcmValues source_;
    SpectrogramParameters parameters_;
    std::vector<double> window_;
    RealTransform transform_;
    std::uint64_t frames_;
};

}  // namespace varnel
