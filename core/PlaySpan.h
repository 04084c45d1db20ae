#pragma once
// Playing a stretch of a PCM signal: the WAV image of frames [from, to) (the record's
// header with the data size of that stretch, then its bytes), handed to the player as
// Play hands the whole signal.
#include <cstdint>
#include <vector>

class CVarnel;

namespace varnel {

// The image of frames [from, to) of the record; empty when the record holds no PCM
// samples there.
std::vector<std::uint8_t> SpanImage(const CVarnel& record, std::uint64_t from, std::uint64_t to);

// Starts playing frames [from, to) as TogglePlay starts the whole signal (the same
// messages when the player fails) and marks the record as playing. The image must
// stay until the sound is stopped.
void PlaySpan(CVarnel& record, std::uint64_t from, std::uint64_t to, std::vector<std::uint8_t>& image);

}  // namespace varnel
