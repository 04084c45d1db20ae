/*
 * play counts the call and drops the previous sound before anything can fail, so a refused image
 * leaves nothing playing, while a failed stop is counted but lets the sound go on.
 */
#include "platform/headless/ScriptedPlayer.h"

#include "platform/PlayableWav.h"

namespace varnel {

bool ScriptedPlayer::play(const std::uint8_t* image, std::size_t size) {
    ++plays_;
    playing_ = false;
    sound_.clear();
    if (failPlay) return false;
    if (size == 0) return true;  // an empty sound
    PlayableWav wav;
    if (!ParsePlayableWav(image, size, wav)) return false;
    sound_.assign(wav.payload, wav.payload + wav.payloadBytes);
    playing_ = !sound_.empty();
    return true;
}

bool ScriptedPlayer::stop() {
    ++stops_;
    if (failStop) return false;
    playing_ = false;
    return true;
}

}  // namespace varnel
