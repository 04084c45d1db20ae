#pragma once
// The block bookkeeping every capture stream shares: preparing, queueing and handing
// back the one capture block, copying what the device delivers into it, and the
// guarantee that nothing is written or notified once the stream is stopped or closed.
// Device threads call deliver(); the owner's threads call the rest. One mutex guards
// it all, and the notification runs under it, so close() returns only after a
// notification in progress has ended.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>

#include "platform/Capture.h"

namespace varnel {

class CaptureQueue {
public:
    explicit CaptureQueue(std::function<void()> notify) : notify_(std::move(notify)) {}
    CaptureQueue(const CaptureQueue&) = delete;
    CaptureQueue& operator=(const CaptureQueue&) = delete;

    int prepare(CaptureBlock& block);
    int unprepare(CaptureBlock& block);
    int queue(CaptureBlock& block);
    int start();
    int stop();   // hands a queued block back with the bytes it holds
    void close(); // stop, then no more notifications

    void notifyOpened();
    // Copies captured bytes into the queued block; a block that fills up is handed
    // back. Bytes that arrive while no block is queued, or while the stream is not
    // started, are dropped.
    void deliver(const std::uint8_t* bytes, std::size_t count);

    bool running() const;
    bool closed() const;

private:
    void handBack();  // mutex held

    mutable std::mutex mutex_;
    std::function<void()> notify_;
    CaptureBlock* queued_ = nullptr;
    std::uint32_t filled_ = 0;
    bool running_ = false;
    bool closed_ = false;
};

}  // namespace varnel
