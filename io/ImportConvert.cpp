/*
 * Turns an import's streamed values into a finished PCM block and gives it to the record.
 * ConvertInto checks that the payload fits, allocates header and samples as one block, then pulls
 * runs of frames from the source through a single Quantizer, which dithers, rounds and clips. The
 * record's signal is replaced only after the last run, so a failure on the way leaves the old one
 * in place.
 */
#include "io/ImportConvert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "core/Dither.h"
#include "core/PcmHeader.h"
#include "core/Varnel.h"
#include "platform/Failure.h"
#include "platform/HeapBlock.h"
#include "platform/Progress.h"

namespace varnel::io {

namespace {

constexpr std::size_t kRunSamples = 1u << 16;
// Imports of more samples than this show a progress bar, one step per run.
constexpr std::uint64_t kProgressSamples = 1u << 20;

// Rounds values in 16-bit units to the document's samples.
class Quantizer {
public:
    // Values arrive in 16-bit units, so at 8 bits one step is 256 of them: 12800 becomes 50.
    Quantizer(std::uint16_t bits, const std::optional<std::uint32_t>& seed)
        : dither_(dither::ForConversion(seed)),
          unit_(bits == 8 ? 1.0 / 256.0 : 1.0),
          low_(bits == 8 ? -128 : -32768),
          high_(bits == 8 ? 127 : 32767) {}

    int sample(double value) {
        const double v = value * unit_;
        // The draw comes before the tests below, so each value uses exactly one, and a clipped or
        // NaN value does not shift the dither of those after it. For v = 3.25, u = 0.8 gives 4 and
        // u = 0.5 gives 3.
        const double u = dither_.draw() * (1.0 / 32768.0);
        if (!(v == v)) {  // NaN: the zero line
            ++clipped_;
            return 0;
        }
        // At 16 bits 32767.5 is still in range and goes on to be rounded, while 32768 counts as
        // clipped; at the low end -32768 itself passes.
        if (v < low_ || v >= high_ + 1.0) {
            ++clipped_;
            return v < low_ ? low_ : high_;
        }
        // Just below the top, the dither can carry a value one step past it.
        return std::min(static_cast<int>(std::floor(v + u)), high_);
    }
    std::uint64_t clipped() const { return clipped_; }

private:
    dither::Generator dither_;
    double unit_;
    int low_, high_;
    std::uint64_t clipped_ = 0;
};

std::string TooLong(const std::string& path, const ImportPlan& plan, std::uint16_t bits) {
    // The product can exceed 64 bits for a header's claim; a long double holds it exactly.
    char bytes[32];
    std::snprintf(bytes, sizeof bytes, "%.0Lf",
                  static_cast<long double>(plan.frames) * plan.channels * static_cast<long double>(bits / 8));
    return path + ": too long for a document: " + std::to_string(plan.frames) + " frames x " +
           std::to_string(plan.channels) + " channel(s) x " + std::to_string(bits / 8) + " byte(s) = " + bytes +
           " bytes of samples; a document holds at most " + std::to_string(kLargestPayload) + " bytes";
}

}  // namespace

std::uint64_t ConvertInto(ImportSource& source, const ImportPlan& plan, std::uint16_t bits, const std::string& path,
                          CVarnel& record) {
    const std::uint64_t frames = static_cast<std::uint64_t>(plan.frames);
    const std::uint64_t samples = frames * plan.channels;
    const std::uint64_t bytes = samples * (bits / 8u);
    // The frame count is tested on its own because the products may have wrapped; once it fits in
    // 32 bits, 65535 channels of 2 bytes cannot overflow 64. A negative count turns huge in the
    // cast and is refused here too.
    if (frames > kLargestPayload || bytes > kLargestPayload) throw Failure(TooLong(path, plan, bits));

    const auto dataSize = static_cast<std::uint32_t>(bytes);
    HeapBlock block = HeapBlock::allocate(std::uint64_t{dataSize} + kHeaderSize,
                                          ("Bad Memory Allocation: " + path + " needs " + std::to_string(bytes) +
                                           " bytes of samples")
                                              .c_str());
    const WaveHeader header = PcmHeader(plan.channels, bits, plan.rate, dataSize);
    std::memcpy(block.data(), &header, kHeaderSize);

    const std::size_t runFrames = kRunSamples / plan.channels;
    std::vector<double> values(runFrames * plan.channels);
    std::optional<ProgressBar> bar;
    // Rounded up, so a short last run has its step: 1500000 mono frames in runs of 65536 make 23
    // steps.
    if (samples > kProgressSamples) bar.emplace(0, static_cast<int>((frames + runFrames - 1) / runFrames));

    Quantizer quantizer(bits, record.settings.ditherSeed);
    std::uint8_t* out = PayloadOf(block.data());
    for (std::uint64_t done = 0; done < frames;) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(frames - done, runFrames));
        const std::size_t got = source.read(values.data(), want);
        if (got != want)
            throw Failure(path + ": damaged data: the file ends after " + std::to_string(done + got) + " of its " +
                          std::to_string(frames) + " frames");
        const std::size_t n = got * plan.channels;
        if (bits == 8) {
            // 8-bit PCM is unsigned with its zero line at 128: -128 is stored as 0 and 127 as 255.
            for (std::size_t i = 0; i < n; ++i) *out++ = static_cast<std::uint8_t>(quantizer.sample(values[i]) + 128);
        } else {
            for (std::size_t i = 0; i < n; ++i, out += 2) {
                const auto s = static_cast<std::int16_t>(quantizer.sample(values[i]));
                // Copied as bytes, so out needs no 16-bit alignment.
                std::memcpy(out, &s, sizeof s);
            }
        }
        done += got;
        if (bar) bar->stepIt();
    }

    record.wavHeader = header;
    record.pBuffer = std::move(block);
    record.SetViews();
    return quantizer.clipped();
}

}  // namespace varnel::io
