#pragma once
// Listening by level: the stretch of a tree's source played as it is, smoothed at the
// level its scrubber shows, or as the residual (the stretch less that level), through
// the player that Play uses. What is played is the source's selection within the
// stretch, else the whole stretch. Switching while a sound plays goes on from where
// it had come, in the other form: source, level, residual, source, ...
#include <QElapsedTimer>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/Varnel.h"

class CVarnelView;

enum class Listening { Source, Level, Residual };

// True when the view shows a tree with a source, or a source with a scrubbed tree.
bool CanListen(CVarnelView& view);

class LevelListening {
public:
    static LevelListening& Instance();

    // Plays `form` for the tree shown in `view` or, on a source, for its tree whose
    // level was shown last; a second call with the same form while it plays stops it.
    // False (nothing played) when the view has no such tree.
    bool Play(CVarnelView& view, Listening form);
    // Source, level, residual in turn while playing (the next form from the position
    // reached); starts the level when nothing plays.
    bool Switch(CVarnelView& view);
    bool playing() const { return playing_; }
    Listening form() const { return form_; }
    // The samples of the sound last started (the played record's payload).
    const std::vector<std::uint8_t>& image() const { return image_; }

private:
    // Plays `form` from stretch position `at` (else from the start of what is played).
    bool Start(CVarnelView& view, Listening form, std::optional<std::uint64_t> at);

    Listening form_ = Listening::Level;
    bool playing_ = false;
    std::uint64_t from_ = 0, to_ = 0;  // stretch positions played
    std::uint32_t rate_ = 0;
    QElapsedTimer clock_;
    CVarnel sound_;
    std::vector<std::uint8_t> image_;
};
