// Sound files of every common sample format and container, written by libsndfile or
// converted by sox, import to the expected 16-bit samples at their stored rate:
// exactly where no scaling is needed, otherwise on one of the two neighbours of the
// scaled value.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "core/DocumentFile.h"
#include "io/ImportFileFixtures.h"
#include "io/ImportText.h"

using namespace iofx;
using varnel::io::ImportChoice;

namespace {

// One row of the format table: the samples to generate, the file to make from them and how to
// judge the import. A row with a soxTarget is imported from sox's output, so there exact and
// extensible describe the converted file, while format, channels and rate describe the source that
// libsndfile writes first.
struct SoundCase {
    const char* name;
    int format;            // as written by libsndfile (the source of the sox conversion)
    int channels;
    int rate;
    // Clearing the bits that the file cannot store makes writing lossless, so the generated
    // samples can serve as the reference. The 32-bit float row uses 24 bits because a float's
    // significand holds no more.
    std::uint32_t mask;    // significant bits of the left-justified 32-bit samples
    const char* soxTarget;  // converted by sox to a file of this name, else nullptr
    // Sample width given to sox; 0 in rows that have no conversion.
    int soxBits;
    ImportChoice choice;
    // Selects the comparison: equality when true, either neighbouring integer when false. Mixing
    // can make a 16-bit file inexact, since the mean of four integers may end in a quarter, a half
    // or three quarters.
    bool exact;            // every sample an integer in 16-bit units
    bool extensible;       // the file's format tag is WAVE_FORMAT_EXTENSIBLE
};

// Channels are numbered from 1, so Channel(3) picks the element at index 2 of each frame.
ImportChoice Channel(unsigned c) {
    ImportChoice choice;
    choice.channel = c;
    return choice;
}
ImportChoice Mix() {
    ImportChoice choice;
    choice.mix = true;
    return choice;
}

// Samples are left-justified in 32 bits, so a mask keeps the upper bits: k24 clears the lowest 8.
constexpr std::uint32_t k16 = 0xFFFF0000u, k24 = 0xFFFFFF00u, k32 = 0xFFFFFFFFu, k8 = 0xFF000000u;

// The sox24.wav source is written with 32 bits but masked to 24, so that the conversion to 24 bits
// drops only zeros and leaves the expected values unchanged.
const SoundCase kCases[] = {
    {"wavex16.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 1, 11025, k16, nullptr, 0, {}, true, true},
    {"wav24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 48000, k24, nullptr, 0, {}, false, false},
    {"wav32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 1, 44100, k32, nullptr, 0, {}, false, false},
    {"float32.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 96000, k24, nullptr, 0, {}, false, false},
    {"u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 8000, k8, nullptr, 0, {}, true, false},
    {"flac16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 22050, k16, nullptr, 0, {}, true, false},
    {"flac24.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 1, 44100, k24, nullptr, 0, {}, false, false},
    {"aiff16.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 16000, k16, nullptr, 0, {}, true, false},
    {"w64_24.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_24, 1, 32000, k24, nullptr, 0, {}, false, false},
    {"four16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 8000, k16, nullptr, 0, Channel(3), true, false},
    {"four16mix.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 8000, k16, nullptr, 0, Mix(), false, false},
    {"four24mix.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 4, 8000, k24, nullptr, 0, Mix(), false, false},
    {"stereo16right.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 8000, k16, nullptr, 0, Channel(2), true, false},
    // sox writes WAVE_FORMAT_EXTENSIBLE for more than 16 bits and for more than 2 channels.
    {"sox24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 1, 44100, k24, "sox24.wav", 24, {}, false, true},
    {"sox_four16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 8000, k16, "sox_four16.wav", 16, Channel(3), true, true},
    {"sox16.flac", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, k16, "sox16.flac", 16, {}, true, false},
    {"sox16.aiff", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 11025, k16, "sox16.aiff", 16, {}, true, false},
};

// Left-justified samples: the extremes first, then pseudo-random values.
std::vector<int> TestSamples(const SoundCase& c, std::size_t frames) {
    std::vector<int> samples;
    // The seed comes from the row alone, for instance 11025 + 1 = 11026 for the first one.
    Values values(static_cast<std::uint32_t>(c.rate + c.channels));
    const int extremes[] = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0, -1, 1 << 16, -(1 << 16)};
    // The index runs over interleaved samples, not frames, so the six extremes are shared among
    // the channels. With four channels they fill frame 0 and half of frame 1, and an import of
    // channel 3 alone meets only one of them, the 0.
    for (std::size_t i = 0; i < frames * c.channels; ++i) {
        const int v = i < 6 ? extremes[i] : values.next();
        // The mask works on the two's complement bits and so rounds downwards: under k16 the
        // sample -1 becomes -65536, which is -1 in 16-bit units and not 0.
        samples.push_back(static_cast<int>(static_cast<std::uint32_t>(v) & c.mask));
    }
    return samples;
}

// The exact value of each imported sample in 16-bit units.
std::vector<double> Expected(const SoundCase& c, const std::vector<int>& samples) {
    // One 16-bit unit is 65536 in the left-justified samples. A double holds each 32-bit sample
    // and its quotient by this power of two without rounding.
    std::vector<double> expected;
    const std::size_t channels = c.channels;
    for (std::size_t f = 0; f < samples.size() / channels; ++f) {
        const int* frame = &samples[f * channels];
        if (c.choice.channel) {
            expected.push_back(frame[*c.choice.channel - 1] / 65536.0);
        } else if (c.choice.mix) {
            // The sum is a double because a few samples near full scale would overflow an int. For
            // the first frame of four16mix.wav it is -2147483648 + 2147418112 + 0 - 65536 =
            // -131072, whose mean in 16-bit units is -0.5.
            double sum = 0;
            for (std::size_t k = 0; k < channels; ++k) sum += frame[k];
            expected.push_back(sum / static_cast<double>(channels) / 65536.0);
        } else {
            // Without a choice all channels are kept, in the file's interleaved order.
            for (std::size_t k = 0; k < channels; ++k) expected.push_back(frame[k] / 65536.0);
        }
    }
    return expected;
}

std::string MakeFile(const SoundCase& c, const std::vector<int>& samples) {
    // The prefix keeps the source apart from the sox target, which has the same name as its row;
    // otherwise sox would read and write one file.
    const std::string written = testfx::TestScratchPath(std::string("written_") + c.name);
    if ((c.format & SF_FORMAT_SUBMASK) == SF_FORMAT_FLOAT) {
        std::vector<double> values;
        // Float files hold full scale as 1.0, so the samples are divided by 2 to the power 31: the
        // lowest int becomes -1.0 and the masked maximum stays just under 1.0.
        for (int v : samples) values.push_back(v / 2147483648.0);
        WriteSoundDoubles(written, c.format, c.channels, c.rate, values);
    } else {
        WriteSound(written, c.format, c.channels, c.rate, samples);
    }
    if (!c.soxTarget) return written;
    const std::string target = testfx::TestScratchPath(c.soxTarget);
    // The option -D turns off sox's own dither, which would otherwise alter samples when the width
    // is reduced. The check is an EXPECT because gtest's ASSERT macros need a function returning
    // void; after a failure the path is still returned.
    EXPECT_TRUE(Sox("-D " + written + " -b " + std::to_string(c.soxBits) + " " + target)) << "sox " << c.name;
    return target;
}

}  // namespace

TEST(SoundImport, EveryFormatGivesTheExpectedSamplesAtTheStoredRate) {
    for (const SoundCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> samples = TestSamples(c, 600);
        const std::string path = MakeFile(c, samples);
        // The format tag is the little-endian 16-bit number at bytes 20 and 21, where the fmt
        // chunk comes first. Checking it ensures that the row really exercises the extensible
        // header, whatever the writing library chose to do.
        if (c.extensible) {
            const auto bytes = testfx::ReadBytes(path);
            ASSERT_GT(bytes.size(), 22u);
            EXPECT_EQ(bytes[20] | bytes[21] << 8, 0xFFFE) << "the fixture has the extensible tag";
        }

        CVarnel record;
        const auto report = Import(path, c.choice, record);
        // A picked channel and a mix both give a mono document; otherwise the file's channel count
        // is kept.
        const auto channels = (c.choice.channel || c.choice.mix) ? 1 : c.channels;
        EXPECT_EQ(record.wavHeader.formatTag, 1);
        EXPECT_EQ(record.wavHeader.channels, channels);
        EXPECT_EQ(record.wavHeader.bitsPerSample, 16);
        EXPECT_EQ(record.wavHeader.sampleRate, static_cast<std::uint32_t>(c.rate));
        // A 24-bit maximum is about 32767.996 units, above the largest 16-bit sample, yet it must
        // not be counted as clipped.
        EXPECT_EQ(report.clipped, 0u);
        EXPECT_FALSE(report.scale);

        const std::vector<double> expected = Expected(c, samples);
        const std::vector<int> got = Samples(record);
        ASSERT_EQ(got.size(), expected.size());
        int inexact = 0;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // The cap covers that 24-bit maximum: its upper neighbour 32768 does not fit in 16
            // bits, so only 32767 is accepted. The lower end needs no cap, as the lowest int is
            // exactly -32768 units.
            const double e = std::min(expected[i], 32767.0);
            if (c.exact) {
                ASSERT_EQ(static_cast<double>(got[i]), e) << "sample " << i;
            } else {
                // An expected -0.5 accepts -1 or 0, whereas a value that happens to be whole has
                // equal floor and ceiling and accepts only itself.
                ASSERT_GE(got[i], std::floor(e)) << "sample " << i << " of " << expected[i];
                ASSERT_LE(got[i], std::ceil(e)) << "sample " << i << " of " << expected[i];
            }
            // Counted so that a row marked inexact cannot pass without a single sample having
            // needed rounding.
            inexact += static_cast<double>(got[i]) != e;
        }
        if (!c.exact) {
            EXPECT_GT(inexact, 0) << "the scaled values have fractions that the dither rounds";
        }
    }
}

TEST(SoundImport, EightBitDocumentsFromEightAndSixteenBitFiles) {
    const std::vector<int> samples = {-128 << 24, 127 << 24, 0, 5 << 24, -(7 << 24)};
    const std::string u8 = testfx::TestScratchPath("u8.wav");
    WriteSound(u8, SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 8000, samples);
    ImportChoice eight;
    eight.bits = 8;
    CVarnel record;
    Import(u8, eight, record);
    ASSERT_EQ(record.wavHeader.bitsPerSample, 8);
    // An 8-bit document has one byte per sample. The check stands before the pointer range below,
    // which reads that many bytes.
    ASSERT_EQ(record.wavHeader.dataSize, samples.size());
    const std::vector<int> bytes(record.pSamples8, record.pSamples8 + samples.size());
    // Eight-bit samples are stored unsigned with silence at 128, so 5 becomes 133 and -7 becomes
    // 121.
    EXPECT_EQ(bytes, (std::vector<int>{0, 255, 128, 133, 121}));

    // 16-bit samples a quarter step of the 8-bit range apart land on a neighbour.
    const std::string s16 = testfx::TestScratchPath("s16.wav");
    WriteSound(s16, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, {64 << 16, -(64 << 16), 0x7FFF0000, std::numeric_limits<int>::min()});
    CVarnel narrowed;
    Import(s16, eight, narrowed);
    const std::vector<int> got(narrowed.pSamples8, narrowed.pSamples8 + 4);
    // One 8-bit step is 256 16-bit steps, so 64 lies at 128.25 and -64 at 127.75.
    EXPECT_GE(got[0], 128);
    EXPECT_LE(got[0], 129);
    EXPECT_GE(got[1], 127);
    EXPECT_LE(got[1], 128);
    // The largest 16-bit sample lies at about 255.996; rounding up would leave the byte's range,
    // so 255 is the only valid result. The lowest one is exactly 0.
    EXPECT_EQ(got[2], 255);
    EXPECT_EQ(got[3], 0);
}

TEST(SoundImport, FloatSamplesBeyondFullScaleClipAndAreCounted) {
    const std::string path = testfx::TestScratchPath("loud.wav");
    WriteSoundDoubles(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 8000, {1.5, -1.5, 1.0, -1.0, 0.5, -0.25});
    CVarnel record;
    const auto report = Import(path, {}, record);
    // Full scale is 32768, so 1.0 is one step too high and counts as clipped, while -1.0 fits
    // exactly. With 1.5 and -1.5 that makes three. The last two values scale to whole numbers and
    // therefore have a single valid result.
    EXPECT_EQ(Samples(record), (std::vector<int>{32767, -32768, 32767, -32768, 16384, -8192}));
    EXPECT_EQ(report.clipped, 3u);
    EXPECT_EQ(varnel::io::ClippedText(report.clipped), "3 samples clipped");
}

// The dither makes the rounding unbiased: a constant a quarter step above (or below)
// an integer comes out as that integer and its upper neighbour, about one in four
// samples on the neighbour.
TEST(SoundImport, DitheredRoundingIsUnbiased) {
    // A stored value divided by 65536 gives the mean: 64 << 8 is 16384, hence 0.25. The low value
    // is the mean's floor, which is -1 for -0.25, so there about three in four samples are 0.
    const struct {
        int stored;  // 24-bit value, left-justified
        int low;
        double mean;
    } cases[] = {{64 << 8, 0, 0.25}, {-(64 << 8), -1, -0.25}, {(100 * 256 + 128) << 8, 100, 100.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::string path = testfx::TestScratchPath("constant.wav");
        WriteSound(path, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 8000, std::vector<int>(20000, c.stored));
        CVarnel record;
        Import(path, {}, record);
        double sum = 0;
        for (int s : Samples(record)) {
            ASSERT_TRUE(s == c.low || s == c.low + 1) << s;
            sum += s;
        }
        // Independent roundings of 20000 samples give the mean a standard error of at most about
        // 0.0035, so the tolerance is wide for chance but narrow enough to catch plain rounding,
        // which would be off by at least 0.25.
        EXPECT_NEAR(sum / 20000, c.mean, 0.02);
    }
}

TEST(SoundImport, TheSeedFixesTheDither) {
    const std::string path = testfx::TestScratchPath("noise24.wav");
    Values values(7);
    std::vector<int> samples(5000);
    // The samples keep 8 bits below the 16-bit step, giving the dither something to decide; whole
    // 16-bit values would come out alike under every seed.
    for (int& s : samples) s = static_cast<int>(static_cast<std::uint32_t>(values.next()) & k24);
    WriteSound(path, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 8000, samples);
    auto importWithSeed = [&](std::uint32_t seed) {
        // Each run has a new record, and the seed is set before Import because it is handed over
        // in the record's settings.
        CVarnel record;
        record.settings.ditherSeed = seed;
        Import(path, {}, record);
        return Samples(record);
    };
    EXPECT_EQ(importWithSeed(5), importWithSeed(5));
    // Equality alone would also hold if the seed were ignored; a different result for another seed
    // shows that it is used.
    EXPECT_NE(importWithSeed(5), importWithSeed(6));
}

// A canonical 16-bit file imports to exactly the document it already is.
TEST(SoundImport, CanonicalDocumentImportsToTheSameBytes) {
    const std::string speech = VARNEL_TEST_DATA "/speech.wav";
    CVarnel record;
    Import(speech, {}, record);
    const std::string out = testfx::TestScratchPath("speech_imported.wav");
    varnel::WriteDocument(record, out);
    // Comparing whole files covers the header as well as the samples.
    EXPECT_EQ(testfx::ReadBytes(out), testfx::ReadBytes(speech));
}

// Lossy files (Ogg Vorbis, Ogg Opus) import at their rate and length; their samples are
// the decoded signal, close to what was written.
TEST(SoundImport, LossyFilesImportAtTheirRateAndLength) {
    const struct {
        const char* name;
        int format;
        int rate;
    } cases[] = {{"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050},
                 {"opus.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = testfx::TestScratchPath(c.name);
        // Half a second of a 440 Hz sine at half of full scale: 11025 samples for Vorbis and 24000
        // for Opus.
        std::vector<double> wave(c.rate / 2);
        for (std::size_t i = 0; i < wave.size(); ++i)
            wave[i] = 0.5 * std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(i) / c.rate);
        WriteSoundDoubles(path, c.format, 1, c.rate, wave);
        CVarnel record;
        Import(path, {}, record);
        EXPECT_EQ(record.wavHeader.sampleRate, static_cast<std::uint32_t>(c.rate));
        EXPECT_EQ(record.wavHeader.channels, 1);
        const std::vector<int> got = Samples(record);
        // Both codecs work in blocks, but the length must still match to the sample. The loop
        // below also pairs samples by index, so it needs equal sizes.
        ASSERT_EQ(got.size(), wave.size());
        double error = 0, power = 0;
        // The first quarter is left out, so errors where the codec starts up do not count.
        // Alignment does: at 48000 Hz a shift of two samples is 0.115 radians and alone gives an
        // error of about 0.013 of the power, above the limit.
        for (std::size_t i = wave.size() / 4; i < wave.size(); ++i) {
            error += std::pow(got[i] - wave[i] * 32768, 2);
            power += std::pow(wave[i] * 32768, 2);
        }
        EXPECT_LT(error, power * 0.01) << "the decoded wave is within 20 dB of the written one";
    }
}

// A FLAC stream written without knowing its length (its header gives 0 samples, as an
// encoder writing to a pipe leaves it) imports all its samples.
TEST(SoundImport, FlacOfUnknownLengthImportsWhole) {
    const std::string path = testfx::TestScratchPath("streamed.flac");
    std::vector<int> samples;
    Values values(13);
    for (int i = 0; i < 300000; ++i)
        samples.push_back(static_cast<int>(static_cast<std::uint32_t>(values.next()) & k16));
    WriteSound(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 44100, samples);
    // STREAMINFO's 36-bit sample count: the low half of byte 21, then bytes 22 to 25.
    const auto bytes = testfx::ReadBytes(path);
    // The upper half of byte 21 belongs to the bit depth and must survive, so only its low four
    // bits are cleared, together with the four following bytes: 4 + 32 = 36 bits. The sized string
    // constructor is needed because a literal of zero bytes would end at the first.
    PatchBytes(path, 21, std::string(1, static_cast<char>(bytes[21] & 0xF0)) + std::string(4, '\0'));
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    sf_close(file);
    // This confirms the premise: the patched header really hides the length, so the count expected
    // below cannot have come from it.
    ASSERT_EQ(info.frames, SF_COUNT_MAX) << "libsndfile does not know the length";

    auto source = varnel::io::OpenImport(path);
    // The true count must be known from the opened source, before any import. The same source is
    // then imported, so finding the length must not use up its samples.
    EXPECT_EQ(source->layout().frames, 300000);
    CVarnel record;
    varnel::io::Import(*source, path, {}, record);
    std::vector<int> expected;
    // The low 16 bits are zero, so the division is exact for negative samples too and truncation
    // plays no part.
    for (int s : samples) expected.push_back(s / 65536);
    EXPECT_EQ(Samples(record), expected);
}
