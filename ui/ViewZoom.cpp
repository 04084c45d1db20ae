// Zoom, scroll, envelope and selection of a view. The view shows a span of its
// record's axis; at Zoom to Fit the whole axis, following the record when its length
// changes. A zoomed view shows a horizontal scroll bar; Ctrl+wheel zooms about the
// pointer and the wheel scrolls. Shift with the left button selects a stretch of
// positions (Shift+click extends the selection, Esc clears it).
#include <QCursor>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Boundary.h"
#include "ui/CVarnelView.h"
#include "render/DrawZoom.h"

namespace {
constexpr double kZoomStep = 2.0;
// Qt reports wheel turns in eighths of a degree; 120 is the usual 15 degree notch.
constexpr int kWheelNotch = 120;
}  // namespace

std::uint64_t CVarnelView::AxisLength() const { return document_ ? varnel::AxisLength(document_->record()) : 0; }

// At fit the stored span_ is ignored and the axis measured anew; zoomed, span_ is refitted to the
// present length at every call but not written back.
varnel::Span CVarnelView::span() const {
    const std::uint64_t length = AxisLength();
    return fit_ ? varnel::Span{0, length} : varnel::Refit(span_, length);
}

std::uint64_t CVarnelView::PositionAt(int x) const { return varnel::PositionAt(span(), width(), x); }

// Both ends become doubles before the subtraction, since unsigned values would wrap for a position
// left of the span. With 1000 to 2000 shown on 500 columns, 1500 gives 250 and 999 gives -0.5,
// which floor turns into -1 rather than the visible column 0.
std::int64_t CVarnelView::ColumnOf(std::uint64_t position) const {
    const varnel::Span shown = span();
    if (shown.to <= shown.from) return 0;
    const double offset = static_cast<double>(position) - static_cast<double>(shown.from);
    return static_cast<std::int64_t>(std::floor(offset * width() / static_cast<double>(shown.to - shown.from)));
}

// Zooming and scrolling all end here. A span that covers the whole axis is turned into fit, so the
// view follows the record again when its length changes.
void CVarnelView::ShowSpan(varnel::Span shown, bool fit) {
    const std::uint64_t length = AxisLength();
    fit = fit || (shown.from == 0 && shown.to >= length);
    if (fit == fit_ && (fit || shown == span_)) return;
    fit_ = fit;
    span_ = fit ? varnel::Span{0, length} : shown;
    // Needs fit_ and span_ already set, because the bar is computed from span().
    SyncScrollBar();
    InvalidateView();
    emit spanChanged();
}

void CVarnelView::SyncScrollBar() {
    const std::uint64_t length = AxisLength();
    const varnel::Span shown = span();
    const bool zoomed = !fit_ && shown.to - shown.from < length;
    if (!zoomed) {
        scrollBar_->hide();
        return;
    }
    // The bar counts in units of positions small enough for its int range.
    const std::uint64_t last = length - (shown.to - shown.from);
    constexpr std::uint64_t kMost = std::numeric_limits<int>::max() / 2;
    // Rounds the unit up so that the range stays below kMost: 3,000,000,000 possible starts give 2
    // + 1 = 3 positions per step and a range of 1,000,000,000. Shorter ranges keep a unit of 1.
    scrollUnit_ = last / kMost + 1;
    // Without this, setRange and setValue could emit valueChanged for a move nobody made with the
    // bar.
    const QSignalBlocker quiet(scrollBar_);
    scrollBar_->setRange(0, static_cast<int>(last / scrollUnit_));
    scrollBar_->setPageStep(static_cast<int>(std::max<std::uint64_t>((shown.to - shown.from) / scrollUnit_, 1)));
    scrollBar_->setSingleStep(static_cast<int>(std::max<std::uint64_t>((shown.to - shown.from) / 8 / scrollUnit_, 1)));
    scrollBar_->setValue(static_cast<int>(shown.from / scrollUnit_));
    scrollBar_->show();
}

// A negative anchorX, as PointerColumn returns when the pointer is elsewhere, zooms about the
// middle column.
void CVarnelView::ZoomIn(int anchorX) {
    const std::uint64_t length = AxisLength();
    ShowSpan(varnel::ZoomAbout(span(), length, width(), anchorX < 0 ? width() / 2 : anchorX, kZoomStep), false);
}

void CVarnelView::ZoomOut(int anchorX) {
    const std::uint64_t length = AxisLength();
    ShowSpan(varnel::ZoomAbout(span(), length, width(), anchorX < 0 ? width() / 2 : anchorX, 1.0 / kZoomStep), false);
}

// The empty span is a placeholder; with fit set, ShowSpan builds the full one itself.
void CVarnelView::ZoomToFit() { ShowSpan({}, true); }

