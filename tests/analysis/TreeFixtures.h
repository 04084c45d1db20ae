#pragma once
// Records, services and settings for the tests of the tree analyses: signals built
// from samples or read from the demo, a message collector installed for the test's
// lifetime, a thread count chosen for the test, and hand-built tree documents.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/DocumentFile.h"
#include "core/Varnel.h"
#include "platform/HeapBlock.h"
#include "platform/Services.h"
#include "platform/headless/ConsoleMessages.h"

namespace treefx {

inline varnel::WaveHeader PcmHeader(std::uint16_t channels, std::uint16_t bits, std::uint32_t dataSize) {
    varnel::WaveHeader h{};
    varnel::SetId(h.riffId, "RIFF");
    h.riffSize = dataSize + 36;
    varnel::SetId(h.waveId, "WAVE");
    varnel::SetId(h.fmtId, "fmt ");
    h.fmtSize = 16;
    h.formatTag = varnel::WAVE_FORMAT_PCM;
    h.channels = channels;
    h.sampleRate = 11025;
    h.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    h.byteRate = h.sampleRate * h.blockAlign;
    h.bitsPerSample = bits;
    varnel::SetId(h.dataId, "data");
    h.dataSize = dataSize;
    return h;
}

// A record holding 16-bit samples (interleaved when stereo).
inline void Load16(CVarnel& record, const std::vector<std::int16_t>& samples, std::uint16_t channels = 1) {
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    record.wavHeader = PcmHeader(channels, 16, bytes);
    record.pBuffer = varnel::HeapBlock::allocate(varnel::kHeaderSize + bytes, "test");
    std::memcpy(record.pBuffer.data(), &record.wavHeader, varnel::kHeaderSize);
    std::memcpy(record.pBuffer.data() + varnel::kHeaderSize, samples.data(), bytes);
    record.SetViews();
}

// A mono record holding 8-bit samples.
inline void Load8(CVarnel& record, const std::vector<std::uint8_t>& samples) {
    const auto bytes = static_cast<std::uint32_t>(samples.size());
    record.wavHeader = PcmHeader(1, 8, bytes);
    record.pBuffer = varnel::HeapBlock::allocate(varnel::kHeaderSize + bytes, "test");
    std::memcpy(record.pBuffer.data(), &record.wavHeader, varnel::kHeaderSize);
    std::memcpy(record.pBuffer.data() + varnel::kHeaderSize, samples.data(), bytes);
    record.SetViews();
}

// n samples of a sum of sines: periods[i] samples per cycle, amplitude amps[i].
inline std::vector<std::int16_t> Sines(std::uint32_t n, std::vector<double> periods, std::vector<double> amps) {
    std::vector<std::int16_t> s(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        double v = 0;
        for (std::size_t k = 0; k < periods.size(); ++k) v += amps[k] * std::sin(2 * M_PI * i / periods[k]);
        s[i] = static_cast<std::int16_t>(std::lround(v));
    }
    return s;
}

// Interleaves two channels.
inline std::vector<std::int16_t> Stereo(const std::vector<std::int16_t>& left, const std::vector<std::int16_t>& right) {
    std::vector<std::int16_t> s;
    for (std::size_t i = 0; i < left.size(); ++i) {
        s.push_back(left[i]);
        s.push_back(right[i]);
    }
    return s;
}

// A longer spoken sentence kept for the tests (tests/data/speech.wav, 55185 samples),
// whose stretches at the offsets the tests use are known to complete or to stop.
inline void LoadDemo(CVarnel& record) { varnel::ReadDocument(record, std::string(VARNEL_TEST_DATA) + "/speech.wav"); }

// Messages collected (not printed) and no progress bar, for the test's lifetime.
class Collect {
public:
    Collect() : messages_(nullptr, nullptr) {
        previous_ = varnel::installServices(varnel::Services{&messages_, nullptr, nullptr, nullptr});
    }
    ~Collect() { varnel::installServices(previous_); }
    const std::vector<std::string>& shown() const { return messages_.shown(); }
    void clear() { messages_.clear(); }

private:
    varnel::ConsoleMessages messages_;
    varnel::Services previous_;
};

inline std::vector<std::uint8_t> Bytes(const varnel::HeapBlock& block) {
    return {block.data(), block.data() + block.size()};
}

inline varnel::TreeHead HeadOf(const varnel::HeapBlock& tree) {
    varnel::TreeHead head;
    std::memcpy(&head, tree.data() + varnel::kHeaderSize, sizeof head);
    return head;
}

// Makes `tree` (header image, TREEHEAD, payload) the record's content, as adoption does.
inline void TakeTree(CVarnel& record, const varnel::HeapBlock& tree) {
    std::memcpy(&record.wavHeader, tree.data(), varnel::kHeaderSize);
    std::memcpy(&record.treeHead, tree.data() + varnel::kHeaderSize, sizeof(varnel::TreeHead));
    record.pBuffer = varnel::HeapBlock::allocate(tree.size(), "test");
    std::memcpy(record.pBuffer.data(), tree.data(), tree.size());
    record.SetViews();
}

inline const double* Values(const varnel::HeapBlock& doubles) {
    return reinterpret_cast<const double*>(doubles.data() + varnel::kHeaderSize);
}

}  // namespace treefx
