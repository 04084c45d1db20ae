// The operations that work one channel at a time, in one work array or straight into
// the saved signal, against the whole-signal steps they replace: the same doubles and
// the same bytes, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/PcmHeader.h"
#include "core/SignalCheck.h"
#include "dsp/Fft.h"
#include "dsp/Gauss.h"
#include "dsp/PcmChannels.h"
#include "dsp/PowerOfTwoSignal.h"
#include "dsp/PcmRecord.h"
#include "dsp/SignalOps.h"
#include "platform/HeapBlock.h"

using namespace varnel;

namespace {

bool SameBits(const double* a, const double* b, std::size_t count) {
    // memcmp compares the representations, so 0.0 and -0.0 count as different, which == on doubles
    // would let pass.
    return std::memcmp(a, b, count * sizeof(double)) == 0;
}

// Stereo and mono records of 8 and 16 bits with random samples.
struct Signal {
    std::uint16_t channels, bits;
    std::uint32_t n;
};

void LoadRandom(CVarnel& record, const Signal& s) {
    const std::size_t count = std::size_t{s.n} * s.channels;
    if (s.bits == 8)
        pcmfx::Load8(record, signalfx::RandomBytes(count, s.n), s.channels);
    else
        pcmfx::Load16(record, signalfx::RandomWords(count, s.n), s.channels);
}

// Lengths 1, 1024 and 4096 are already powers of two. The others grow when resampled: 1000 to
// 1024, 333 to 512, 20001 to 32768 and 40000 to 65536.
const Signal kSignals[] = {{1, 16, 1}, {2, 16, 1}, {1, 16, 1000}, {2, 16, 1024}, {2, 16, 20001},
                           {1, 8, 333},  {2, 8, 4096}, {2, 16, 40000}};

// convlv as two arrays: TwoRealFFT's spectra, the product bin by bin, RealFFT back.
std::vector<double> TwoArrayConvolution(const std::vector<double>& signal, const std::vector<double>& response,
                                        int isign) {
    const auto n = static_cast<std::uint32_t>(signal.size());
    std::vector<double> work(2 * n), result(2 * n);
    TwoRealFFT(signal.data(), response.data(), work.data(), result.data(), n);
    // For n = 1 the integer n / 2 is 0, so the divisor falls back to 1.
    const double half = n >= 2 ? static_cast<double>(n / 2) : 1.0;
    for (std::size_t k = 0; k <= n / 2; ++k) {
        // The four parts are copied out first because both products go into the slots that held
        // the response's spectrum.
        const double dRe = work[2 * k], dIm = work[2 * k + 1], rRe = result[2 * k], rIm = result[2 * k + 1];
        if (isign == 1) {
            result[2 * k] = (dRe * rRe - dIm * rIm) / half;
            result[2 * k + 1] = (dIm * rRe + dRe * rIm) / half;
        } else {
            // Deconvolution: dividing by the response's bin is multiplying by its conjugate and
            // dividing by its squared magnitude.
            const double mag2 = rRe * rRe + rIm * rIm;
            result[2 * k] = (dRe * rRe + dIm * rIm) / mag2 / half;
            result[2 * k + 1] = (dIm * rRe - dRe * rIm) / mag2 / half;
        }
    }
    // The inverse RealFFT expects the real part of bin n / 2 in slot 1, the place of bin 0's
    // imaginary part, which is zero for real input. The move therefore has to come before the
    // inverse transform.
    result[1] = result[n];
    RealFFT(result.data(), n, -1);
    result.resize(n);
    return result;
}

// SmoothByFFT with a kernel array, the scaled copy of all channels and convlv's
// result array.
void KernelArraySmoothing(CVarnel& record, std::uint8_t* buffer, double level, std::uint32_t N, bool derivative) {
    WaveHeader* header = HeaderOf(buffer);
    double* values = DoublesOf(buffer);
    const std::uint32_t channels = header->channels;
    record.RemoveMean(values, header);
    // The reach of the kernel grows with the level: for N = 1024, level 0 gives 1, level 0.5 about
    // 22.6 and level 1 gives 512.
    const double d = std::pow(static_cast<double>(N / 2), level);
    std::uint64_t count = static_cast<std::uint64_t>(d);
    // Level 1.7 at N = 1024 makes d about 40000, far past the array, so the offsets stop at N - 1
    // = 1023. For N = 1 no offset remains and the kernel is the single 1.
    if (count > N - 1) count = N - 1;
    const double step = GaussRadius(1e-10) / d;
    std::vector<double> kernel(N, 0.0);
    kernel[0] = 1;
    double sum = 0;
    for (std::uint64_t k = 1; k <= count; ++k) {
        const double g = GaussValue(static_cast<double>(k) * step);
        // The kernel is centred on index 0 and wraps round, so offset -k lives at N - k. Once k
        // passes N / 2 the writes land on slots already filled and the later value stays, while
        // sum still takes in every g. With N = 1024, k = 1023 rewrites slots 1023 and 1.
        kernel[k] = g;
        kernel[N - k] = g;
        sum += g;
    }
    const double S = 1 + 2 * sum;
    for (std::uint32_t c = 0; c < channels; ++c) {
        std::vector<double> temp(values + std::uint64_t{c} * N, values + std::uint64_t{c + 1} * N);
        // This factor and the 2147483648 applied after the convolution are 2^-31 and 2^31. Powers
        // of two change only the exponent, so at ordinary magnitudes the scaling itself rounds
        // nothing.
        for (double& v : temp) v *= 0x1p-31;
        const std::vector<double> r = TwoArrayConvolution(temp, kernel, 1);
        for (std::uint32_t i = 0; i < N; ++i) {
            // The derivative is the smoothed sample minus its successor. The last sample takes
            // r[0] as its successor, in keeping with the circular convolution, and with N = 1 the
            // difference is 0.
            const double v = derivative ? r[i] - r[(i + 1u == N) ? 0 : i + 1u] : r[i];
            values[std::uint64_t{c} * N + i] = v * 2147483648.0 / S;
        }
    }
    // Runs once, after the last channel, so that it works on the complete smoothed signal.
    record.NormalizeDoubles(values, header);
}

// Resample2n's steps on the whole signal: all channels converted, then Resample into
// a second array of N doubles per channel.
HeapBlock WholeSignalResampled(CVarnel& record) {
    const std::uint32_t n = SamplesPerChannel(record.wavHeader);
    const std::uint16_t channels = record.wavHeader.channels;
    std::uint32_t N = 1;
    while (N < n) N *= 2;
    HeapBlock converted = HeapBlock::allocate(DoubleBufferBytes(std::uint64_t{channels} * n), "test");
    record.DoubleFromPcm(converted.data(), record.pBuffer.data(), 0, record.wavHeader.dataSize, 1,
                         record.wavHeader.bitsPerSample, channels, 0);
    HeapBlock result = HeapBlock::allocate(DoubleBufferBytes(std::uint64_t{channels} * N), "test");
    std::memcpy(result.data(), converted.data(), kHeaderSize);
    // The size is stated in PCM bytes, not in doubles: two channels of 16 bits at N = 32768 give
    // 131072, from which SamplesPerChannel gets N back. This has to follow the header copy, which
    // would otherwise bring the old size back.
    SetPcmDataSize(*HeaderOf(result.data()), channels * (record.wavHeader.bitsPerSample / 8u) * N);
    record.Resample(converted.data(), DoublesOf(result.data()), n, N);
    return result;
}

}  // namespace

