#include "platform/headless/TerminalProgress.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace varnel {

namespace {

constexpr int kBarWidth = 30;
constexpr std::size_t kLineWidth = 72;
// A line is drawn when its percentage changes, else at most this often (for the times).
constexpr double kRedrawSeconds = 0.5;

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// M:SS, or H:MM:SS from an hour on.
std::string Clock(double seconds) {
    const long long s = static_cast<long long>(std::max(0.0, seconds) + 0.5);
    char text[32];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    return text;
}

}  // namespace

TerminalProgress::TerminalProgress(bool always)
    : TerminalProgress(stderr, isatty(STDERR_FILENO) == 1, always, SteadySeconds) {}

TerminalProgress::TerminalProgress(std::FILE* stream, bool terminal, bool always, std::function<double()> clock)
    : stream_(stream), terminal_(terminal), enabled_(terminal || always), clock_(std::move(clock)) {}

void TerminalProgress::begin(int low, int high, int step) {
    low_ = low;
    high_ = high > low ? high : low + 1;
    step_ = step;
    position_ = low;
    started_ = clock_();
    drawnPercent_ = -1;
    draw(true);
}

void TerminalProgress::stepIt() {
    position_ = std::min(high_, position_ + step_);
    draw(false);
}

void TerminalProgress::end() {
    if (enabled_ && onScreen_) {
        if (!terminal_) draw(true);  // the final state stays in a log
        std::fputs(terminal_ ? "\r\033[K" : "\n", stream_);
        std::fflush(stream_);
    }
    onScreen_ = false;
    drawnPercent_ = -1;
}

void TerminalProgress::interrupt() {
    if (!enabled_ || !onScreen_) return;
    std::fputs(terminal_ ? "\r\033[K" : "\n", stream_);
    std::fflush(stream_);
    onScreen_ = false;
    drawnPercent_ = -1;
}

void TerminalProgress::draw(bool force) {
    if (!enabled_) return;
    const double now = clock_();
    const double done = static_cast<double>(std::max(0ll, position_ - low_)) / static_cast<double>(high_ - low_);
    const int percent = static_cast<int>(done * 100);
    if (!force && percent == drawnPercent_ && now - drawnAt_ < kRedrawSeconds) return;
    drawnPercent_ = percent;
    drawnAt_ = now;

    const double elapsed = now - started_;
    const int filled = static_cast<int>(done * kBarWidth);
    std::string line = "\r" + label_ + (label_.empty() ? "[" : " [");
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(kBarWidth - filled), ' ');
    char share[16];
    std::snprintf(share, sizeof share, "] %3d%%  ", percent);
    line += share;
    line += Clock(elapsed) + " elapsed  ";
    // The time left at the pace so far, once there is a pace to go by.
    line += done > 0 && elapsed > 0 ? Clock(elapsed * (1 - done) / done) + " left" : std::string("-:-- left");
    // A shorter line than the one before covers it: a terminal erases the rest, a file
    // gets blanks.
    if (terminal_)
        line += "\033[K";
    else if (line.size() < kLineWidth)
        line.append(kLineWidth - line.size(), ' ');
    std::fputs(line.c_str(), stream_);
    std::fflush(stream_);
    onScreen_ = true;
}

}  // namespace varnel
