#pragma once
// A capture service for tests: the number of devices and the result of each device
// operation come from a script, and the test plays the sound card by feeding bytes
// into the open stream (from any thread). Every operation is logged in order.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Capture.h"

namespace varnel {

class ScriptedCapture final : public Capture {
public:
    struct Script {
        unsigned devices = 1;
        int capabilities = kCaptureOk;
        int open = kCaptureOk;
        int prepare = kCaptureOk;
        bool prepareMarks = true;  // false: prepare succeeds but leaves the block unmarked
        int unprepare = kCaptureOk;
        int queue = kCaptureOk;
        int start = kCaptureOk;
    };

    ScriptedCapture();
    ~ScriptedCapture() override;

    unsigned deviceCount() override;
    int capabilities(unsigned device, CaptureCaps& caps) override;
    int open(unsigned device, const CaptureFormat& format, std::function<void()> notify,
             std::unique_ptr<CaptureStream>& stream) override;

    // Delivers bytes as the device would; false when no stream is open.
    bool feed(const std::uint8_t* bytes, std::size_t count);
    bool feedSamples(const std::vector<std::int16_t>& samples);

    // The script may change while a capture runs (to fail only the worker's re-arm).
    void setScript(const Script& script);
    std::vector<std::string> log() const;
    CaptureFormat lastFormat() const;
    bool streamOpen() const;
    bool streamRunning() const;
    // Waits (at most `timeoutMs` milliseconds) until blocks have been queued `count`
    // times in all; false on time-out.
    bool waitForQueues(unsigned count, unsigned timeoutMs = 5000) const;

private:
    class Stream;
    friend class Stream;
    void record(const std::string& what);

    mutable std::mutex mutex_;
    Script script_;
    std::vector<std::string> log_;
    CaptureFormat lastFormat_;
    Stream* open_ = nullptr;
    unsigned queues_ = 0;
};

}  // namespace varnel
