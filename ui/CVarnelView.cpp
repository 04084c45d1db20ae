#include "ui/CVarnelView.h"

#include <QAction>
#include <QPaintEvent>
#include <QPainter>

#include "platform/Boundary.h"
#include "platform/qt/ImageSurface.h"

namespace {
const QRgb kBackground = qRgb(255, 255, 255);
}

CVarnelView::CVarnelView(ShownDocument* document, ViewHost* host, QWidget* parent)
    : QWidget(parent), document_(document), host_(host), canvasSurface_(std::make_unique<varnel::ImageSurface>(canvas_)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(1, 1);
}

CVarnelView::~CVarnelView() = default;

void CVarnelView::OnDraw(varnel::Surface& surface) {
    guideX = -1;
    guideY = -1;
    if (document_) document_->record.Draw(surface, 0, 0, width(), height());
}

void CVarnelView::InvalidateView() {
    invalid_ = true;
    update();
}

void CVarnelView::redrawCanvas() {
    if (canvas_.size() != size()) canvas_ = QImage(size(), QImage::Format_RGB32);
    canvas_.fill(kBackground);
    OnDraw(*canvasSurface_);
    invalid_ = false;
}

QImage& CVarnelView::canvas() {
    if (invalid_ || canvas_.size() != size()) redrawCanvas();
    return canvas_;
}

varnel::Surface& CVarnelView::canvasSurface() {
    canvas();
    return *canvasSurface_;
}

void CVarnelView::ShowCanvas() { update(); }

void CVarnelView::paintEvent(QPaintEvent* event) {
    // Drawing a record is a boundary too: a failure is shown and the view stays blank.
    varnel::Guarded([&] {
        QImage& picture = canvas();
        QPainter painter(this);
        painter.drawImage(event->rect().topLeft(), picture, event->rect());
    });
}

void CVarnelView::resizeEvent(QResizeEvent* event) {
    invalid_ = true;
    QWidget::resizeEvent(event);
}

void CVarnelView::OnUpdateRecord(QAction* recordAction) {
    ShownDocument* doc = GetDocument();
    if (!doc) return;
    auto check = [recordAction](bool on) {
        if (recordAction) recordAction->setChecked(on);
    };
    if (doc->recording == 1) {
        check(true);
        // The start was refused ("Rewrite this file?" answered Cancel).
        if (doc->record.rewriteAnswer == 2) {
            check(false);
            doc->recording = 0;
        }
    } else if (doc->recordPending == 1) {
        doc->SetModifiedFlag(true);
        InvalidateView();
        doc->SamplesChanged();
        check(false);
        doc->recordPending = 0;
    }
}