TEST(ChannelAtATime, PcmChannelsReadsTheDoublesOfTheWholeConversion) {
    signalfx::Services services;
    for (const Signal& s : kSignals) {
        SCOPED_TRACE(testing::Message() << s.channels << "x" << s.n << " " << s.bits << " bits");
        CVarnel record;
        LoadRandom(record, s);
        HeapBlock whole = HeapBlock::allocate(DoubleBufferBytes(std::uint64_t{s.channels} * s.n), "test");
        record.DoubleFromPcm(whole.data(), record.pBuffer.data(), 0, record.wavHeader.dataSize, 1, s.bits,
                             s.channels, 0);
        const PcmChannels source(record);
        ASSERT_EQ(source.length(), s.n);
        // Read in stretches of uneven length, and from a position found by drawsAt.
        dither::Generator draws = source.drawsAt(0, 0);
        std::vector<double> got(std::size_t{s.channels} * s.n);
        // One generator passes through all the reads, so channels and stretches go in storage
        // order for the draws to fall on the same samples as in the whole conversion. For n = 1000
        // the last stretch is 6 samples long.
        for (std::uint32_t c = 0; c < s.channels; ++c)
            for (std::uint32_t first = 0; first < s.n; first += 7)
                source.read(c, first, std::min(7u, s.n - first), draws, got.data() + std::uint64_t{c} * s.n + first);
        EXPECT_TRUE(SameBits(got.data(), DoublesOf(whole.data()), got.size()));
        const std::uint32_t c = s.channels - 1, first = s.n / 2;
        // The generator must stand where reading everything before this sample would have left it:
        // for 2x1024, all 1024 samples of channel 0 and 512 of channel 1.
        dither::Generator at = source.drawsAt(c, first);
        double one = 0;
        source.read(c, first, 1, at, &one);
        EXPECT_TRUE(SameBits(&one, DoublesOf(whole.data()) + std::uint64_t{c} * s.n + first, 1));
    }
}

