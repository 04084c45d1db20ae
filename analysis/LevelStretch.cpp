#include "analysis/LevelStretch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>

#include "analysis/CommandHelpers.h"
#include "core/Dither.h"
#include "core/PcmSample.h"
#include "core/WaveHeader.h"
#include "dsp/GaussDirectPoints.h"
#include "dsp/GaussKernel.h"
#include "platform/ConvolutionHelpers.h"
#include "platform/Progress.h"
#include "platform/Services.h"

namespace varnel {

namespace {

// DoubleFromPcm of the whole record (channel-major, one dither draw per value in that
// order) in slices: each slice's generator skips the draws of the values before it, so
// the doubles are those of the one pass.
void ConvertInSlices(const CVarnel& record, std::uint8_t* dest) {
    const WaveHeader& h = record.wavHeader;
    std::memcpy(dest, record.pBuffer.data(), kHeaderSize);
    const std::uint64_t n = SamplesPerChannel(h), channels = h.channels;
    const dither::Generator start = dither::ForConversion(record.settings);
    const std::uint8_t* payload = PayloadOf(record.pBuffer.data());
    double* out = DoublesOf(dest);
    InSlices(channels * n, [&](std::uint64_t begin, std::uint64_t end) {
        dither::Generator noise = start;
        noise.skip(begin);
        for (std::uint64_t a = begin; a < end; ++a) {
            const std::uint64_t c = a / n, k = a % n, index = k * channels + c;
            out[a] = h.bitsPerSample == 8 ? DoubleOfByte(payload[index], noise.draw())
                                          : DoubleOfSample16(payload + index * 2, noise.draw());
        }
    });
}

// The record's smoothing, its gain and means kept as the steps of SmoothGauss pass; the
// mean's subtraction and the normalisation run in slices (the sum that gives the mean
// stays one pass in order).
class Watched final : public CVarnel {
public:
    explicit Watched(const EngineSettings& engine) : CVarnel(engine) {}
    double gain = 1;
    double mean[2] = {0, 0};
    double average = 0;       // what was subtracted from every value
    bool normalised = false;  // NormalizeDoubles ran (not the filtered path, which normalises itself)

