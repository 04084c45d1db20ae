#pragma once
// Fixture files for the import tests, written with libsndfile and edflib themselves
// (or converted by sox), and the import of one file into a record.
#include <edflib.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/Varnel.h"
#include "io/ImportFile.h"
#include "support/ScratchFiles.h"

namespace iofx {

// Deterministic test values: a small linear congruential sequence.
class Values {
public:
    explicit Values(std::uint32_t seed) : state_(seed) {}
    std::int32_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<std::int32_t>(state_);
    }

private:
    std::uint32_t state_;
};

// A new sound file of this format for libsndfile to write (closed by sf_close).
inline SNDFILE* OpenForWriting(const std::string& path, int format, int channels, int rate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
    return file;
}

// A sound file of interleaved samples written by libsndfile: ints are left-justified
// 32-bit values (libsndfile keeps their top bits for narrower formats), doubles are
// at full scale 1.0 and written as they are (beyond it too).
inline void WriteSound(const std::string& path, int format, int channels, int rate, const std::vector<int>& ints) {
    SNDFILE* file = OpenForWriting(path, format, channels, rate);
    if (!file) return;
    sf_command(file, SFC_SET_DITHER_ON_WRITE, nullptr, SF_FALSE);
    const auto frames = static_cast<sf_count_t>(ints.size() / channels);
    EXPECT_EQ(sf_writef_int(file, ints.data(), frames), frames);
    sf_close(file);
}

inline void WriteSoundDoubles(const std::string& path, int format, int channels, int rate,
                              const std::vector<double>& values) {
    SNDFILE* file = OpenForWriting(path, format, channels, rate);
    if (!file) return;
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_FALSE);
    const auto frames = static_cast<sf_count_t>(values.size() / channels);
    EXPECT_EQ(sf_writef_double(file, values.data(), frames), frames);
    sf_close(file);
}

// Runs sox with these arguments; true when it succeeds.
inline bool Sox(const std::string& args) { return std::system(("sox " + args + " 2>/dev/null").c_str()) == 0; }

struct EdfSignal {
    std::string label;
    int perRecord;  // samples per data record
    int digitalMin, digitalMax;
    double physicalMin, physicalMax;
    std::string dimension;
    std::vector<int> samples;  // a whole number of records
};

// An EDF+ or BDF+ file (the only kinds edflib writes; PatchBytes makes plain EDF or
// BDF from them). recordDuration is in units of 10 microseconds (100000 = 1 s).
inline void WriteEdf(const std::string& path, int filetype, const std::vector<EdfSignal>& edfSignals,
                     int recordDuration = 100000) {
    const int handle = edfopen_file_writeonly(path.c_str(), filetype, static_cast<int>(edfSignals.size()));
    ASSERT_GE(handle, 0) << "edflib cannot write " << path;
    for (int s = 0; s < static_cast<int>(edfSignals.size()); ++s) {
        const EdfSignal& signal = edfSignals[s];
        EXPECT_EQ(edf_set_samplefrequency(handle, s, signal.perRecord), 0);
        EXPECT_EQ(edf_set_digital_minimum(handle, s, signal.digitalMin), 0);
        EXPECT_EQ(edf_set_digital_maximum(handle, s, signal.digitalMax), 0);
        EXPECT_EQ(edf_set_physical_minimum(handle, s, signal.physicalMin), 0);
        EXPECT_EQ(edf_set_physical_maximum(handle, s, signal.physicalMax), 0);
        EXPECT_EQ(edf_set_label(handle, s, signal.label.c_str()), 0);
        EXPECT_EQ(edf_set_physical_dimension(handle, s, signal.dimension.c_str()), 0);
    }
    if (recordDuration != 100000) {
        EXPECT_EQ(edf_set_datarecord_duration(handle, recordDuration), 0);
    }
    const std::size_t records = edfSignals.empty() ? 0 : edfSignals[0].samples.size() / edfSignals[0].perRecord;
    for (std::size_t r = 0; r < records; ++r)
        for (const EdfSignal& signal : edfSignals) {
            std::vector<int> record(signal.samples.begin() + static_cast<long>(r * signal.perRecord),
                                    signal.samples.begin() + static_cast<long>((r + 1) * signal.perRecord));
            EXPECT_EQ(edfwrite_digital_samples(handle, record.data()), 0);
        }
    edfclose_file(handle);
}

// Overwrites bytes of a file in place.
inline void PatchBytes(const std::string& path, std::size_t offset, const std::string& bytes) {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The header's 44-byte reserved field: "EDF+C", "EDF+D", or blanks for plain EDF.
inline void SetReserved(const std::string& path, const std::string& text) {
    PatchBytes(path, 192, text + std::string(44 - text.size(), ' '));
}

// A file's first `keep` bytes as a new file.
inline std::string Truncated(const std::string& path, std::size_t keep, const std::string& name) {
    auto bytes = testfx::ReadBytes(path);
    bytes.resize(keep);
    const std::string out = testfx::TestScratchPath(name);
    testfx::WriteBytes(out, bytes);
    return out;
}

// Imports the file; the record holds the result.
inline varnel::io::ImportReport Import(const std::string& path, const varnel::io::ImportChoice& choice,
                                       CVarnel& record) {
    auto source = varnel::io::OpenImport(path);
    return varnel::io::Import(*source, path, choice, record);
}

// The record's 16-bit samples, interleaved.
inline std::vector<int> Samples(const CVarnel& record) {
    const std::size_t n = record.wavHeader.dataSize / 2;
    std::vector<int> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = record.pSamples16[i];
    return out;
}

// The message of the Failure the call throws ("" when it throws none).
template <typename Call>
std::string FailureText(Call call) {
    try {
        call();
    } catch (const std::exception& failure) {
        return failure.what();
    }
    return "";
}

}  // namespace iofx
