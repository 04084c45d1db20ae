#pragma once
// Any sound file that libsndfile reads (WAV of any sample format, W64, RF64, AIFF,
// FLAC, Ogg, ...), streamed as values in 16-bit units.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/ImportSource.h"

namespace varnel::io {

class SoundFileSource : public ImportSource {
public:
    // Failure naming the file when libsndfile cannot open it.
    // `shown` names the file in the messages.
    SoundFileSource(const std::string& path, const std::string& shown);
    ~SoundFileSource() override;

    const ImportLayout& layout() const override { return layout_; }
    ImportPlan plan(const ImportChoice& choice) override;
    std::size_t read(double* values, std::size_t frames) override;

private:
    std::int64_t countFrames();

    struct File;
    std::string path_;
    std::unique_ptr<File> file_;
    ImportLayout layout_;
    ImportChoice choice_;
    std::vector<double> run_;  // one run of the file's frames, all channels
};

}  // namespace varnel::io
