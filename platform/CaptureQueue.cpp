/*
 * Moves one caller-owned block at a time through prepared, queued and done, copying device bytes
 * into it while it is queued. The owner prepares and queues the block and starts the stream, in
 * either order; deliver fills the block, and handBack returns it with its byte count, ready to be
 * queued again. A full block, stop and close all end in handBack.
 */
#include "platform/CaptureQueue.h"

#include <algorithm>
#include <cstring>

namespace varnel {

int CaptureQueue::prepare(CaptureBlock& block) {
    std::lock_guard lock(mutex_);
    if (closed_) return kCaptureBadDevice;
    if (!block.address || block.length == 0) return kCaptureInvalidBlock;
    block.flags |= CaptureBlock::kPrepared;
    return kCaptureOk;
}

int CaptureQueue::unprepare(CaptureBlock& block) {
    std::lock_guard lock(mutex_);
    if (closed_) return kCaptureBadDevice;
    if (queued_ == &block) return kCaptureStillQueued;
    block.flags &= ~CaptureBlock::kPrepared;
    return kCaptureOk;
}

int CaptureQueue::queue(CaptureBlock& block) {
    std::lock_guard lock(mutex_);
    if (closed_) return kCaptureBadDevice;
    if (!(block.flags & CaptureBlock::kPrepared)) return kCaptureUnprepared;
    if (queued_) return kCaptureStillQueued;
    // kPrepared stays set, so a block handed back can be queued again without another prepare.
    block.flags = (block.flags & ~CaptureBlock::kDone) | CaptureBlock::kQueued;
    block.bytesRecorded = 0;
    queued_ = &block;
    filled_ = 0;
    return kCaptureOk;
}

int CaptureQueue::start() {
    std::lock_guard lock(mutex_);
    if (closed_) return kCaptureBadDevice;
    running_ = true;
    return kCaptureOk;
}

int CaptureQueue::stop() {
    std::lock_guard lock(mutex_);
    if (closed_) return kCaptureBadDevice;
    running_ = false;
    if (queued_) handBack();
    return kCaptureOk;
}

void CaptureQueue::close() {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    running_ = false;
    if (queued_) handBack();
    closed_ = true;
}

void CaptureQueue::notifyOpened() {
    std::lock_guard lock(mutex_);
    if (!closed_ && notify_) notify_();
}

// With 900 of 1000 bytes filled, a delivery of 300 copies 100; handBack then clears queued_, the
// loop ends and the other 200 are dropped.
void CaptureQueue::deliver(const std::uint8_t* bytes, std::size_t count) {
    std::lock_guard lock(mutex_);
    while (count > 0 && running_ && queued_) {
        std::size_t room = queued_->length - filled_;
        std::size_t n = std::min(room, count);
        std::memcpy(queued_->address + filled_, bytes, n);
        filled_ += static_cast<std::uint32_t>(n);
        bytes += n;
        count -= n;
        if (filled_ == queued_->length) handBack();
    }
}

bool CaptureQueue::running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

bool CaptureQueue::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

// The block's fields are final before the notification. The mutex is not recursive, so the
// notification must not call back into this queue.
void CaptureQueue::handBack() {
    CaptureBlock& block = *queued_;
    queued_ = nullptr;
    block.bytesRecorded = filled_;
    block.flags = (block.flags & ~CaptureBlock::kQueued) | CaptureBlock::kDone;
    filled_ = 0;
    if (notify_) notify_();
}

}  // namespace varnel
