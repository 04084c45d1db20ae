/*
 * Keeps the views of a source document and of the trees made from it in step, through a registry
 * of all live ViewLinks. Input caught by the event filter goes to PointAt, which turns a position
 * into a hovered item or sample and stores it as a mark or pointer in the documents' links. The
 * overlays read those links back when they paint, so views affect each other through document
 * state. Zooming and scrolling take a separate path: spanChanged converts the shown stretch to
 * source samples and moves the linked views directly.
 */
#include "ui/ViewLinks.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/TreeFormat.h"
#include "ui/CVarnelView.h"
#include "ui/DocumentLinks.h"

namespace {

// Holds non-owning pointers: the constructor adds each object and the destructor takes it out, so
// lookups by view or document can walk it without checking for dead entries.
std::vector<ViewLinks*>& Registry() {
    static std::vector<ViewLinks*> all;
    return all;
}

bool IsTree(const ShownDocument& doc) { return doc.record().wavHeader.formatTag == varnel::WAVE_FORMAT_VARNEL; }

// Converts an axis position to a pixel column, which may lie outside the view. With positions 100
// to 300 shown in 400 pixels, position 150 gives (150 - 100) * 400 / 200 = 100. The subtraction is
// done in double so that a position left of the view comes out negative instead of wrapping. An
// empty span gives 0, which avoids the division by zero.
double Column(const CVarnelView& view, double position) {
    const varnel::Span shown = view.span();
    if (shown.to <= shown.from) return 0;
    return (position - static_cast<double>(shown.from)) * view.width() / static_cast<double>(shown.to - shown.from);
}

// Views that follow each other are being moved: the moves they cause are not passed on.
bool syncing = false;

}  // namespace

