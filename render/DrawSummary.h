#pragma once
// The samples of a PCM signal as the drawing reads them, and a min/max summary of
// them: per channel, the smallest and largest sample of every full block of 256
// frames and of every full block of 65536 frames. The envelope of any frame range is
// then found from at most a few hundred reads, whatever the signal's length, and is
// exactly the envelope a scan of the samples gives.
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

class CVarnel;

namespace varnel {

// Interleaved frames: frame s, channel c is element s x channels + c; 8-bit samples
// are unsigned bytes read as byte - 128, any other depth signed 16-bit.
struct PcmSamples {
    const std::uint8_t* payload = nullptr;
    std::uint64_t frames = 0;  // the frames the header describes
    std::uint64_t held = 0;    // the frames the buffer holds, at most `frames`
    std::uint32_t channels = 0;
    bool eightBit = false;

    std::int32_t at(std::uint64_t frame, std::uint32_t channel) const;
    bool operator==(const PcmSamples&) const = default;
};

// The samples of a PCM record (format tag 1, channels and bits not 0); all zero for
// anything else.
PcmSamples PcmSamplesOf(const CVarnel& record);

struct SampleRange {
    std::int32_t min, max;
};

class SampleSummary {
public:
    static constexpr std::uint64_t kFine = 256;            // frames per fine block
    static constexpr std::uint64_t kCoarse = 256 * 256;    // frames per coarse block

    // Summarises the samples (all of them must be held); nothing when `cancel` turns
    // true on the way. Throws std::bad_alloc when the blocks cannot be had.
    static std::optional<SampleSummary> Build(const PcmSamples& samples, const std::atomic<bool>* cancel = nullptr);

    // The samples the summary was built from.
    const PcmSamples& samples() const { return samples_; }

private:
    friend SampleRange RangeOf(const PcmSamples&, const SampleSummary*, std::uint32_t, std::uint64_t, std::uint64_t);
    PcmSamples samples_;
    std::vector<SampleRange> fine_;    // block b, channel c at b x channels + c
    std::vector<SampleRange> coarse_;
};

// Smallest and largest sample of channel c over frames [a, b), a < b <= held. Uses
// the summary when it was built from these very samples, else reads every sample.
SampleRange RangeOf(const PcmSamples& samples, const SampleSummary* summary, std::uint32_t channel, std::uint64_t a,
                    std::uint64_t b);

}  // namespace varnel
