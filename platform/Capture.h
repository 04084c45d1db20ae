#pragma once
// Sound input as the engine sees it: a number of input devices, and an open device
// (a stream) that fills caller-owned blocks with samples. A block is prepared, queued
// and filled by the device; when it is full, or when the stream is stopped, the device
// hands it back (marked done, with its byte count) and notifies its owner, who may
// prepare and queue it again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace varnel {

// Result codes of the capture operations: 0 is success, anything else the device's
// error.
inline constexpr int kCaptureOk = 0;
inline constexpr int kCaptureFailed = 1;           // the device reported a failure
inline constexpr int kCaptureBadDevice = 2;        // no such device, or it is closed
inline constexpr int kCaptureInvalidBlock = 11;    // a block without address or length
inline constexpr int kCaptureBadFormat = 32;       // the device cannot record this format
inline constexpr int kCaptureStillQueued = 33;     // the block is queued on the device
inline constexpr int kCaptureUnprepared = 34;      // the block was not prepared

struct CaptureFormat {
    std::uint16_t formatTag = 0;  // 1: PCM
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
};

struct CaptureCaps {
    std::string name;
};

// One capture block, owned by the caller. While it is queued, the device writes
// samples from `address` on and sets `bytesRecorded` and `flags`; the owner reads
// them only after the device has handed the block back.
struct CaptureBlock {
    static constexpr std::uint32_t kDone = 1;      // handed back by the device
    static constexpr std::uint32_t kPrepared = 2;
    static constexpr std::uint32_t kQueued = 16;

    std::uint8_t* address = nullptr;
    std::uint32_t length = 0;         // bytes
    std::uint32_t bytesRecorded = 0;
    std::uint32_t flags = 0;
};

// An open input device. It holds at most one queued block, which is all a capture
// needs. The notification given to Capture::open may run on any thread; it is never
// called once close() (or the destructor) has returned, and after stop() or close()
// the device writes nothing more into any block.
class CaptureStream {
public:
    virtual ~CaptureStream() = default;
    virtual int prepare(CaptureBlock& block) = 0;
    virtual int unprepare(CaptureBlock& block) = 0;
    virtual int queue(CaptureBlock& block) = 0;
    virtual int start() = 0;  // starting a running stream does nothing
    // Ends the input; a queued block is handed back with what it holds.
    virtual int stop() = 0;
    virtual int close() = 0;
};

class Capture {
public:
    virtual ~Capture() = default;
    virtual unsigned deviceCount() = 0;
    virtual int capabilities(unsigned device, CaptureCaps& caps) = 0;
    // Opens input device `device` for `format`. On success `stream` holds the open
    // device, which notifies once when it is open and once each time it hands a
    // block back.
    virtual int open(unsigned device, const CaptureFormat& format, std::function<void()> notify,
                     std::unique_ptr<CaptureStream>& stream) = 0;
};

}  // namespace varnel
