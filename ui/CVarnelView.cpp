#include "ui/CVarnelView.h"

#include <QAction>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "platform/Boundary.h"
#include "platform/qt/ImageSurface.h"
#include "render/DrawSpan.h"
#include "render/DrawSummary.h"
#include "render/DrawZoom.h"

namespace {
const QRgb kBackground = qRgb(255, 255, 255);
}

CVarnelView::CVarnelView(ShownDocument* document, ViewHost* host, QWidget* parent)
    : QWidget(parent), document_(document), host_(host), canvasSurface_(std::make_unique<varnel::ImageSurface>(canvas_)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(1, 1);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);  // the cursor readout follows the pointer
    scrollBar_ = new QScrollBar(Qt::Horizontal, this);
    scrollBar_->hide();
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
        ShowSpan(varnel::ScrollTo(span(), AxisLength(), static_cast<std::int64_t>(static_cast<std::uint64_t>(value) * scrollUnit_)),
                 false);
    });
    if (document) {
        // A change of the samples may change the axis; the play cursor moves.
        connect(document, &ShownDocument::changed, this, [this](int what) {
            if (what & ShownDocument::Samples) SyncScrollBar();
        });
        connect(document, &ShownDocument::playMoved, this, [this] { update(); });
    }
}

CVarnelView::~CVarnelView() = default;

void CVarnelView::OnDraw(varnel::Surface& surface) {
    guideX = -1;
    guideY = -1;
    if (!document_) return;
    CVarnel& record = document_->operand();
    const varnel::SampleSummary* summary = nullptr;
    bool envelope = envelope_;
    // No summary is built from samples that a recording is still writing.
    if (envelope && document_->recording == 0) {
        QPointer<CVarnelView> self(this);
        summary = document_->summaries.summary(record, document_->sampleGeneration(), [self] {
            // From the building thread: the view redraws on the window thread.
            QMetaObject::invokeMethod(self, [self] {
                if (self) self->InvalidateView();
            }, Qt::QueuedConnection);
        });
        // A long signal is drawn plainly until its summary is there.
        if (!summary && document_->summaries.building()) envelope = false;
    }
    varnel::DrawSpan(record, surface, 0, 0, width(), height(), span(), envelope, summary);
}

void CVarnelView::InvalidateView() {
    invalid_ = true;
    update();
}

void CVarnelView::redrawCanvas() {
    if (canvas_.size() != size()) canvas_ = QImage(size(), QImage::Format_RGB32);
    canvas_.fill(kBackground);
    varnel::ClearUpperVectorState();  // the fill leaves it set; the drawing is SSE code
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
        PaintMarks(painter);
    });
}

// Over the picture, not part of it: the selection as a translucent band and the
// play cursor.
void CVarnelView::PaintMarks(QPainter& painter) {
    if (!document_) return;
    if (selection_) {
        const std::int64_t left = std::max<std::int64_t>(ColumnOf(selection_->from), -1);
        const std::int64_t right = std::min<std::int64_t>(ColumnOf(selection_->to), width() + 1);
        if (right > left)
            painter.fillRect(QRect(static_cast<int>(left), 0, static_cast<int>(std::max<std::int64_t>(right - left, 1)), height()),
                             QColor(51, 102, 204, 64));
    }
    if (const std::optional<std::uint64_t> played = document_->PlayPosition()) {
        const std::int64_t x = ColumnOf(*played);
        if (x >= 0 && x < width()) {
            painter.setPen(QColor(204, 0, 0));
            painter.drawLine(static_cast<int>(x), 0, static_cast<int>(x), height() - 1);
        }
    }
}

void CVarnelView::resizeEvent(QResizeEvent* event) {
    invalid_ = true;
    // A view on its own carries its scroll bar along its bottom edge.
    if (scrollBar_->parentWidget() == this)
        scrollBar_->setGeometry(0, height() - scrollBar_->sizeHint().height(), width(), scrollBar_->sizeHint().height());
    SyncScrollBar();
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
        if (doc->record().rewriteAnswer == 2) {
            check(false);
            doc->recording = 0;
        }
    } else if (doc->recordPending == 1) {
        doc->SetModifiedFlag(true);
        InvalidateView();
        doc->CaptureShown();
        check(false);
        doc->recordPending = 0;
    }
}
