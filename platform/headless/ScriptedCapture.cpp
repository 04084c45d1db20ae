/*
 * Each device operation logs its name, then either returns the scripted failure or passes the call
 * on to a CaptureQueue, which does the real block handling. The owner's mutex guards the script,
 * the log, the queue count and the pointer to the open stream, which tests and capture threads
 * share. Opening registers a stream with its owner and destroying it takes it off again, so the
 * owner must outlive its streams.
 */
#include "platform/headless/ScriptedCapture.h"

#include <chrono>
#include <thread>

#include "platform/CaptureQueue.h"

namespace varnel {

class ScriptedCapture::Stream final : public CaptureStream {
public:
    Stream(ScriptedCapture& owner, std::function<void()> notify) : owner_(owner), queue_(std::move(notify)) {}
    ~Stream() override {
        // Closing comes before the lock because step takes the same mutex, which is not recursive.
        close();
        std::lock_guard lock(owner_.mutex_);
        // A later open may have registered another stream; that one must stay.
        if (owner_.open_ == this) owner_.open_ = nullptr;
    }

    int prepare(CaptureBlock& block) override {
        Script s = step("prepare");
        if (s.prepare != kCaptureOk) return s.prepare;
        int result = queue_.prepare(block);
        // The queue has marked the block by now, so the mark is taken off again while the result
        // still reports success.
        if (result == kCaptureOk && !s.prepareMarks) block.flags &= ~CaptureBlock::kPrepared;
        return result;
    }
    int unprepare(CaptureBlock& block) override {
        Script s = step("unprepare");
        return s.unprepare != kCaptureOk ? s.unprepare : queue_.unprepare(block);
    }
    int queue(CaptureBlock& block) override {
        Script s = step("queue");
        if (s.queue != kCaptureOk) return s.queue;
        int result = queue_.queue(block);
        // Only accepted blocks count, so waitForQueues is not satisfied by scripted failures or by
        // refusals of the queue.
        if (result == kCaptureOk) {
            std::lock_guard lock(owner_.mutex_);
            ++owner_.queues_;
        }
        return result;
    }
    int start() override {
        Script s = step("start");
        return s.start != kCaptureOk ? s.start : queue_.start();
    }
    int stop() override {
        // The script has no result for stop, so the step is only logged.
        step("stop");
        return queue_.stop();
    }
    int close() override {
        // An explicit close followed by destruction logs "close" once.
        if (queue_.closed()) return kCaptureOk;
        step("close");
        queue_.close();
        return kCaptureOk;
    }

    void opened() { queue_.notifyOpened(); }
    void deliver(const std::uint8_t* bytes, std::size_t count) { queue_.deliver(bytes, count); }
    bool running() const { return queue_.running(); }

private:
    // Returns a copy of the script, so one operation sees one consistent script even if setScript
    // runs meanwhile, and the lock is free again before the queue is called.
    Script step(const char* what) {
        std::lock_guard lock(owner_.mutex_);
        owner_.log_.emplace_back(what);
        return owner_.script_;
    }

    ScriptedCapture& owner_;
    CaptureQueue queue_;
};

ScriptedCapture::ScriptedCapture() = default;
ScriptedCapture::~ScriptedCapture() = default;

void ScriptedCapture::record(const std::string& what) {
    std::lock_guard lock(mutex_);
    log_.push_back(what);
}

unsigned ScriptedCapture::deviceCount() {
    // record locks and releases the mutex itself, so it must run before the lock below.
    record("deviceCount");
    std::lock_guard lock(mutex_);
    return script_.devices;
}

int ScriptedCapture::capabilities(unsigned device, CaptureCaps& caps) {
    record("capabilities");
    std::lock_guard lock(mutex_);
    // The device number is checked before the scripted result: with one device, device 1 gives
    // kCaptureBadDevice whatever the script says.
    if (device >= script_.devices) return kCaptureBadDevice;
    if (script_.capabilities != kCaptureOk) return script_.capabilities;
    caps.name = "Scripted input";
    return kCaptureOk;
}

int ScriptedCapture::open(unsigned device, const CaptureFormat& format, std::function<void()> notify,
                          std::unique_ptr<CaptureStream>& stream) {
    record("open");
    {
        std::lock_guard lock(mutex_);
        // The format is kept even when the open is then refused.
        lastFormat_ = format;
        if (device >= script_.devices) return kCaptureBadDevice;
        if (script_.open != kCaptureOk) return script_.open;
    }
    auto opened = std::make_unique<Stream>(*this, std::move(notify));
    // The plain pointer is still needed after ownership has moved to the caller.
    Stream* raw = opened.get();
    {
        std::lock_guard lock(mutex_);
        open_ = raw;
    }
    stream = std::move(opened);
    // Runs last and without the lock, when the stream is already registered and in the caller's
    // hands.
    raw->opened();
    return kCaptureOk;
}

bool ScriptedCapture::feed(const std::uint8_t* bytes, std::size_t count) {
    // Held for the delivery: a stream is unregistered under this lock before it goes.
    std::lock_guard lock(mutex_);
    if (!open_) return false;
    open_->deliver(bytes, count);
    return true;
}

bool ScriptedCapture::feedSamples(const std::vector<std::int16_t>& samples) {
    return feed(reinterpret_cast<const std::uint8_t*>(samples.data()), samples.size() * sizeof(std::int16_t));
}

void ScriptedCapture::setScript(const Script& script) {
    std::lock_guard lock(mutex_);
    script_ = script;
}

std::vector<std::string> ScriptedCapture::log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

CaptureFormat ScriptedCapture::lastFormat() const {
    std::lock_guard lock(mutex_);
    return lastFormat_;
}

bool ScriptedCapture::streamOpen() const {
    std::lock_guard lock(mutex_);
    return open_ != nullptr;
}

bool ScriptedCapture::streamRunning() const {
    std::lock_guard lock(mutex_);
    return open_ && open_->running();
}

bool ScriptedCapture::waitForQueues(unsigned count, unsigned timeoutMs) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        {
            // The count is read before the deadline is checked, so a zero time-out still looks
            // once. The lock ends before the sleep, which lets the capturing thread queue its
            // blocks.
            std::lock_guard lock(mutex_);
            if (queues_ >= count) return true;
        }
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace varnel
