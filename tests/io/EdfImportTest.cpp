// EDF, EDF+, BDF and BDF+ recordings written by edflib: each signal imports at its
// own rate, 16-bit digital values exactly, wider ones mapped onto the 16-bit range,
// and the reported physical scale maps the samples back to what edflib reads.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "io/ImportFileFixtures.h"
#include "io/ImportText.h"

using namespace iofx;
using varnel::io::ImportChoice;

namespace {

// The first five samples are fixed, so the range's ends sit at indexes 0 and 1, where later tests
// look for them. The rest are pseudo-random and repeat for the same seed. low and high must
// enclose -1 to 1.
std::vector<int> DigitalSamples(std::size_t n, int low, int high, std::uint32_t seed) {
    std::vector<int> samples = {low, high, 0, -1, 1};
    Values values(seed);
    // The number of values in the range, ends included: 65536 for -32768 to 32767. The remainder
    // by it, added to low, cannot leave the range.
    const auto span = static_cast<std::uint32_t>(high - low) + 1u;
    while (samples.size() < n) samples.push_back(low + static_cast<int>(static_cast<std::uint32_t>(values.next()) % span));
    return samples;
}

// Fp1 at 256 samples per second (16-bit digital range), Resp at 32 (12-bit).
std::string TwoRateEdf(const std::string& name) {
    const std::string path = testfx::TestScratchPath(name);
    WriteEdf(path, EDFLIB_FILETYPE_EDFPLUS,
             {{"Fp1", 256, -32768, 32767, -3200, 3200, "uV", DigitalSamples(3 * 256, -32768, 32767, 1)},
              {"Resp", 32, -2048, 2047, -500, 500, "mV", DigitalSamples(3 * 32, -2048, 2047, 2)}});
    return path;
}

// Signals are numbered from 1 here, while edflib counts from 0: Signal(1) is edflib's signal 0.
ImportChoice Signal(unsigned n) {
    ImportChoice choice;
    choice.channel = n;
    return choice;
}
// Chooses by label alone and leaves the channel at its default.
ImportChoice Label(const std::string& label) {
    ImportChoice choice;
    choice.label = label;
    return choice;
}

// What edflib itself reads for the signal: digital and physical values.
struct EdflibRead {
    std::vector<int> digital;
    std::vector<double> physical;
};
// Opens the file afresh and closes it again, so nobody else may hold it open during the call.
// signal is edflib's index, counted from 0.
EdflibRead ReadWithEdflib(const std::string& path, int signal) {
    edf_hdr_struct header{};
    EdflibRead out;
    EXPECT_EQ(edfopen_file_readonly(path.c_str(), &header, EDFLIB_DO_NOT_READ_ANNOTATIONS), 0);
    const auto n = static_cast<int>(header.signalparam[signal].smp_in_file);
    out.digital.resize(static_cast<std::size_t>(n));
    out.physical.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(edfread_digital_samples(header.handle, signal, n, out.digital.data()), n);
    // The digital read has moved this signal's position to its end; without the rewind the
    // physical read would find no samples.
    edfrewind(header.handle, signal);
    EXPECT_EQ(edfread_physical_samples(header.handle, signal, n, out.physical.data()), n);
    edfclose_file(header.handle);
    return out;
}

}  // namespace

