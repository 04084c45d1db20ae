/*
 * Shows a bar and a Cancel button on a status bar and keeps the program from reacting to other
 * input meanwhile. The constructor installs the object as an application-wide event filter.
 * cancelRequested runs the waiting events, and eventFilter sorts them: those of the bar and the
 * button pass, Esc sets requested_, and other input is dropped or copied into held_. The
 * destructor removes the filter, deletes both widgets and posts held_ again. stepIt does not look
 * at events, so an operation has to call cancelRequested for a click to be noticed.
 */
#include "platform/qt/StatusProgress.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace varnel {

namespace {

bool IsInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::DragLeave:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::Close:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::NonClientAreaMouseMove:
            return true;
        default:
            return false;
    }
}

}  // namespace

QRect PaneZeroRect(const QStatusBar* bar) {
    if (const QWidget* pane = bar->findChild<QWidget*>(QStringLiteral("pane0"))) return pane->geometry();
    return bar->rect();
}

StatusProgress::StatusProgress(QStatusBar* bar, int low, int high, int step) : step_(step) {
    // Without a status bar no filter is installed, stepIt does nothing and cancelRequested answers
    // false.
    if (!bar) return;
    bar_ = new QProgressBar(bar);
    bar_->setObjectName(QStringLiteral("progress1"));
    bar_->setTextVisible(false);
    bar_->setRange(low, high);
    bar_->setValue(low);
    const QRect pane = PaneZeroRect(bar);
    bar_->setGeometry(pane);
    bar_->show();
    bar_->raise();
    cancel_ = new QPushButton(QStringLiteral("Cancel"), bar);
    cancel_->setObjectName(QStringLiteral("progressCancel"));
    cancel_->setToolTip(QStringLiteral("Stop the operation (Esc); it leaves no result"));
    cancel_->setFocusPolicy(Qt::NoFocus);
    const int width = cancel_->sizeHint().width();
    // QRect::right() is the last column inside: a pane at 0 with width 200 gives 199, so the
    // button starts at 200.
    cancel_->setGeometry(pane.right() + 1, pane.top(), width, pane.height());
    QObject::connect(cancel_, &QPushButton::clicked, this, [this] { requested_ = true; });
    cancel_->show();
    cancel_->raise();
    bar_->repaint();
    cancel_->repaint();
    QCoreApplication::instance()->installEventFilter(this);
}

StatusProgress::~StatusProgress() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
    // Both pointers are QPointers: if the status bar went first and took its children along, they
    // are null and the deletes do nothing.
    delete cancel_.data();
    delete bar_.data();
    // The input held back goes where it was going, in its order.
    for (auto& [target, event] : held_)
        if (target) QCoreApplication::postEvent(target, event.release());
}

void StatusProgress::stepIt() {
    if (!bar_) return;
    int next = bar_->value() + step_;
    // With a range of 0 to 100, a value of 90 and a step of 30, next is 120 and the bar shows 20;
    // exactly 100 is still shown as 100.
    if (next > bar_->maximum()) next = bar_->minimum() + (next - bar_->maximum());
    bar_->setValue(next);
    bar_->repaint();
}

bool StatusProgress::cancelRequested() {
    // polling_ stops a call made from within processEvents from polling again, and a request once
    // made stays set.
    if (!bar_ || requested_ || polling_) return requested_;
    if (since_.isValid() && since_.elapsed() < kPollMs) return false;
    polling_ = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    polling_ = false;
    since_.restart();
    return requested_;
}

bool StatusProgress::ours(QObject* watched) const {
    for (QObject* at = watched; at; at = at->parent())
        if (at == cancel_.data() || at == bar_.data()) return true;
    return false;
}

bool StatusProgress::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Timer) return !ours(watched);  // timers fire again later
    if (!IsInput(type)) return false;
    // A window hands its pointer and key events on to its widgets, where they are
    // sorted out; shortcuts go straight to their actions and wait.
    if (!watched->isWidgetType() && type != QEvent::Shortcut) return false;
    if (ours(watched)) return false;
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        requested_ = true;
        return true;
    }
    // Swallowed like its press, so no widget sees a key go up that it did not see go down.
    if (type == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) return true;
    // Moves say nothing the pointer's next press or release does not.
    if (type == QEvent::MouseMove || type == QEvent::NonClientAreaMouseMove) return true;
    // The event belongs to its sender and ends with this delivery, so a copy is kept.
    held_.emplace_back(QPointer<QObject>(watched), std::unique_ptr<QEvent>(event->clone()));
    return true;
}

}  // namespace varnel
