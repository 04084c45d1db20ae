#pragma once
// A player for tests: it accepts what a real player accepts (PlayableWav.h), keeps
// its own copy of the sound it "plays", and plays until stopped or until the test
// ends the sound. A test may make play or stop fail.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Player.h"

namespace varnel {

class ScriptedPlayer final : public Player {
public:
    bool play(const std::uint8_t* image, std::size_t size) override;
    bool stop() override;

    // The sound ends by itself.
    void finish() { playing_ = false; }

    bool playing() const { return playing_; }
    // The payload of the last sound started, as the player copied it.
    const std::vector<std::uint8_t>& sound() const { return sound_; }
    int plays() const { return plays_; }
    int stops() const { return stops_; }

    bool failPlay = false;
    bool failStop = false;

private:
    std::vector<std::uint8_t> sound_;
    bool playing_ = false;
    int plays_ = 0;
    int stops_ = 0;
};

}  // namespace varnel
