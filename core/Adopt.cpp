// Adopting a result: a new document's record takes over a result buffer that another
// record's operation built. The record copies what it needs; the caller keeps the
// result and releases it afterwards. A signal built ready in its stored form is taken
// over as it stands instead.
#include <cstring>
#include <utility>

#include "core/TreeLayout.h"
#include "core/Varnel.h"
#include "platform/Failure.h"

using namespace varnel;

namespace {

constexpr const char* kReallocationFailed = "Bad Memory Reallocation";

// A header of the PCM form a record holds: 8 or 16 bits, at least one channel.
bool IsAdoptablePcm(const WaveHeader& h) {
    if (h.formatTag != WAVE_FORMAT_PCM) return false;
    if (h.bitsPerSample != 8 && h.bitsPerSample != 16) return false;
    return h.channels != 0 && !IdIs(h.dataId, "xxxx");
}

// A double buffer: the header describes the PCM form and the buffer must hold
// channels x n doubles after it.
bool IsAdoptableDoubleBuffer(const HeapBlock& result, const WaveHeader& h) {
    if (!IsAdoptablePcm(h)) return false;
    const std::uint64_t doubles = std::uint64_t{h.channels} * SamplesPerChannel(h);
    return DoubleBufferBytes(doubles) <= result.size();
}

// A tree document of kind 0 to 2 within the buffer, its head in `head`; throws
// Failure for a layout the head contradicts.
bool AdoptableTree(const HeapBlock& result, const WaveHeader& header, TreeHead& head) {
    if (result.size() < kTreeHeadersSize) return false;
    std::memcpy(&head, PayloadOf(result.data()), sizeof head);
    if (head.kind != TREE_MAXIMA && head.kind != TREE_SKELETON && head.kind != TREE_FULL) return false;
    const std::uint64_t total = kTreeHeadersSize + std::uint64_t{head.dataSize};
    if (total > result.size()) return false;
    const std::uint8_t* payload = result.data() + kTreeHeadersSize;
    if (auto problem = TreeLayoutProblem(header, head, payload, head.dataSize)) throw Failure(*problem);
    return true;
}

}  // namespace

bool CVarnel::AdoptResult(const HeapBlock& result) {
    if (result.size() < kHeaderSize) return false;
    WaveHeader header;
    std::memcpy(&header, result.data(), kHeaderSize);

    if (header.formatTag == WAVE_FORMAT_PCM) {
        if (!IsAdoptableDoubleBuffer(result, header)) return false;
        // The new samples are written into a fresh block, so that a failure on the way
        // leaves the record exactly as it was.
        HeapBlock fresh = HeapBlock::allocate(kHeaderSize + std::uint64_t{header.dataSize}, kReallocationFailed);
        std::memcpy(fresh.data(), &header, kHeaderSize);
        std::memset(PayloadOf(fresh.data()), 0, header.dataSize);
        pSamples8 = PayloadOf(fresh.data());
        pSamples16 = reinterpret_cast<std::int16_t*>(pSamples8);
        try {
            PcmFromDouble(result.data(), fresh.data(), 0, header.dataSize, header.bitsPerSample, header.channels);
        } catch (...) {
            SetViews();  // back onto the record's own buffer
            throw;
        }
        wavHeader = header;
        pBuffer = std::move(fresh);
        SetViews();
        return true;
    }

    if (header.formatTag == WAVE_FORMAT_VARNEL) {
        TreeHead head;
        if (!AdoptableTree(result, header, head)) return false;
        const std::uint64_t total = kTreeHeadersSize + std::uint64_t{head.dataSize};
        HeapBlock fresh = HeapBlock::allocate(total, kReallocationFailed);
        std::memcpy(fresh.data(), result.data(), total);
        wavHeader = header;
        treeHead = head;
        pBuffer = std::move(fresh);
        SetViews();
        return true;
    }

    return false;
}

bool CVarnel::AdoptResult(HeapBlock&& result) {
    WaveHeader header;
    TreeHead head;
    if (result.size() < kTreeHeadersSize) return AdoptResult(std::as_const(result));
    std::memcpy(&header, result.data(), kHeaderSize);
    if (header.formatTag != WAVE_FORMAT_VARNEL) return AdoptResult(std::as_const(result));
    if (!AdoptableTree(result, header, head)) return false;
    if (kTreeHeadersSize + std::uint64_t{head.dataSize} != result.size()) return AdoptResult(std::as_const(result));
    // A tree document as large as the memory allows is not held twice.
    wavHeader = header;
    treeHead = head;
    pBuffer = std::move(result);
    SetViews();
    return true;
}

bool CVarnel::AdoptSignal(HeapBlock& signal) {
    if (signal.size() < kHeaderSize) return false;
    WaveHeader header;
    std::memcpy(&header, signal.data(), kHeaderSize);
    if (!IsAdoptablePcm(header) || signal.size() != kHeaderSize + std::uint64_t{header.dataSize}) return false;
    wavHeader = header;
    pBuffer = std::move(signal);
    SetViews();
    return true;
}
