#pragma once
// A progress bar (control id 1, object name "progress1") laid over pane 0 of a status
// bar while it lives, with a Cancel button (object name "progressCancel") just right
// of pane 0. Each step repaints the bar at once, so it moves while the operation runs.
//
// While the bar lives, the events waiting are looked at every few tens of
// milliseconds between steps: a click on Cancel or Esc asks to cancel. Every other
// input (keys, pointer, shortcuts, closing a window) is held back and delivered in
// its order once the bar is gone, and timers wait, so nothing else runs while the
// operation does and, when it is not cancelled, the program goes on as before.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <memory>
#include <utility>
#include <vector>

namespace varnel {

class StatusProgress : public QObject {
public:
    StatusProgress(QStatusBar* bar, int low, int high, int step);
    ~StatusProgress() override;
    StatusProgress(const StatusProgress&) = delete;
    StatusProgress& operator=(const StatusProgress&) = delete;

    // Advances by the step; past the upper end the bar starts again from the lower.
    void stepIt();
    // Whether Cancel or Esc asked to cancel (the events waiting are looked at first: at
    // the first call, then at most every kPollMs).
    bool cancelRequested();

    static constexpr int kPollMs = 40;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ours(QObject* watched) const;

    QPointer<QProgressBar> bar_;
    QPointer<QPushButton> cancel_;
    int step_;
    bool requested_ = false;
    bool polling_ = false;
    QElapsedTimer since_;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
};

// The rectangle of pane 0 of a status bar: the widget named "pane0", else the bar.
QRect PaneZeroRect(const QStatusBar* bar);

}  // namespace varnel
