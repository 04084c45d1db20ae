#pragma once
// Playback of an in-memory WAV image (a 44-byte header image followed by its
// payload), started without waiting for its end.
#include <cstddef>
#include <cstdint>

namespace varnel {

class Player {
public:
    virtual ~Player() = default;
    // Stops the current sound and starts playing `image`. The player keeps its own
    // copy of what it plays, so the caller may change or release the image as soon as
    // this returns. An empty image (size 0) is an empty sound: nothing plays and the
    // call succeeds. Returns false when the image cannot be played (see
    // PlayableWav.h) or no output device takes it.
    virtual bool play(const std::uint8_t* image, std::size_t size) = 0;
    // Stops the current sound, if any; false when it cannot be stopped.
    virtual bool stop() = 0;
};

}  // namespace varnel
