#pragma once
// A progress bar (control id 1, object name "progress1") laid over pane 0 of a status
// bar while it lives. Each step repaints it at once, so it moves while the operation
// runs; no events are processed, so no input reaches the program meanwhile.
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>

namespace varnel {

class StatusProgress {
public:
    StatusProgress(QStatusBar* bar, int low, int high, int step);
    ~StatusProgress();
    StatusProgress(const StatusProgress&) = delete;
    StatusProgress& operator=(const StatusProgress&) = delete;

    // Advances by the step; past the upper end the bar starts again from the lower.
    void stepIt();

private:
    QPointer<QProgressBar> bar_;
    int step_;
};

// The rectangle of pane 0 of a status bar: the widget named "pane0", else the bar.
QRect PaneZeroRect(const QStatusBar* bar);

}  // namespace varnel
