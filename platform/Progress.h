#pragma once
// The progress bar over pane 0 of the active status line. An operation creates it
// with a range and a step, steps it, and it disappears when the operation returns.
namespace varnel {

class Progress {
public:
    virtual ~Progress() = default;
    virtual void begin(int low, int high, int step) = 0;
    virtual void stepIt() = 0;
    virtual void end() = 0;
};

// Shows the registered progress bar for the lifetime of the object. Stepping and the
// removal happen on the thread that created it.
class ProgressBar {
public:
    ProgressBar(int low, int high, int step = 1);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;
    void stepIt();

private:
    Progress* progress_;
};

}  // namespace varnel
