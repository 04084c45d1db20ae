#pragma once
// Sound input through Qt Multimedia: the input devices of QMediaDevices, and streams
// that record with a QAudioSource on their own thread into the owner's capture block.
#include "platform/Capture.h"

namespace varnel {

class QtCapture final : public Capture {
public:
    unsigned deviceCount() override;
    int capabilities(unsigned device, CaptureCaps& caps) override;
    int open(unsigned device, const CaptureFormat& format, std::function<void()> notify,
             std::unique_ptr<CaptureStream>& stream) override;
};

}  // namespace varnel
