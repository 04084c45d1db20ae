#include "platform/headless/TerminalProgress.h"

#include <unistd.h>

#include <cstdio>

namespace varnel {

TerminalProgress::TerminalProgress() : enabled_(isatty(STDERR_FILENO) == 1) {}

void TerminalProgress::begin(int low, int high, int step) {
    low_ = low;
    high_ = high > low ? high : low + 1;
    step_ = step;
    position_ = low;
    shown_ = -1;
    draw();
}

void TerminalProgress::stepIt() {
    position_ += step_;
    // Like a progress control, the bar wraps back to the start when it passes the end.
    if (position_ > high_) position_ = low_ + (position_ - high_);
    draw();
}

void TerminalProgress::end() {
    if (enabled_ && shown_ >= 0) std::fputs("\r\033[K", stderr);
    shown_ = -1;
}

void TerminalProgress::draw() {
    if (!enabled_) return;
    constexpr int kWidth = 40;
    int filled = static_cast<int>(static_cast<long long>(position_ - low_) * kWidth / (high_ - low_));
    if (filled == shown_) return;
    shown_ = filled;
    std::fputc('\r', stderr);
    std::fputc('[', stderr);
    for (int i = 0; i < kWidth; ++i) std::fputc(i < filled ? '#' : ' ', stderr);
    std::fputc(']', stderr);
    std::fflush(stderr);
}

}  // namespace varnel
