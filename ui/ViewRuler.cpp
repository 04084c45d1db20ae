/*
 * Paints the scale along one edge of a view. The ruler stores no span or values: a paint reads the
 * view's span, size and document afresh, picks the scale for them and shifts the ticks from the
 * drawing's coordinates into its own. Repaints are asked for by the view's spanChanged, the
 * document's changed and a click that swaps the unit of the time ruler.
 */
#include "ui/ViewRuler.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "core/Varnel.h"
#include "ui/CVarnelView.h"
#include "render/DrawRulers.h"
#include "render/ResultAxes.h"

namespace {
constexpr int kTimeHeight = 22;
constexpr int kAmplitudeWidth = 56;
constexpr int kMajor = 6, kMinor = 3;  // tick lengths
}  // namespace

ViewRuler::ViewRuler(CVarnelView* view, Kind kind, QWidget* parent) : QWidget(parent), view_(view), kind_(kind) {
    // Qt then leaves the background alone, so paintEvent has to fill the whole rectangle before it
    // may return.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (kind == Kind::Time) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setToolTip(tr("Click to count in seconds or in samples"));
    } else {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }
    // SetDecibels emits spanChanged too, so the amplitude ruler also follows a change of unit.
    connect(view, &CVarnelView::spanChanged, this, qOverload<>(&QWidget::update));
    if (ShownDocument* document = view->GetDocument())
        connect(document, &ShownDocument::changed, this, qOverload<>(&QWidget::update));
}

// One hint serves both kinds: the fixed direction takes its number, 22 high or 56 wide, and the
// layout may stretch the other.
QSize ViewRuler::sizeHint() const { return {kAmplitudeWidth, kTimeHeight}; }

void ViewRuler::SetSeconds(bool seconds) {
    if (seconds_ == seconds) return;
    seconds_ = seconds;
    update();
}

void ViewRuler::mousePressEvent(QMouseEvent* event) {
    if (kind_ == Kind::Time && event->button() == Qt::LeftButton) SetSeconds(!seconds_);
}

void ViewRuler::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    // view_ turns null by itself when the view is destroyed; the ruler then stays blank.
    if (!view_ || !view_->GetDocument()) return;
    const CVarnel& record = view_->GetDocument()->record();
    painter.setPen(palette().windowText().color());
    QFont font = painter.font();
    // A 10 point font becomes 8, a 7 point one 6 instead of 5.6; a font sized in pixels reports -1
    // and gets 6 as well.
    font.setPointSizeF(std::max(6.0, font.pointSizeF() * 0.8));
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // The ruler may reach past the drawing (the time ruler runs under the amplitude
    // ruler's corner): its ticks are placed from the drawing's own origin.
    const QPoint at = view_->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
    const varnel::ResultOrigin* origin = &view_->GetDocument()->notes.origin;
    if (kind_ == Kind::Time) {
        // In the units of what the document holds: seconds or samples of a signal (and
        // of a tree's source), hertz, classes, levels, lags.
        const varnel::PositionScale scale = varnel::PositionScaleOf(record, origin, seconds_);
        const int left = at.x();
        painter.drawLine(left, 0, width() - 1, 0);
        for (const varnel::Tick& tick : varnel::PositionTicks(view_->span(), view_->width(), scale, scale.clock ? 120 : 90)) {
            const int x = left + static_cast<int>(tick.pixel);
            painter.drawLine(x, 0, x, tick.major ? kMajor : kMinor);
            if (tick.major) painter.drawText(x + 2, kMajor + metrics.ascent(), QString::fromStdString(tick.label));
        }
        // The unit in the corner left of the drawing.
        const QString unit = QString::fromStdString(scale.unit);
        // Filled after the ticks and before the unit, so that nothing painted left of the drawing
        // shows behind the text.
        painter.fillRect(0, 0, std::max(left, 0), height(), palette().window());
        painter.drawText(std::max(2, left - 4 - metrics.horizontalAdvance(unit)), kMajor + metrics.ascent(), unit);
        return;
    }
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    const varnel::ValueScale units = varnel::ValueScaleOf(record, origin, view_->decibels());
    for (const varnel::Tick& tick : varnel::ValueTicks(record, units, view_->height(), 2 * metrics.height())) {
        const int y = at.y() + static_cast<int>(tick.pixel);
        painter.drawLine(width() - 1 - (tick.major ? kMajor : kMinor), y, width() - 1, y);
        if (!tick.major) continue;
        const QString label = QString::fromStdString(tick.label);
        // Half the ascent below the tick centres the label on it, held inside the ruler at the
        // ends: with an ascent of 10, a tick at 0 gets its baseline at 10, not 5.
        const int textY = std::clamp(y + metrics.ascent() / 2, metrics.ascent(), height() - 1);
        painter.drawText(width() - kMajor - 3 - metrics.horizontalAdvance(label), textY, label);
    }
    // The unit of the values, at the ruler's top.
    if (!units.plain()) painter.drawText(2, metrics.ascent(), QString::fromStdString(units.unit));
}
