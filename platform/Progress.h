#pragma once
// The progress bar over pane 0 of the active status line. An operation creates it
// with a range and a step, steps it, and it disappears when the operation returns.
//
// The user may ask to cancel while the bar is shown (the workbench's Cancel button or
// Esc). The operation then stops at its next step: the step throws a Failure of kind
// Cancelled, which travels the one failure path (every block released, no result, the
// documents as they were) and is shown nowhere.
namespace varnel {

class Progress {
public:
    virtual ~Progress() = default;
    virtual void begin(int low, int high, int step) = 0;
    virtual void stepIt() = 0;
    virtual void end() = 0;
    // Whether the user has asked to cancel the operation whose bar is shown. Called on
    // the thread that shows the bar, at each step and between steps.
    virtual bool cancelRequested() { return false; }
};

// Throws Failure(kCancelled, Kind::Cancelled) when the installed progress reports a
// cancel request: for the calling thread of a long operation, between its steps.
void StopIfCancelled();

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
