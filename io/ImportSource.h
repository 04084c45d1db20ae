#pragma once
// A file being imported, as the converter sees it: what it holds (its layout), what
// the user chose from it (a plan), and the chosen samples streamed in runs as values
// in 16-bit units (full scale -32768 to 32768), so that one conversion serves every
// reader.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varnel::io {

enum class ImportKind { Sound, Eeg };

// One signal of an EEG recording (annotation signals are not listed).
struct ImportSignal {
    std::string label;      // trailing blanks removed
    double rate = 0;        // samples per second
    std::string dimension;  // physical dimension (uV, mV, ...)
    double physicalMin = 0, physicalMax = 0;
    int digitalMin = 0, digitalMax = 0;
    std::int64_t samples = 0;
};

struct ImportLayout {
    ImportKind kind = ImportKind::Sound;
    std::string format;                // "WAV (Microsoft), Signed 24 bit PCM", "EDF+", ...
    unsigned channels = 0;             // sound channels, or EEG signals
    std::uint32_t rate = 0;            // sound files: the stored rate
    std::int64_t frames = 0;           // sound files: frames
    std::vector<ImportSignal> eegSignals;  // EEG recordings
    unsigned annotationSignals = 0;    // EDF+ / BDF+ annotation signals left out
};

// What to take from the file. Without a channel, label or mix, a mono or stereo sound
// file is taken as it is and an EEG recording must have a single signal.
struct ImportChoice {
    std::optional<unsigned> channel;   // 1-based: a sound channel or an EEG signal
    std::optional<std::string> label;  // an EEG signal by its label
    bool mix = false;                  // sound: the mean of all channels
    std::uint16_t bits = 16;           // 8 or 16 bits per sample in the document
};

// physical value = sample x perUnit + offset, for a 16-bit sample of the document.
struct PhysicalScale {
    double perUnit = 1;
    double offset = 0;
    std::string dimension;
};

// What the chosen samples will be.
struct ImportPlan {
    std::int64_t frames = 0;
    std::uint16_t channels = 1;  // 1 or 2
    std::uint32_t rate = 0;
    std::vector<std::string> warnings;
    std::optional<PhysicalScale> scale;  // EEG signals
};

class ImportSource {
public:
    virtual ~ImportSource() = default;
    virtual const ImportLayout& layout() const = 0;
    // Sets up reading of the choice; Failure for a choice the file cannot meet. The
    // choice has been checked against the layout's channel count (see ImportFile).
    virtual ImportPlan plan(const ImportChoice& choice) = 0;
    // The next frames of the plan (interleaved when it has two channels) as values in
    // 16-bit units; returns the frames read, fewer than asked only at the end or when
    // the file ends early. Failure when the file cannot be read.
    virtual std::size_t read(double* values, std::size_t frames) = 0;
};

}  // namespace varnel::io