    void RemoveMean(double* values, const WaveHeader* header) override {
        const std::uint32_t n = SamplesPerChannel(*header);
        const std::uint64_t count = std::uint64_t{n} * header->channels;
        if (count == 0) return;
        double firsts[2] = {0, 0};
        for (std::uint32_t c = 0; c < header->channels && c < 2; ++c) firsts[c] = values[std::uint64_t{c} * n];
        double sum = 0.0;
        for (std::uint64_t i = 0; i < count; ++i) sum += values[i];
        average = sum / static_cast<double>(count);
        InSlices(count, [&](std::uint64_t begin, std::uint64_t end) {
            for (std::uint64_t i = begin; i < end; ++i) values[i] -= average;
        });
        for (std::uint32_t c = 0; c < header->channels && c < 2; ++c)
            mean[c] = firsts[c] - values[std::uint64_t{c} * n];
    }
    // The extrema of the smoothing are not wanted here, and counting them changes no value.
    void CountMax(const double*, const WaveHeader*, std::uint32_t* count1, std::uint32_t* count2, ExtremumRec*,
                  ExtremumRec*, int) override {
        if (count1) *count1 = 0;
        if (count2) *count2 = 0;
    }
    // NormalizeToFullScale: the smallest and largest value of each slice, then of the
    // slices in order (the first of equal values wins either way), then the gain.
    void NormalizeDoubles(double* values, const WaveHeader* header) override {
        const std::uint64_t count = std::uint64_t{SamplesPerChannel(*header)} * header->channels;
        normalised = true;
        if (count == 0) return;
        std::mutex mutex;
        std::vector<std::array<double, 3>> ends;  // first index, smallest, largest of a slice
        InSlices(count, [&](std::uint64_t begin, std::uint64_t end) {
            double smallest = values[begin], largest = values[begin];
            for (std::uint64_t i = begin + 1; i < end; ++i) {
                if (values[i] < smallest) smallest = values[i];
                if (values[i] > largest) largest = values[i];
            }
            const std::lock_guard lock(mutex);
            ends.push_back({static_cast<double>(begin), smallest, largest});
        });
        std::sort(ends.begin(), ends.end(), [](const auto& a, const auto& b) { return a[0] < b[0]; });
        double smallest = ends.front()[1], largest = ends.front()[2];
        for (const auto& e : ends) {
            if (e[1] < smallest) smallest = e[1];
            if (e[2] > largest) largest = e[2];
        }
        if (smallest == largest) return;
        const double g = 2147483647.0 / std::fmax(std::fabs(smallest), std::fabs(largest));
        InSlices(count, [&](std::uint64_t begin, std::uint64_t end) {
            for (std::uint64_t i = begin; i < end; ++i) values[i] *= g;
        });
        gain = g;
    }
};

// Silent progress for the smoothing of a worker: it shows nothing, and asks `stop`.
class StopAsked final : public Progress {
public:
    explicit StopAsked(const std::function<bool()>& stop) : stop_(stop) {}
    void begin(int, int, int) override {}
    void stepIt() override {}
    void end() override {}
    bool cancelRequested() override { return stop_ && stop_(); }

private:
    const std::function<bool()>& stop_;
};

// The gain the filtered path applied, which it does not hand out: 2147483647 over the
// largest magnitude of the smoothing, taken at the value that reached full scale, whose
// direct sum the filtered path computed exactly (so the quotient is its gain too).
double FilteredGain(const CVarnel& record, double level, const SmoothedStretch& smoothed, double average) {
    const std::uint64_t n = SamplesPerChannel(record.wavHeader);
    const double* v = smoothed.values();
    std::uint64_t peak = 0;
    for (std::uint64_t a = 1; a < smoothed.count; ++a)
        if (std::fabs(v[a]) > std::fabs(v[peak])) peak = a;
    if (std::fabs(v[peak]) != 2147483647.0) return 1;  // all values equal: not scaled
    const std::uint64_t c = peak / n;
    const auto i = static_cast<std::uint32_t>(peak % n);
    HeapBlock x = HeapBlock::allocate(DoubleBufferBytes(smoothed.count), "Bad pvdData memory Allocation");
    const ScopedCommandHelpers helpers(record.settings);
    ConvertInSlices(record, x.data());
    double* channel = DoublesOf(x.data()) + c * n;
    InSlices(n, [&](std::uint64_t begin, std::uint64_t end) {
        for (std::uint64_t k = begin; k < end; ++k) channel[k] -= average;
    });
    const GaussKernel kernel = GaussKernel::Wide(level, static_cast<std::uint32_t>(n));
    double temp = 0;
    DirectSumsAt(channel, n, kernel, &i, 1, &temp, CurrentConvolutionHelpers());
    return 2147483647.0 / std::fabs(temp / kernel.sum());
}

}  // namespace

bool LoadStretch(const CVarnel& source, const StretchPlaceOf& place, CVarnel& out) {
    const WaveHeader& h = source.wavHeader;
    if (h.formatTag != WAVE_FORMAT_PCM || (h.bitsPerSample != 8 && h.bitsPerSample != 16) ||
        (h.channels != 1 && h.channels != 2) || place.length == 0 || place.interval == 0)
        return false;
    const std::uint64_t frameBytes = std::uint64_t{h.channels} * (h.bitsPerSample / 8);
    const std::uint64_t frames = std::uint64_t{h.dataSize} / frameBytes;
    const std::uint64_t last = place.first + std::uint64_t{place.length - 1} * place.interval;
    if (last >= frames || (last + 1) * frameBytes > source.pBuffer.size() - kHeaderSize) return false;
    WaveHeader header = h;
    header.dataSize = static_cast<std::uint32_t>(place.length * frameBytes);
    header.riffSize = header.dataSize + 36;
    header.sampleRate = std::max<std::uint32_t>(1, h.sampleRate / place.interval);
    header.byteRate = static_cast<std::uint32_t>(header.sampleRate * frameBytes);
    HeapBlock buffer = HeapBlock::allocate(kHeaderSize + header.dataSize, "Bad Memory Reallocation");
    std::memcpy(buffer.data(), &header, kHeaderSize);
    const std::uint8_t* from = source.pBuffer.data() + kHeaderSize;
    std::uint8_t* to = buffer.data() + kHeaderSize;
    if (place.interval == 1)
        std::memcpy(to, from + std::uint64_t{place.first} * frameBytes, header.dataSize);
    else
        for (std::uint64_t k = 0; k < place.length; ++k)
            std::memcpy(to + k * frameBytes, from + (place.first + k * place.interval) * frameBytes, frameBytes);
    out.wavHeader = header;
    out.pBuffer = std::move(buffer);
    out.SetViews();
    return true;
}

SmoothedStretch SmoothLevelValues(const CVarnel& record, double level, const std::function<bool()>& stop) {
    SmoothedStretch out;
    const WaveHeader& h = record.wavHeader;
    const std::uint32_t n = SamplesPerChannel(h);
    if (h.formatTag != WAVE_FORMAT_PCM || n == 0) return out;
    // SmoothLevel's steps on a record of our own, with its threads and its choice of
    // path (the smoothing is told it shows progress, as Smooth Level's does), but with a
    // progress of this thread that shows nothing and without the extremum count and its
    // message (none of them changes a double).
    Watched work(record.settings);
    HeapBlock result =
        HeapBlock::allocate(DoubleBufferBytes(std::uint64_t{h.channels} * n), "Bad pvdData memory Allocation");
    double* values = DoublesOf(result.data());
    std::uint32_t count1 = 0, count2 = 0;
    {
        const ScopedCommandHelpers helpers(record.settings);
        ConvertInSlices(record, result.data());
        StopAsked asked(stop);
        const ScopedProgress quiet(&asked);
        work.SmoothGauss(values, HeaderOf(result.data()), level, n, &count1, &count2, nullptr, nullptr, 0, 1, 1);
    }
    out.buffer = std::move(result);
    out.count = std::uint64_t{h.channels} * n;
    out.gain = work.normalised ? work.gain : FilteredGain(record, level, out, work.average);
    out.mean[0] = work.mean[0];
    out.mean[1] = work.mean[1];
    return out;
}

void LevelSignal(const CVarnel& record, const SmoothedStretch& level, bool residual, CVarnel& out) {
    const WaveHeader& h = record.wavHeader;
    const std::uint32_t n = SamplesPerChannel(h);
    const std::uint32_t channels = h.channels;
    if (!residual) {
        // The level's own buffer is what Smooth Level hands to its new document.
        out.settings = record.settings;
        out.AdoptResult(level.buffer);
        return;
    }
    const double* values = level.values();
    // The residual in sample units: the stretch's sample less the smoothing before its gain
    // and less the mean that was removed first.
    const bool eight = h.bitsPerSample == 8;
    const double unit = eight ? 16777216.0 : 65536.0;
    HeapBlock image = HeapBlock::allocate(kHeaderSize + std::uint64_t{h.dataSize}, "Bad Memory Reallocation");
    std::memcpy(image.data(), &h, kHeaderSize);
    std::uint8_t* payload = image.data() + kHeaderSize;
    const std::uint8_t* samples = record.pBuffer.data() + kHeaderSize;
    for (std::uint32_t c = 0; c < channels; ++c)
        for (std::uint32_t k = 0; k < n; ++k) {
            const std::uint64_t i = std::uint64_t{k} * channels + c;
            double sample;
            if (eight) {
                sample = samples[i] - 128.0;
            } else {
                std::int16_t s;
                std::memcpy(&s, samples + 2 * i, 2);
                sample = s;
            }
            const double smooth = (values[std::uint64_t{c} * n + k] / level.gain + level.mean[c]) / unit;
            const double r = std::nearbyint(sample - smooth);
            if (eight) {
                payload[i] = static_cast<std::uint8_t>(std::clamp(r, -128.0, 127.0) + 128.0);
            } else {
                const auto s = static_cast<std::int16_t>(std::clamp(r, -32768.0, 32767.0));
                std::memcpy(payload + 2 * i, &s, 2);
            }
        }
    out.wavHeader = h;
    out.pBuffer = std::move(image);
    out.SetViews();
}

}  // namespace varnel
