#pragma once
// CSoundIn: the record's sound-capture device. It records 16-bit mono samples at
// 11025 per second into an area its owner provides (at least 4194304 bytes), through
// the installed platform Capture, and keeps one worker thread that re-queues the
// capture block each time it is full, so a long capture continues from the start of
// the area.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "platform/Capture.h"

class CSoundIn {
public:
    CSoundIn();
    // ---- virtual operations, in their fixed slot order ----
    // Sets the whole capture area (2 x blockSamples bytes) to 0.
    virtual void ClearArea();
    // Called by the worker, with the capture address, each time a full block has
    // been queued again. It does nothing here.
    virtual void BlockFilled(std::uint8_t* address);
    virtual ~CSoundIn();  // stops a running capture

    CSoundIn(const CSoundIn&) = delete;
    CSoundIn& operator=(const CSoundIn&) = delete;

    // Starts capturing into captureAddress. Returns 0, or the device's error code
    // after showing its message. A capture that is still running is stopped first.
    int Start();
    // Ends the capture; BytesRecorded() then tells how many bytes were written from
    // captureAddress on. The worker has ended and the device is closed when it returns.
    void Stop();

    std::uint32_t BytesRecorded() const { return block.bytesRecorded; }
    bool WorkerRunning() const { return worker.joinable(); }
    varnel::CaptureFormat Format() const;

    // ---- fields ----
    std::unique_ptr<varnel::CaptureStream> device;  // null while closed
    std::uint8_t* captureAddress = nullptr;        // set by the owner before Start
    varnel::CaptureCaps caps;                      // filled by Start; not used further
    varnel::CaptureBlock block;
    varnel::CaptureFormat format;
    // Signalled by the device (once when open, once per block handed back) and by
    // Stop. It counts its signals, so a block handed back right after the device
    // opened is not mistaken for the open signal.
    std::unique_ptr<std::counting_semaphore<>> event;
    std::thread worker;
    std::atomic<int> stopFlag{0};
    std::uint32_t sampleRate = 11025;
    std::uint16_t channels = 1;
    std::uint16_t bitsPerSample = 16;
    std::uint32_t blockSamples = 0x200000;  // 16-bit samples per block: 4194304 bytes

private:
    void Work();
    void ReArm();
    // The worker's messages wait here until Stop shows them on the owner's thread
    // (message boxes belong to the user-interface thread).
    void Report(const char* text);

    std::mutex reportMutex_;
    std::vector<std::string> reports_;
};
