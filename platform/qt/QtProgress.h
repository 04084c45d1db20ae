#pragma once
// The engine's progress bar in the workbench: a StatusProgress over pane 0 of the
// status bar in g_statusBar (none when there is no such bar).
#include <memory>

#include "platform/Progress.h"

class QStatusBar;

namespace varnel {

class StatusProgress;

class QtProgress final : public Progress {
public:
    // barOf names the status bar to use at each begin (g_statusBar in the workbench).
    explicit QtProgress(QStatusBar* (*barOf)());
    ~QtProgress() override;
    void begin(int low, int high, int step) override;
    void stepIt() override;
    void end() override;

private:
    QStatusBar* (*barOf_)();
    std::unique_ptr<StatusProgress> bar_;
};

}  // namespace varnel