TEST(EdfImport, EachSignalAtItsOwnRateWithItsDigitalValuesExactly) {
    const std::string path = TwoRateEdf("two.edf");
    // The label cases show that neither letter case nor surrounding spaces matter: "resp" and "
    // Resp " both find the signal labelled Resp.
    const struct {
        ImportChoice choice;
        int signal;
        std::uint32_t rate;
        const char* dimension;
    } cases[] = {{Signal(1), 0, 256, "uV"}, {Label("resp"), 1, 32, "mV"}, {Label(" Resp "), 1, 32, "mV"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        CVarnel record;
        const auto report = Import(path, c.choice, record);
        const EdflibRead reference = ReadWithEdflib(path, c.signal);
        EXPECT_EQ(record.wavHeader.channels, 1);
        EXPECT_EQ(record.wavHeader.bitsPerSample, 16);
        EXPECT_EQ(record.wavHeader.sampleRate, c.rate);
        EXPECT_EQ(Samples(record), reference.digital);
        EXPECT_EQ(report.clipped, 0u);
        EXPECT_TRUE(report.warnings.empty());

        ASSERT_TRUE(report.physical);
        EXPECT_EQ(report.physical->dimension, c.dimension);
        // The reported scale is applied as sample x perUnit + offset. For Fp1 perUnit is 6400 /
        // 65535, about 0.0977 uV, and the offset is about 0.0488, since the digital range is not
        // symmetric around zero.
        const std::vector<int> samples = Samples(record);
        for (std::size_t i = 0; i < samples.size(); ++i)
            ASSERT_NEAR(samples[i] * report.physical->perUnit + report.physical->offset, reference.physical[i], 1e-9);
        // scale is the readable form of the same mapping, so it has to show the very number held
        // in perUnit.
        ASSERT_TRUE(report.scale);
        EXPECT_NE(report.scale->find(varnel::io::Number(report.physical->perUnit) + " " + c.dimension + " per LSB"),
                  std::string::npos)
            << *report.scale;
    }
}

// A BDF signal's 24-bit digital range fills the 16 bits: its ends land on -32768 and
// 32767, everything between within one step of the linear map.
TEST(EdfImport, BdfSignalsAreMappedOntoSixteenBits) {
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "BDF" : "BDF+");
        const std::string path = testfx::TestScratchPath("wide.bdf");
        WriteEdf(path, EDFLIB_FILETYPE_BDFPLUS,
                 {{"EEG Cz", 512, -8388608, 8388607, -262144, 262143, "uV", DigitalSamples(4 * 512, -8388608, 8388607, 3)}});
        // Rewrites the header's reserved field, so the samples stay the same and only the reported
        // format changes.
        if (plain) SetReserved(path, "24BIT");
        auto source = varnel::io::OpenImport(path);
        EXPECT_EQ(source->layout().format, plain ? "BDF" : "BDF+");

        CVarnel record;
        const auto report = varnel::io::Import(*source, path, {}, record);
        source.reset();  // edflib opens a file once at a time
        const EdflibRead reference = ReadWithEdflib(path, 0);
        const std::vector<int> got = Samples(record);
        ASSERT_EQ(got.size(), reference.digital.size());
        EXPECT_EQ(got[0], -32768);
        EXPECT_EQ(got[1], 32767);
        EXPECT_EQ(report.clipped, 0u);
        EXPECT_EQ(record.wavHeader.sampleRate, 512u);
        for (std::size_t i = 0; i < got.size(); ++i) {
            // The linear map of the 24-bit range onto 65536 values. Digital 0 gives about -0.498,
            // so both -1 and 0 are accepted and the test does not depend on the rounding rule.
            const double e = -32768.0 + (reference.digital[i] + 8388608.0) * 65535.0 / 16777215.0;
            ASSERT_GE(got[i], std::floor(e)) << i;
            ASSERT_LE(got[i], std::ceil(e)) << i;
            // Back to physical units within one step of the document.
            ASSERT_NEAR(got[i] * report.physical->perUnit + report.physical->offset, reference.physical[i],
                        report.physical->perUnit * 1.000001);
        }
    }
}

TEST(EdfImport, PlainEdfAndRatesThatAreNoInteger) {
    const std::string path = testfx::TestScratchPath("slow.edf");
    // 5 samples per 2-second record: 2.5 samples per second.
    WriteEdf(path, EDFLIB_FILETYPE_EDFPLUS, {{"Temp", 5, -100, 100, -10, 10, "degC", DigitalSamples(15, -100, 100, 4)}},
             200000);
    SetReserved(path, "");
    auto source = varnel::io::OpenImport(path);
    EXPECT_EQ(source->layout().format, "EDF");
    EXPECT_EQ(source->layout().eegSignals.size(), 1u) << "the annotation signal of a plain EDF file is left out";
    // The annotation signal is still counted, although it is not offered among the signals to
    // import.
    EXPECT_EQ(source->layout().annotationSignals, 1u);
    CVarnel record;
    const auto report = varnel::io::Import(*source, path, {}, record);
    // Releases the file before ReadWithEdflib opens the same path below.
    source.reset();
    // The document needs a whole rate, so 2.5 becomes 3. The samples are not resampled: the 15
    // values stay as they are and last 5 seconds instead of 6.
    EXPECT_EQ(record.wavHeader.sampleRate, 3u);
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_EQ(report.warnings[0], path + ": \"Temp\" has 2.5 samples per second; the document's rate is 3 Hz");
    EXPECT_EQ(Samples(record), ReadWithEdflib(path, 0).digital);
}

