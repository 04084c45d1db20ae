// Spectrum: each channel replaced by its log-magnitude spectrum, bins 0 ... n/2 - 1 of
// the zero-padded power-of-two transform, each bin two samples wide; centred on the
// mean and brought to full scale. A channel's bins are computed straight from the
// samples into the first half of its place in the result and then spread over it, so
// that besides the result only the pieces of the transform are held.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "core/SignalCheck.h"
#include "core/Varnel.h"
#include "dsp/Fft.h"
#include "dsp/PcmChannels.h"
#include "dsp/PowerOfTwo.h"
#include "dsp/SignalNumbers.h"
#include "dsp/SignalResults.h"
#include "platform/Failure.h"

using namespace varnel;

namespace {

// Channel c's converted samples in the streams of LogSpectrumBins, stream m from
// sample m L on.
class ChannelStreams final : public SpectrumSource {
public:
    ChannelStreams(const PcmChannels& source, std::uint32_t c, std::uint64_t L, std::size_t pieces,
                   const char* failText)
        : source_(source), c_(c) {
        try {
            starts_.reserve(pieces);
            streams_.reserve(pieces);
        } catch (const std::bad_alloc&) {
            throw Failure(failText);
        }
        dither::Generator draws = source.drawsAt(c, 0);
        for (std::size_t m = 0; m < pieces; ++m) {
            starts_.push_back({m * L, draws});
            if (m * L < source.length()) PcmChannels::Skip(draws, std::min<std::uint64_t>(L, source.length() - m * L));
        }
        rewind();
    }
    void rewind() override { streams_.assign(starts_.begin(), starts_.end()); }
    void read(std::size_t stream, std::size_t count, double* out) override {
        Stream& s = streams_[stream];
        source_.read(c_, static_cast<std::uint32_t>(s.position), static_cast<std::uint32_t>(count), s.draws, out);
        s.position += count;
    }

private:
    struct Stream {
        std::uint64_t position;
        dither::Generator draws;
    };
    const PcmChannels& source_;
    std::uint32_t c_;
    std::vector<Stream> starts_, streams_;
};

// Transform pieces of at most max(n/2, 2^21) elements: their two arrays stay within a
// quarter of the result of a long channel.
std::size_t PiecesFor(std::uint32_t n) {
    const std::uint64_t N = NextPowerOfTwo(n);
    const std::uint64_t most = std::max<std::uint64_t>(n / 2, std::uint64_t{1} << 21);
    std::size_t pieces = 1;
    while (2 * (N / pieces) > most && pieces < 64) pieces *= 2;
    return pieces;
}

}  // namespace

HeapBlock varnel::SpectrumResult(CVarnel& record) {
    constexpr const char* kAllocationFailed = "Bad pdData memory Allocation";
    if (!RequireSamples(record)) return {};
    const std::uint32_t n = SamplesPerChannel(record.wavHeader);
    const std::uint32_t channels = record.wavHeader.channels;
    HeapBlock result =
        HeapBlock::allocate(DoubleBufferBytes(std::uint64_t{channels} * n), kAllocationFailed);
    std::memcpy(result.data(), record.pBuffer.data(), kHeaderSize);
    double* values = DoublesOf(result.data());

    // Bins 0 ... (n - 1) / 2 of the transform are shown.
    const std::uint32_t shown = n / 2 + n % 2;
    const std::uint64_t N = NextPowerOfTwo(n);
    ResultNumbers* keep = ResultNumbersSink();
    if (keep) StartSpectrum(*keep, channels, shown, N, record.wavHeader.sampleRate);
    const std::size_t pieces = PiecesFor(n);
    const PcmChannels source(record);
    for (std::uint32_t c = 0; c < channels; ++c) {
        double* channel = values + std::uint64_t{c} * n;
        {
            ChannelStreams streams(source, c, N / pieces, pieces, kAllocationFailed);
            LogSpectrumBins(streams, n, pieces, shown, channel);
        }
        if (keep) KeepSpectrumChannel(*keep, c, channel, shown);
        // From the end, so that bin i / 2 is still in place when sample i takes it.
        for (std::uint32_t i = n; i-- > 0;) channel[i] = channel[i / 2];
    }
    const WaveHeader* header = HeaderOf(result.data());
    record.RemoveMean(values, header);
    record.NormalizeDoubles(values, header);

    return result;
}

void CVarnel::Spectrum(double /*level*/, std::uint32_t* /*count1*/, std::uint32_t* /*count2*/) {
    pvdData.release();
    KeepValues(*this, SpectrumResult(*this));
}
