#include "core/SoundIn.h"

#include <cstring>

#include "platform/Services.h"

using namespace varnel;

namespace {
constexpr unsigned kDevice = 0;
}

CSoundIn::CSoundIn() = default;

CSoundIn::~CSoundIn() { Stop(); }

void CSoundIn::ClearArea() {
    if (captureAddress) std::memset(captureAddress, 0, std::size_t{blockSamples} * 2);
}

void CSoundIn::BlockFilled(std::uint8_t*) {}

CaptureFormat CSoundIn::Format() const {
    CaptureFormat f;
    f.formatTag = 1;  // PCM
    f.channels = channels;
    f.sampleRate = sampleRate;
    f.blockAlign = static_cast<std::uint16_t>(channels * bitsPerSample / 8);
    f.byteRate = std::uint32_t{channels} * bitsPerSample * sampleRate / 8;
    f.bitsPerSample = bitsPerSample;
    return f;
}

int CSoundIn::Start() {
    if (worker.joinable() || device) Stop();
    // A fresh block header: a capture that never runs reports 0 bytes, not the count
    // of the capture before it.
    block = CaptureBlock{};

    Capture* capture = services().capture;
    if (!capture || capture->deviceCount() == 0) {
        messages().ok("No Sound Device");
        return 0;
    }
    if (capture->capabilities(kDevice, caps) != kCaptureOk)
        messages().ok("Cannot determine sound card capabilities !");

    event = std::make_unique<std::counting_semaphore<>>(0);
    stopFlag = 0;
    worker = std::thread(&CSoundIn::Work, this);

    format = Format();
    std::counting_semaphore<>* signal = event.get();
    int result = capture->open(kDevice, format, [signal] { signal->release(); }, device);
    if (result != kCaptureOk) {
        device.reset();
        messages().ok("Cannot Open Sound Input Device!");
        return result;
    }

    block.address = captureAddress;
    block.length = 2 * blockSamples;
    block.flags = 0;
    result = device->prepare(block);
    if (result != kCaptureOk || !(block.flags & CaptureBlock::kPrepared)) {
        messages().ok("Cannot Prepare Header !");
        return result;
    }
    result = device->queue(block);
    if (result != kCaptureOk) {
        messages().ok("Cannot Add Buffer !");
        return result;
    }
    result = device->start();
    if (result != kCaptureOk) {
        messages().ok("Cannot Start Wave In !");
        return result;
    }
    return 0;
}

void CSoundIn::Stop() {
    stopFlag = 1;
    if (event) event->release();
    // Joining the worker (rather than only giving it time to leave) guarantees that it
    // touches neither the device nor the block once the device is closed.
    if (worker.joinable()) worker.join();
    if (device) {
        device->stop();
        device->close();
        device.reset();
    }
    std::vector<std::string> shown;
    {
        std::lock_guard lock(reportMutex_);
        shown.swap(reports_);
    }
    for (const std::string& text : shown) messages().ok(text);
}

void CSoundIn::Work() {
    event->acquire();  // the device signals once when it has opened
    while (!stopFlag) {
        event->acquire();
        if (stopFlag) break;
        ReArm();
        BlockFilled(captureAddress);
    }
}

void CSoundIn::ReArm() {
    // The device signals only after it has handed a block back (it is open then).
    if (device->unprepare(block) != kCaptureOk) {
        Report("Cannot UnPrepareHeader !");
        return;
    }
    block.address = captureAddress;
    block.length = 2 * blockSamples;
    block.flags = 0;
    if (device->prepare(block) != kCaptureOk) Report("Cannot Prepare Header !");
    if (device->queue(block) != kCaptureOk) Report("Cannot Add Buffer !");
    if (device->start() != kCaptureOk) Report("Cannot Start Wave In !");
}

void CSoundIn::Report(const char* text) {
    std::lock_guard lock(reportMutex_);
    reports_.emplace_back(text);
}
