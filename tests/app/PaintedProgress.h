#pragma once
// Records the value of every paint of a progress bar named "progress1", with the
// status bar it lies on. No event loop turns while a long command runs, so a bar that
// is seen moving is one painted at each step.
#include <QCoreApplication>
#include <QEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <vector>

namespace apptest {

class PaintedProgress : public QObject {
public:
    PaintedProgress() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintedProgress() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->objectName() == "progress1") {
            if (auto* bar = qobject_cast<QProgressBar*>(watched)) {
                values.push_back(bar->value());
                statusBar = qobject_cast<QStatusBar*>(bar->parentWidget());
                geometry = bar->geometry();
            }
        }
        return false;
    }
    std::vector<int> values;
    QStatusBar* statusBar = nullptr;
    QRect geometry;
};

}  // namespace apptest
