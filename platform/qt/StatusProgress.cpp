#include "platform/qt/StatusProgress.h"

namespace varnel {

QRect PaneZeroRect(const QStatusBar* bar) {
    if (const QWidget* pane = bar->findChild<QWidget*>(QStringLiteral("pane0"))) return pane->geometry();
    return bar->rect();
}

StatusProgress::StatusProgress(QStatusBar* bar, int low, int high, int step) : step_(step) {
    if (!bar) return;
    bar_ = new QProgressBar(bar);
    bar_->setObjectName(QStringLiteral("progress1"));
    bar_->setTextVisible(false);
    bar_->setRange(low, high);
    bar_->setValue(low);
    bar_->setGeometry(PaneZeroRect(bar));
    bar_->show();
    bar_->raise();
    bar_->repaint();
}

StatusProgress::~StatusProgress() { delete bar_.data(); }

void StatusProgress::stepIt() {
    if (!bar_) return;
    int next = bar_->value() + step_;
    if (next > bar_->maximum()) next = bar_->minimum() + (next - bar_->maximum());
    bar_->setValue(next);
    bar_->repaint();
}

}  // namespace varnel
