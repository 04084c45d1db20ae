#pragma once
// The engine's progress bar in the workbench: a StatusProgress over pane 0 of the
// status bar in use (none when there is no such bar).
#include <functional>
#include <memory>

#include "platform/Progress.h"

class QStatusBar;

namespace varnel {

class StatusProgress;

class QtProgress final : public Progress {
public:
    // barOf names the status bar to use at each begin (the workbench's status bar in use).
    explicit QtProgress(std::function<QStatusBar*()> barOf);
    ~QtProgress() override;
    void begin(int low, int high, int step) override;
    void stepIt() override;
    void end() override;
    bool cancelRequested() override;

private:
    std::function<QStatusBar*()> barOf_;
    std::unique_ptr<StatusProgress> bar_;
};

}  // namespace varnel