// A child widget covering the view that leaves the drawing to ViewLinks::paintOverlay. It lets
// mouse events through, so the view beneath still gets them, and has no background of its own, so
// the picture shows through.
class ViewLinks::Overlay final : public QWidget {
public:
    Overlay(ViewLinks& links, QWidget* parent) : QWidget(parent), links_(links) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setObjectName(QStringLiteral("linkOverlay"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        links_.paintOverlay(painter);
    }

private:
    ViewLinks& links_;
};

ViewLinks::ViewLinks(CVarnelView* view) : QObject(view), view_(view), overlay_(new Overlay(*this, view)) {
    Registry().push_back(this);
    overlay_->setGeometry(view->rect());
    overlay_->show();
    view->installEventFilter(this);
    // Without tracking, Qt sends moves only while a button is held, and hovering would find
    // nothing.
    view->setMouseTracking(true);
    connect(view, &CVarnelView::spanChanged, this, &ViewLinks::spanChanged);
    if (ShownDocument* doc = view->GetDocument()) {
        connect(&doc->links, &DocumentLinks::marksChanged, overlay_, qOverload<>(&QWidget::update));
        // The source's pointer shows here too (a result learns its source on adoption).
        connect(&doc->links, &DocumentLinks::sourceChanged, this, [this, doc] {
            // The former source is dropped first, so that its marks no longer repaint this
            // overlay.
            if (watchedSource_) disconnect(&watchedSource_->links, nullptr, overlay_, nullptr);
            watchedSource_ = doc->links.source;
            if (watchedSource_)
                connect(&watchedSource_->links, &DocumentLinks::marksChanged, overlay_, qOverload<>(&QWidget::update));
        });
    }
}

ViewLinks::~ViewLinks() {
    std::erase(Registry(), this);
    // A tree that goes takes its mark with it.
    if (markedSource_ && hovered_) markedSource_->links.SetMark(std::nullopt);
}

ViewLinks* ViewLinks::Of(const CVarnelView* view) {
    for (ViewLinks* links : Registry())
        if (links->view_ == view) return links;
    return nullptr;
}

std::vector<CVarnelView*> ViewLinks::ViewsOf(const ShownDocument* document) {
    std::vector<CVarnelView*> views;
    for (ViewLinks* links : Registry())
        if (document && links->view_->GetDocument() == document) views.push_back(links->view_);
    return views;
}

std::vector<ShownDocument*> ViewLinks::Documents() {
    std::vector<ShownDocument*> documents;
    for (ViewLinks* links : Registry()) {
        ShownDocument* doc = links->view_->GetDocument();
        if (doc && std::find(documents.begin(), documents.end(), doc) == documents.end()) documents.push_back(doc);
    }
    return documents;
}

void ViewLinks::SetExtraPainting(Painting painting) {
    extra_ = std::move(painting);
    RefreshOverlay();
}

void ViewLinks::RefreshOverlay() {
    overlay_->raise();
    overlay_->update();
}

// Builds the hit table on first use and again when the document's samples have changed; null for
// anything but a tree. The generation is stored plus one, so the initial 0 stands for no table:
// generation 0 is kept as 1. The pointer stays owned here and is valid until the next rebuild.
const varnel::TreeHits* ViewLinks::hits() {
    ShownDocument* doc = view_->GetDocument();
    if (!doc || !IsTree(*doc)) return nullptr;
    if (!hits_ || hitsGeneration_ != doc->sampleGeneration() + 1) {
        hits_ = std::make_unique<varnel::TreeHits>(doc->record());
        hitsGeneration_ = doc->sampleGeneration() + 1;
    }
    return hits_.get();
}

void ViewLinks::PointAt(int x, int y) {
    ShownDocument* doc = view_->GetDocument();
    if (!doc) return;
    // A tree over its source: the item under the pointer marks its stretch there.
    if (const auto map = MapToSource(*doc); map && IsTree(*doc)) {
        const auto found = hits() ? hits()->at(x, y, view_->width(), view_->height(), view_->span()) : std::nullopt;
        if (found != hovered_) overlay_->update();
        hovered_ = found;
        hoveredRow_ = y;
        ShownDocument* source = doc->links.source;
        // Remembered so that the destructor can clear the mark; the QPointer turns null if the
        // source goes first.
        markedSource_ = source;
        source->links.SetMark(hovered_ ? std::optional(map->sourceSpan(hovered_->from, hovered_->to)) : std::nullopt);
    }
    // A signal under its trees: the sample under the pointer marks its column there.
    if (!IsTree(*doc)) {
        const varnel::Span shown = view_->span();
        if (shown.to > shown.from && x >= 0 && x < view_->width()) doc->links.SetPointer(view_->PositionAt(x));
        else doc->links.SetPointer(std::nullopt);
        for (ViewLinks* other : Registry()) {
            ShownDocument* d = other->view_->GetDocument();
            if (d && d->links.source == doc) other->RefreshOverlay();
        }
    }
}

// For a signal, the column -1 passed to PointAt lies outside the view and so clears the document's
// pointer.
void ViewLinks::PointerLeft() {
    ShownDocument* doc = view_->GetDocument();
    if (!doc) return;
    hovered_.reset();
    if (doc->links.source && IsTree(*doc)) doc->links.source->links.SetMark(std::nullopt);
    PointAt(-1, -1);
}

void ViewLinks::SelectHovered() {
    ShownDocument* doc = view_->GetDocument();
    if (!doc || !hovered_) return;
    const auto map = MapToSource(*doc);
    if (!map) return;
    const varnel::Span samples = map->sourceSpan(hovered_->from, hovered_->to);
    for (CVarnelView* view : ViewsOf(doc->links.source)) view->SetSelection(samples);
}

// Returns false on each path, so the view still handles every event itself. A click is a left
// press without Shift released at most 2 pixels away, horizontal and vertical distance added: 1
// right and 1 down still counts, 2 right and 1 down is a drag.
bool ViewLinks::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_) return false;
    switch (event->type()) {
        case QEvent::MouseMove: {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            PointAt(at.x(), at.y());
            break;
        }
        case QEvent::Leave: PointerLeft(); break;
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Any new press forgets the earlier one, so a press with Shift or another button
            // cannot end as a click.
            pressedAt_.reset();
            if (mouse->button() == Qt::LeftButton && !(mouse->modifiers() & Qt::ShiftModifier))
                pressedAt_ = mouse->position().toPoint();
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->position().toPoint();
            if (mouse->button() == Qt::LeftButton && pressedAt_ && (at - *pressedAt_).manhattanLength() <= 2) {
                // Looks again at the release point, so that the item selected is the one under the
                // pointer now.
                PointAt(at.x(), at.y());
                SelectHovered();
            }
            pressedAt_.reset();
            break;
        }
        case QEvent::Resize: overlay_->setGeometry(view_->rect()); break;
        default: break;
    }
    return false;
}

