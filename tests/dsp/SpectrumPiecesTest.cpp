// The spectrum computed in pieces straight from the samples against LogSpectrum of
// the whole converted channel: the same doubles, bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dsp/Fft.h"
#include "dsp/PcmRecord.h"
#include "dsp/SignalNumbers.h"
#include "dsp/SignalOps.h"
#include "platform/HeapBlock.h"

using namespace varnel;

namespace {

bool SameBits(const double* a, const double* b, std::size_t count) {
    return std::memcmp(a, b, count * sizeof(double)) == 0;
}

// A vector's values in the streams LogSpectrumBins asks for.
class VectorSource final : public SpectrumSource {
public:
    VectorSource(const std::vector<double>& values, std::size_t pieces) : values_(values), pieces_(pieces) {
        std::size_t N = 1;
        while (N < values.size()) N *= 2;
        length_ = N / pieces;
        rewind();
    }
    void rewind() override {
        positions_.clear();
        for (std::size_t m = 0; m < pieces_; ++m) positions_.push_back(m * length_);
    }
    void read(std::size_t stream, std::size_t count, double* out) override {
        ASSERT_LE(positions_[stream] + count, values_.size());
        std::copy_n(values_.begin() + static_cast<std::ptrdiff_t>(positions_[stream]), count, out);
        positions_[stream] += count;
    }

private:
    const std::vector<double>& values_;
    std::size_t pieces_, length_ = 0;
    std::vector<std::size_t> positions_;
};

// Spectrum's steps on the whole signal: every channel converted, LogSpectrum of a
// copy, its bins spread over the channel, then centred and brought to full scale.
std::vector<double> WholeSignalSpectrum(CVarnel& record) {
    const std::uint32_t n = SamplesPerChannel(record.wavHeader);
    const std::uint32_t channels = record.wavHeader.channels;
    HeapBlock buffer = HeapBlock::allocate(DoubleBufferBytes(std::uint64_t{channels} * n), "test");
    record.DoubleFromPcm(buffer.data(), record.pBuffer.data(), 0, record.wavHeader.dataSize, 1,
                         record.wavHeader.bitsPerSample, record.wavHeader.channels, 0);
    double* values = DoublesOf(buffer.data());
    for (std::uint32_t c = 0; c < channels; ++c) {
        double* channel = values + std::uint64_t{c} * n;
        std::vector<double> working(channel, channel + n);
        LogSpectrum(working);
        for (std::uint32_t i = 0; i < n; ++i) channel[i] = working[i / 2];
    }
    record.RemoveMean(values, HeaderOf(buffer.data()));
    record.NormalizeDoubles(values, HeaderOf(buffer.data()));
    return {values, values + std::uint64_t{channels} * n};
}

}  // namespace

TEST(SpectrumPieces, EveryPieceCountGivesTheBinsOfLogSpectrum) {
    for (std::size_t n : {1u, 2u, 3u, 5u, 8u, 1000u, 1024u, 4097u, 65539u}) {
        const std::vector<double> values = signalfx::RandomValues(n, static_cast<unsigned>(n));
        std::vector<double> whole = values;
        LogSpectrum(whole);
        for (std::size_t pieces : {1u, 2u, 4u, 8u, 64u}) {
            if (pieces >= 2 * n) continue;  // no more pieces than transform elements
            for (std::size_t shown : {n / 2 + n % 2, n}) {
                SCOPED_TRACE(testing::Message() << "n " << n << " pieces " << pieces << " shown " << shown);
                VectorSource source(values, pieces);
                std::vector<double> bins(shown + 1, -1.0);
                LogSpectrumBins(source, n, pieces, shown, bins.data());
                EXPECT_TRUE(SameBits(bins.data(), whole.data(), shown));
                EXPECT_EQ(bins[shown], -1.0);  // nothing written past the shown bins
            }
        }
    }
}

// Mono and stereo, 8 and 16 bits, odd and power-of-two lengths; the longest is cut
// into pieces by Spectrum itself. The numbers kept for export are the bins.
TEST(SpectrumPieces, SpectrumGivesTheDoublesOfTheWholeSignalSteps) {
    signalfx::Services services;
    struct Case {
        std::uint16_t channels, bits;
        std::uint32_t n;
    };
    for (const Case c : {Case{1, 16, 1}, Case{2, 16, 1}, Case{2, 16, 1000}, Case{2, 8, 1024}, Case{1, 8, 777},
                         Case{2, 16, 4096}, Case{1, 16, (1u << 21) + 5}}) {
        SCOPED_TRACE(testing::Message() << c.channels << "x" << c.n << " " << c.bits << " bits");
        CVarnel record;
        const std::size_t count = std::size_t{c.n} * c.channels;
        if (c.bits == 8)
            pcmfx::Load8(record, signalfx::RandomBytes(count, c.n), c.channels);
        else
            pcmfx::Load16(record, signalfx::RandomWords(count, c.n), c.channels);
        const std::vector<double> want = WholeSignalSpectrum(record);
        std::uint32_t c1 = 0, c2 = 0;
        record.Spectrum(0.5, &c1, &c2);
        ASSERT_EQ(record.pvdData.size(), DoubleBufferBytes(count));
        EXPECT_EQ(std::memcmp(record.pvdData.data(), record.pBuffer.data(), kHeaderSize), 0);
        EXPECT_TRUE(SameBits(signalfx::ResultValues(record), want.data(), count));
    }
}
