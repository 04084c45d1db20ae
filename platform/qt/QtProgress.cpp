/*
 * Keeps at most one StatusProgress, made by begin and destroyed by end; without one, steps do
 * nothing.
 */
#include "platform/qt/QtProgress.h"

#include <utility>

#include "platform/qt/StatusProgress.h"

namespace varnel {

QtProgress::QtProgress(std::function<QStatusBar*()> barOf) : barOf_(std::move(barOf)) {}
QtProgress::~QtProgress() = default;

void QtProgress::begin(int low, int high, int step) {
    // The old bar must go first, or two event filters would overlap.
    bar_.reset();
    bar_ = std::make_unique<StatusProgress>(barOf_(), low, high, step);
}

void QtProgress::stepIt() {
    if (bar_) bar_->stepIt();
}

void QtProgress::end() { bar_.reset(); }

bool QtProgress::cancelRequested() { return bar_ && bar_->cancelRequested(); }

}  // namespace varnel
