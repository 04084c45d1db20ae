#pragma once
// Playback of in-memory WAV images through Qt Multimedia: a QAudioSink on its own
// thread plays a copy of the image's payload on the default output device.
#include <memory>

#include "platform/Player.h"

namespace varnel {

class QtPlayer final : public Player {
public:
    QtPlayer();
    ~QtPlayer() override;
    bool play(const std::uint8_t* image, std::size_t size) override;
    bool stop() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace varnel
