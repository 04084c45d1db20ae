#include "ui/CVarnelView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>

#include "app/CVarnelDoc.h"
#include "app/HandOff.h"
#include "core/Globals.h"
#include "platform/Boundary.h"
#include "platform/qt/ImageSurface.h"
#include "ui/DrawSpan.h"
#include "ui/DrawSummary.h"
#include "ui/DrawZoom.h"

namespace {
const QRgb kBackground = qRgb(255, 255, 255);
}

CVarnelView::CVarnelView(CVarnelDoc* document, QWidget* parent)
    : QWidget(parent), document_(document), canvasSurface_(std::make_unique<varnel::ImageSurface>(canvas_)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(1, 1);
    setFocusPolicy(Qt::StrongFocus);
    scrollBar_ = new QScrollBar(Qt::Horizontal, this);
    scrollBar_->hide();
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
        ShowSpan(varnel::ScrollTo(span(), varnel::AxisLength(document_->record),
                                  static_cast<std::int64_t>(static_cast<std::uint64_t>(value) * scrollUnit_)),
                 false);
    });
}

CVarnelView::~CVarnelView() = default;

void CVarnelView::OnDraw(varnel::Surface& surface) {
    guideX = -1;
    guideY = -1;
    CVarnel& record = document_->record;
    const varnel::SampleSummary* summary = nullptr;
    bool envelope = envelope_;
    // No summary is built from samples that a recording is still writing.
    if (envelope && document_->recording == 0) {
        QPointer<CVarnelView> self(this);
        summary = document_->summaries.summary(record, document_->sampleGeneration(), [self] {
            // From the building thread: the views redraw on the window thread.
            QMetaObject::invokeMethod(self, [self] {
                if (self)
                    for (CVarnelView* view : self->GetDocument()->views()) view->InvalidateView();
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
    if (scrollBar_->parentWidget() == this)
        scrollBar_->setGeometry(0, height() - scrollBar_->sizeHint().height(), width(), scrollBar_->sizeHint().height());
    SyncScrollBar();
    QWidget::resizeEvent(event);
}

void CVarnelView::OnUpdateSmoothLevel() {
    CVarnel& record = document_->record;
    g_activeRecord = &record;
    // Whatever happens below, the status line sees the buffer as it then stands.
    struct PublishBuffer {
        CVarnel& record;
        ~PublishBuffer() { g_activeBuffer = &record.pBuffer; }
    } publish{record};

    if (g_pendingResult.empty()) return;
    if (!g_resultSource || g_resultSource == document_) return;
    bool adopted = false;
    document_->SamplesChanging();
    try {
        adopted = record.AdoptResult(g_pendingResult);
    } catch (...) {
        // The record keeps what it held; the result that could not be taken is dropped
        // so that it is not tried again at every idle pass.
        g_pendingResult.release();
        g_resultSource = nullptr;
        throw;
    }
    if (!adopted) return;
    document_->history.clear();
    document_->SamplesChanged();
    document_->SetModifiedFlag();
    g_pendingResult.release();
    g_resultSource = nullptr;
    InvalidateView();
}
