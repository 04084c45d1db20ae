// libsndfile returns every sample format as doubles normalised to full scale 1.0
// (an integer sample divided by 2^(bits - 1), which is exact), so multiplying by 32768
// gives 16-bit units: 16-bit and 8-bit samples come out as exact integers, wider ones
// with the fraction that the dither rounds. Float samples are taken as they are
// stored; beyond +-1.0 they clip.
#include "io/SoundFileSource.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>

#include "platform/Failure.h"

namespace varnel::io {

namespace {

constexpr double kFullScale = 32768.0;
// A run holds at most this many samples of all channels together.
constexpr std::size_t kRunSamples = 1u << 17;

// "WAV (Microsoft), Signed 24 bit PCM": the container and the sample format.
std::string FormatName(int format) {
    std::string name;
    for (int part : {format & SF_FORMAT_TYPEMASK, format & SF_FORMAT_SUBMASK}) {
        SF_FORMAT_INFO info{};
        info.format = part;
        if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || !info.name) continue;
        if (!name.empty()) name += ", ";
        name += info.name;
    }
    return name;
}

}  // namespace

struct SoundFileSource::File {
    SNDFILE* handle = nullptr;
    ~File() {
        if (handle) sf_close(handle);
    }
};

SoundFileSource::SoundFileSource(const std::string& path, const std::string& shown) : path_(shown), file_(std::make_unique<File>()) {
    SF_INFO info{};
    file_->handle = sf_open(path.c_str(), SFM_READ, &info);
    if (!file_->handle) throw Failure(path_ + ": cannot be imported: " + sf_strerror(nullptr));
    sf_command(file_->handle, SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);

    layout_.kind = ImportKind::Sound;
    layout_.channels = info.channels > 0 ? static_cast<unsigned>(info.channels) : 0;
    layout_.rate = info.samplerate > 0 ? static_cast<std::uint32_t>(info.samplerate) : 0;
    layout_.frames = info.frames;
    layout_.format = FormatName(info.format);
    if (layout_.channels == 0) throw Failure(path_ + ": damaged header: no channels");
    if (layout_.rate == 0) throw Failure(path_ + ": damaged header: no sample rate");
    if (layout_.frames == SF_COUNT_MAX) layout_.frames = countFrames();
    if (layout_.frames <= 0) throw Failure(path_ + ": empty signal: the file holds no samples");
}

// A stream written without knowing its length (a FLAC file whose header gives 0
// samples, as a recorder writing to a pipe leaves it): libsndfile reports the largest
// count. The frames are counted by decoding the file once, so that the import can
// still make its one block of the final size, and reading starts again at the first.
std::int64_t SoundFileSource::countFrames() {
    std::vector<double> run(std::max<std::size_t>(1, kRunSamples / layout_.channels) * layout_.channels);
    const auto runFrames = static_cast<sf_count_t>(run.size() / layout_.channels);
    sf_count_t frames = 0;
    for (sf_count_t got; (got = sf_readf_double(file_->handle, run.data(), runFrames)) > 0;) frames += got;
    if (sf_error(file_->handle) != SF_ERR_NO_ERROR)
        throw Failure(path_ + ": damaged data: " + sf_strerror(file_->handle));
    if (sf_seek(file_->handle, 0, SEEK_SET) != 0)
        throw Failure(path_ + ": the file does not say how long it is and cannot be read again from its start");
    return frames;
}

SoundFileSource::~SoundFileSource() = default;

ImportPlan SoundFileSource::plan(const ImportChoice& choice) {
    choice_ = choice;
    ImportPlan plan;
    plan.frames = layout_.frames;
    plan.rate = layout_.rate;
    plan.channels = (choice.channel || choice.mix) ? 1 : static_cast<std::uint16_t>(layout_.channels);
    const std::size_t runFrames = std::max<std::size_t>(1, kRunSamples / layout_.channels);
    run_.assign(runFrames * layout_.channels, 0.0);
    return plan;
}

std::size_t SoundFileSource::read(double* values, std::size_t frames) {
    const std::size_t channels = layout_.channels;
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t want = std::min(frames - done, run_.size() / channels);
        const sf_count_t got = sf_readf_double(file_->handle, run_.data(), static_cast<sf_count_t>(want));
        if (sf_error(file_->handle) != SF_ERR_NO_ERROR)
            throw Failure(path_ + ": damaged data: " + sf_strerror(file_->handle));
        if (got <= 0) break;
        const double* frame = run_.data();
        for (sf_count_t f = 0; f < got; ++f, frame += channels) {
            if (choice_.channel) {
                *values++ = frame[*choice_.channel - 1] * kFullScale;
            } else if (choice_.mix) {
                double sum = 0;
                for (std::size_t c = 0; c < channels; ++c) sum += frame[c];
                *values++ = sum / static_cast<double>(channels) * kFullScale;
            } else {
                for (std::size_t c = 0; c < channels; ++c) *values++ = frame[c] * kFullScale;
            }
        }
        done += static_cast<std::size_t>(got);
        if (static_cast<std::size_t>(got) < want) break;
    }
    return done;
}

}  // namespace varnel::io