void ViewLinks::paintOverlay(QPainter& painter) {
    ShownDocument* doc = view_->GetDocument();
    if (!doc) return;
    // The stretch a linked view points at.
    if (const auto& mark = doc->links.mark()) {
        // An end cut off by the view is put just outside it, at column -1 or at width + 1, so that
        // its edge line is not seen.
        const double left = std::max(-1.0, Column(*view_, static_cast<double>(mark->from)));
        const double right = std::min(view_->width() + 1.0, Column(*view_, static_cast<double>(mark->to)));
        const int x0 = static_cast<int>(std::floor(left)), x1 = static_cast<int>(std::ceil(right));
        // A mark narrower than a pixel still gets one column: 10.2 to 10.6 becomes 10 to 11.
        painter.fillRect(QRect(x0, 0, std::max(x1 - x0, 1), view_->height()), QColor(230, 140, 0, 70));
        painter.setPen(QColor(200, 110, 0));
        painter.drawLine(x0, 0, x0, view_->height() - 1);
        painter.drawLine(x1 - 1, 0, x1 - 1, view_->height() - 1);
    }
    // The column of the sample under the pointer in the source.
    if (const auto map = MapToSource(*doc)) {
        if (const auto& pointer = doc->links.source->links.pointer()) {
            const varnel::Span axis = map->axisSpan({*pointer, *pointer + 1});
            // An empty span means the sample has no place on this axis, and no line is drawn.
            if (axis.to > axis.from) {
                const int x = static_cast<int>(std::floor(Column(*view_, static_cast<double>(axis.from))));
                painter.setPen(QColor(0, 150, 60));
                painter.drawLine(x, 0, x, view_->height() - 1);
            }
        }
    }
    // The item under the pointer, ringed where it is drawn.
    if (hovered_) {
        painter.setPen(QPen(QColor(230, 120, 0), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(Column(*view_, static_cast<double>(hovered_->point) + 0.5), hoveredRow_ + 0.5), 5, 5);
    }
    if (extra_) extra_(painter);
}

// Passes this view's stretch on in source samples, the unit all linked documents share. A document
// with a source takes part only while its linkViews is set, both when leading and when following.
void ViewLinks::spanChanged() {
    if (syncing) return;
    ShownDocument* doc = view_->GetDocument();
    if (!doc) return;
    // The source and the stretch of it this view shows.
    ShownDocument* source = doc;
    varnel::Span samples = view_->span();
    if (doc->links.source) {
        const auto map = MapToSource(*doc);
        if (!map || !doc->links.linkViews) return;
        source = doc->links.source;
        // The divisions round outwards, so elements partly shown at the ends count: with perSample
        // 2, positions 3 to 9 become 1 to 5.
        samples = map->sourceSpan(samples.from / map->perSample, (samples.to + map->perSample - 1) / map->perSample);
    }
    // Shared by all ViewLinks: a spanChanged that a moved view raises in turn returns at once,
    // instead of moving this view back.
    syncing = true;
    // Walks a copy, so a change to the registry during the moves does not invalidate the loop.
    for (ViewLinks* other : std::vector<ViewLinks*>(Registry())) {
        if (other == this) continue;
        ShownDocument* d = other->view_->GetDocument();
        if (!d) continue;
        if (d == source) {
            other->view_->ShowPositions(samples);
        } else if (d->links.source == source && d->links.linkViews) {
            if (const auto map = MapToSource(*d)) {
                const varnel::Span axis = map->axisSpan(samples);
                if (axis.to > axis.from) other->view_->ShowPositions(axis);
            }
        }
    }
    syncing = false;
}
