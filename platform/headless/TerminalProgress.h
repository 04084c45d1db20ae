#pragma once
// A progress bar drawn on stderr when stderr is a terminal; silent otherwise.
#include "platform/Progress.h"

namespace varnel {

class TerminalProgress final : public Progress {
public:
    TerminalProgress();
    void begin(int low, int high, int step) override;
    void stepIt() override;
    void end() override;

private:
    void draw();
    bool enabled_;
    int low_ = 0, high_ = 100, step_ = 1, position_ = 0, shown_ = -1;
};

}  // namespace varnel
