/*
 * Keeps the state that a document's views follow and tells them when it changes. Titles and the
 * modified flag signal only on a real change. A change of the samples stops a summary being built,
 * raises the generation and then signals, so a follower that compares generations already sees the
 * new one. The play cursor is computed from elapsed time, while a timer only prompts the redraws.
 */
#include "ui/ShownDocument.h"

std::uint64_t Fingerprint(const varnel::HeapBlock& buffer) {
    std::uint64_t hash = 14695981039346656037ull;
    // The order of the elements counts as well as their values; an empty buffer gives the starting
    // value.
    for (std::size_t i = 0; i < buffer.size(); ++i) hash = (hash ^ buffer.data()[i]) * 1099511628211ull;
    return hash;
}

ShownDocument::ShownDocument() {
    playCursor_.setInterval(40);
    connect(&playCursor_, &QTimer::timeout, this, [this] {
        // The last tick still emits playMoved, so that views can take away the cursor.
        if (!PlayPosition()) playCursor_.stop();
        emit playMoved();
    });
}

ShownDocument::~ShownDocument() = default;

void ShownDocument::SetTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    emit changed(Title);
}

void ShownDocument::SetModifiedFlag(bool modified) {
    if (modified == modified_) return;
    modified_ = modified;
    emit changed(Modified);
}

void ShownDocument::SamplesChanged() {
    summaries.samplesChanging();
    ++generation_;
    emit changed(Samples);
}

QString ShownDocument::StatusText() {
    return QString::fromStdString(recording ? varnel::StatusLineText(record_) : statusLine.text(record_, generation_));
}

void ShownDocument::StartedPlaying(std::optional<varnel::Span> played) {
    playing_ = played;
    if (!played) return;
    playClock_.start();
    playCursor_.start();
}

std::optional<std::uint64_t> ShownDocument::PlayPosition() const {
    if (!playing_ || record_.playing == 0 || record_.wavHeader.sampleRate == 0) return std::nullopt;
    // Milliseconds to frames: 500 ms at 44100 Hz is 22050 frames, so a selection from frame 1000
    // has reached 23050.
    const auto played = static_cast<std::uint64_t>(playClock_.elapsed()) * record_.wavHeader.sampleRate / 1000;
    const std::uint64_t at = playing_->from + played;
    if (at >= playing_->to) return std::nullopt;
    return at;
}

bool ShownDocument::StopPlaying() {
    if (record_.playing == 0) return false;
    record_.TogglePlay();
    StartedPlaying(std::nullopt);
    emit playMoved();
    return true;
}