void CVarnelView::ZoomToSelection() {
    if (!selection_) return;
    const std::uint64_t length = AxisLength();
    // Capped at the length, as a short record may have fewer positions than the narrowest span.
    const std::uint64_t narrowest = std::min(varnel::NarrowestSpan(width()), length);
    // The record may have become shorter since the selection was made.
    varnel::Span wanted = varnel::Refit(*selection_, length);
    if (wanted.to - wanted.from < narrowest) {
        // Too narrow to show: the narrowest span about its middle.
        const std::uint64_t middle = (wanted.from + wanted.to) / 2;
        // With a narrowest span of 100, a selection of 500 to 510 asks for a start at 505 - 50 =
        // 455. Near the start of the axis the difference falls below zero, hence the signed cast.
        wanted = varnel::ScrollTo({0, narrowest}, length, static_cast<std::int64_t>(middle - narrowest / 2));
    }
    ShowSpan(wanted, false);
}

void CVarnelView::ScrollToStart() { ShowSpan(varnel::ScrollTo(span(), AxisLength(), 0), false); }

void CVarnelView::ScrollToEnd() {
    const std::uint64_t length = AxisLength();
    // Asks for a start at the very end of the axis and leaves it to ScrollTo to place the span.
    ShowSpan(varnel::ScrollTo(span(), length, static_cast<std::int64_t>(length)), false);
}

void CVarnelView::SetEnvelope(bool on) {
    if (envelope_ == on) return;
    envelope_ = on;
    InvalidateView();
}

// Sent out as a change of span because the rulers listen to that signal and read decibels() when
// they repaint.
void CVarnelView::SetDecibels(bool on) {
    if (decibels_ == on) return;
    decibels_ = on;
    emit spanChanged();
}

int CVarnelView::PointerColumn() const {
    const QPoint at = mapFromGlobal(QCursor::pos());
    return isVisible() && rect().contains(at) ? at.x() : -1;
}

// An empty or reversed span counts as no selection. An unchanged one returns early, so a drag
// within one position sends no signal.
void CVarnelView::SetSelection(std::optional<varnel::Span> selection) {
    if (selection && selection->to <= selection->from) selection.reset();
    if (selection == selection_) return;
    selection_ = selection;
    update();
    emit selectionChanged();
}

// False hands the press on to the guide line in mousePressEvent; true uses it up.
bool CVarnelView::SelectPress(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !(event->modifiers() & Qt::ShiftModifier)) return false;
    const std::uint64_t at = PositionAt(event->position().toPoint().x());
    if (selection_) {
        // Shift+click extends the selection to the position; dragging goes on from the
        // end left where it was.
        const bool beforeMiddle = at < (selection_->from + selection_->to) / 2;
        // The anchor is a position inside the selection while `to` lies one past it, hence the -1.
        // For 100 to 200, a click at 120 anchors at 199 and gives 120 to 200; a click at 300
        // anchors at 100 and gives 100 to 301.
        selectionAnchor_ = beforeMiddle ? selection_->to - 1 : selection_->from;
    } else {
        selectionAnchor_ = at;
    }
    SetSelection(varnel::Span{std::min(*selectionAnchor_, at), std::max(*selectionAnchor_, at) + 1});
    return true;
}

// Shift is not asked for again, so a drag goes on after the key is let go, until mouseReleaseEvent
// clears the anchor.
bool CVarnelView::SelectMove(QMouseEvent* event) {
    if (!selectionAnchor_ || !(event->buttons() & Qt::LeftButton)) return false;
    const std::uint64_t at = PositionAt(event->position().toPoint().x());
    SetSelection(varnel::Span{std::min(*selectionAnchor_, at), std::max(*selectionAnchor_, at) + 1});
    return true;
}

void CVarnelView::wheelEvent(QWheelEvent* event) {
    varnel::Guarded([&] {
        const int notches = event->angleDelta().y() / kWheelNotch;
        if (notches == 0) return;
        const int x = static_cast<int>(event->position().x());
        if (event->modifiers() & Qt::ControlModifier) {
            // The factor applies once per notch, so three notches ask for 2 * 2 * 2 = 8 times the
            // zoom.
            for (int i = 0; i < std::abs(notches); ++i) notches > 0 ? ZoomIn(x) : ZoomOut(x);
        } else if (!fit_) {
            const varnel::Span shown = span();
            const auto step = static_cast<std::int64_t>(std::max<std::uint64_t>((shown.to - shown.from) / 8, 1));
            // Turning the wheel up moves towards the start: with 800 to 1600 shown the step is
            // 100, and two notches up ask for a start at 600. The sum is signed because it may
            // fall below zero.
            ShowSpan(varnel::ScrollTo(shown, AxisLength(),
                                      static_cast<std::int64_t>(shown.from) - notches * step),
                     false);
        }
    });
    // Outside the guard, so the event does not go on to a parent even when nothing moved or a
    // failure was shown.
    event->accept();
}

void CVarnelView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Home: ScrollToStart(); break;
        case Qt::Key_End: ScrollToEnd(); break;
        // Esc stops a sound that plays; otherwise it clears the selection.
        case Qt::Key_Escape:
            if (!document_ || !document_->StopPlaying()) SetSelection(std::nullopt);
            break;
        // Returns before accept(), leaving the decision about other keys to QWidget.
        default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}