TEST(EdfImport, ListShowsEverySignalWithItsLabelAndRate) {
    const std::string path = TwoRateEdf("listed.edf");
    auto source = varnel::io::OpenImport(path);
    // The numbers in the first column start at 1, like the channel of an ImportChoice, so a user
    // can pass them straight back.
    EXPECT_EQ(varnel::io::ListText(source->layout()),
              "EDF+, 2 signals (and 1 annotation signal, not importable)\n"
              "signal\tlabel\tsamples/s\tdimension\tphysical min\tphysical max\n"
              "1\tFp1\t256\tuV\t-3200\t3200\n"
              "2\tResp\t32\tmV\t-500\t500\n");
}

TEST(EdfImport, EightBitDocumentScaleCountsFromTheMiddle) {
    const std::string path = TwoRateEdf("eight.edf");
    ImportChoice choice = Signal(1);
    choice.bits = 8;
    CVarnel record;
    const auto report = Import(path, choice, record);
    EXPECT_EQ(record.wavHeader.bitsPerSample, 8);
    // Eight-bit samples are unsigned, so the digital minimum and maximum land on 0 and 255.
    // DigitalSamples puts those two first.
    EXPECT_EQ(record.pSamples8[0], 0);    // digital minimum
    EXPECT_EQ(record.pSamples8[1], 255);  // digital maximum
    ASSERT_TRUE(report.scale);
    // perUnit still refers to 16-bit steps. One 8-bit step spans 256 of them, here about 25 uV.
    EXPECT_NE(report.scale->find(varnel::io::Number(report.physical->perUnit * 256) + " uV per LSB"), std::string::npos);
    EXPECT_NE(report.scale->find("8-bit samples counted from 128"), std::string::npos);
}

// A header that claims more samples than a document holds is refused before anything
// is allocated or read (the data area is a sparse file).
TEST(EdfImport, SignalsBeyondTheDocumentSizeAreRefusedWithTheSizes) {
    const std::string path = testfx::TestScratchPath("huge.edf");
    WriteEdf(path, EDFLIB_FILETYPE_EDFPLUS, {{"Fast", 30000, -32768, 32767, -1, 1, "V", DigitalSamples(30000, -32768, 32767, 5)}});
    const auto bytes = testfx::ReadBytes(path);
    // The header states its own size as eight characters of text at offset 184; stoull stops at
    // the padding spaces.
    const std::uint64_t headerBytes = std::stoull(std::string(bytes.begin() + 184, bytes.begin() + 192));
    // The file was written with a single data record, so everything after the header is the size
    // of one record.
    const std::uint64_t recordBytes = bytes.size() - headerBytes;
    // The record count is another text field of eight characters, so the number is padded with
    // spaces to overwrite it completely.
    PatchBytes(path, 236, "71600   ");
    // Stretches the file to match the patched count, so that the document's limit is the reason
    // for refusal and not a file that is too short. 71600 records x 30000 samples x 2 bytes make
    // 4296000000 bytes, just over the limit.
    std::filesystem::resize_file(path, headerBytes + 71600 * recordBytes);

    CVarnel record;
    const std::string text = FailureText([&] { Import(path, {}, record); });
    EXPECT_EQ(text, path + ": too long for a document: 2148000000 frames x 1 channel(s) x 2 byte(s) = 4296000000 "
                           "bytes of samples; a document holds at most 4294967251 bytes");
    // The record must still be empty, which shows that the size check came before any buffer was
    // set up.
    EXPECT_EQ(record.pBuffer.size(), 0u);
    // Removes the file at once, since its nominal length is more than 4 GB.
    std::filesystem::remove(path);
}
