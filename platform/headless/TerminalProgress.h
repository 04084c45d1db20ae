#pragma once
// The progress bar of a command line: one line on stderr, redrawn in place, with the
// share done, the time since the operation began and an estimate of the time left:
//
//   maxima-tree [##############                ]  45%  0:12 elapsed  0:15 left
//
// Drawn when stderr is a terminal (erased when the operation ends), or always when
// asked (--progress: to a file or a pipe the last state stays, ended by a line feed).
// Stepping past the end holds the bar full.
#include <cstdio>
#include <functional>
#include <string>

#include "platform/Progress.h"

namespace varnel {

class TerminalProgress final : public Progress {
public:
    // On stderr: drawn when it is a terminal, or always with `always`.
    explicit TerminalProgress(bool always = false);
    // On `stream`, drawn as on a terminal or not, the time read from `clock` (in seconds).
    TerminalProgress(std::FILE* stream, bool terminal, bool always, std::function<double()> clock);

    void begin(int low, int high, int step) override;
    void stepIt() override;
    void end() override;

    // The words before the bar (the command's name); none by default.
    void setLabel(std::string label) { label_ = std::move(label); }
    // Whether lines are drawn at all.
    bool shown() const { return enabled_; }
    void setShown(bool shown) { enabled_ = shown; }
    // Takes the line off a terminal before other text is written to it; the next
    // step draws it again.
    void interrupt();

private:
    void draw(bool force);

    std::FILE* stream_;
    bool terminal_;
    bool enabled_;
    std::function<double()> clock_;
    std::string label_;
    long long low_ = 0, high_ = 100, step_ = 1, position_ = 0;
    double started_ = 0, drawnAt_ = 0;
    int drawnPercent_ = -1;
    bool onScreen_ = false;
};

}  // namespace varnel