TEST(ChannelAtATime, Resample2nSignalIsTheAdoptedResult) {
    signalfx::Services services;
    for (const Signal& s : kSignals) {
        SCOPED_TRACE(testing::Message() << s.channels << "x" << s.n << " " << s.bits << " bits");
        CVarnel record;
        LoadRandom(record, s);
        const HeapBlock want = WholeSignalResampled(record);
        record.Resample2n();
        ASSERT_EQ(record.pvdData.size(), want.size());
        EXPECT_EQ(std::memcmp(record.pvdData.data(), want.data(), want.size()), 0);
        const auto adopted = signalfx::Adopted(record);
        CVarnel signal;
        ASSERT_TRUE(Resample2nSignal(record, signal));
        ASSERT_EQ(signal.pBuffer.size(), adopted->pBuffer.size());
        EXPECT_EQ(std::memcmp(signal.pBuffer.data(), adopted->pBuffer.data(), signal.pBuffer.size()), 0);
        EXPECT_EQ(std::memcmp(&signal.wavHeader, &adopted->wavHeader, sizeof(WaveHeader)), 0);
        // The sample pointer must lead into the new signal's own buffer, just past its header, and
        // not into the source record.
        EXPECT_EQ(signal.pSamples8, PayloadOf(signal.pBuffer.data()));
    }
    CVarnel empty;
    pcmfx::Load16(empty, {});
    CVarnel signal;
    EXPECT_FALSE(Resample2nSignal(empty, signal));
    // Comparing the whole list also proves that the refusal is reported once, with no second
    // message.
    EXPECT_EQ(services.messages.shown(), std::vector<std::string>{kNoSamples});
}

TEST(ChannelAtATime, ConvolveInPlaceGivesTheDoublesOfTheTwoArrays) {
    for (std::uint32_t n : {1u, 2u, 4u, 8u, 64u, 1024u, 1u << 16}) {
        for (int isign : {1, -1}) {
            SCOPED_TRACE(testing::Message() << n << " isign " << isign);
            const std::vector<double> signal = signalfx::RandomValues(n, n);
            const std::vector<double> response = signalfx::RandomValues(n, n + 7);
            // convlv gets room for 2n doubles, but its result is the first n, and only those are
            // compared.
            std::vector<double> result(2 * n);
            convlv(signal.data(), n, response.data(), n, isign, result.data());
            EXPECT_TRUE(SameBits(result.data(), TwoArrayConvolution(signal, response, isign).data(), n));
        }
    }
}

// Levels 0 to beyond 1 (where offsets k and N - k of the kernel meet), with and
// without the derivative, on one and two channels.
TEST(ChannelAtATime, SmoothByFftGivesTheDoublesOfTheKernelArrays) {
    signalfx::Services services;
    for (const std::uint16_t channels : {std::uint16_t{1}, std::uint16_t{2}}) {
        for (std::uint32_t N : {1u, 2u, 1024u, 1u << 14}) {
            const std::vector<double> values = signalfx::RandomValues(std::size_t{channels} * N, N + channels);
            // The data size counts 16-bit samples of 2 bytes although the buffers hold doubles, so
            // the header states N samples per channel.
            const WaveHeader header = pcmfx::Header(channels, 16, 2u * channels * N);
            for (double level : {0.0, 0.5, 1.0, 1.7}) {
                for (bool derivative : {false, true}) {
                    SCOPED_TRACE(testing::Message() << channels << "x" << N << " level " << level << " d " << derivative);
                    CVarnel record;
                    // Both ways overwrite their input, so each works on its own copy of the
                    // values.
                    pcmfx::DoubleBuffer want(header, values.size()), got(header, values.size());
                    std::memcpy(want.values(), values.data(), values.size() * sizeof(double));
                    std::memcpy(got.values(), values.data(), values.size() * sizeof(double));
                    KernelArraySmoothing(record, want.data(), level, N, derivative);
                    std::uint32_t c1 = 0, c2 = 0;
                    record.SmoothByFFT(got.data(), level, N, &c1, &c2, derivative ? 1 : 0);
                    EXPECT_TRUE(SameBits(got.values(), want.values(), values.size()));
                }
            }
        }
    }
}

// Smooth FFT works inside its result, which it gives back shortened: the doubles of
// the whole-signal steps with a work array of its own, and their extremum counts.
TEST(ChannelAtATime, SmoothFftInItsResultGivesTheDoublesOfTheWholeSignalSteps) {
    signalfx::Services services;
    for (const Signal& s : kSignals) {
        for (double level : {0.0, 0.5, 1.0}) {
            for (bool derivative : {false, true}) {
                SCOPED_TRACE(testing::Message() << s.channels << "x" << s.n << " " << s.bits << " bits level "
                                                << level << " d " << derivative);
                CVarnel record;
                LoadRandom(record, s);
                HeapBlock want = WholeSignalResampled(record);
                const std::uint32_t N = SamplesPerChannel(*HeaderOf(want.data()));
                KernelArraySmoothing(record, want.data(), level, N, derivative);
                std::uint32_t w1 = 0, w2 = 0, c1 = 0, c2 = 0;
                // The expected counts come from the smoothed doubles, so this has to follow
                // KernelArraySmoothing.
                record.CountMax(DoublesOf(want.data()), HeaderOf(want.data()), &w1, &w2, nullptr, nullptr, 1);
                record.SmoothFFT(level, &c1, &c2, derivative ? 1 : 0);
                // Equal sizes show that the extra work space has been given back and only the
                // header and N doubles per channel remain.
                ASSERT_EQ(record.pvdData.size(), want.size());
                EXPECT_EQ(std::memcmp(record.pvdData.data(), want.data(), want.size()), 0);
                EXPECT_EQ(record.pValues, signalfx::ResultValues(record));
                EXPECT_EQ(c1, w1);
                EXPECT_EQ(c2, w2);
            }
        }
    }
}
