// Pointer input of a view. On a tree document a horizontal guide line follows the
// pointer while the left button is held, drawn by complementing the pixels of one row
// of the shown picture (drawing the same row again restores it); a double-click turns
// the level under the pointer into a new signal document. The remembered position is
// kept for every document, the pixels are touched only on tree documents.
#include <QImage>
#include <QMouseEvent>
#include <cstdint>
#include <utility>

#include "ops/Runs.h"
#include "platform/Boundary.h"
#include "core/TreeFormat.h"
#include "core/Varnel.h"
#include "ui/CVarnelView.h"
#include "ui/ViewHost.h"

namespace {

bool IsTree(const CVarnelView& view) {
    return view.GetDocument()->record().wavHeader.formatTag == varnel::WAVE_FORMAT_VARNEL;
}

// Complements every pixel of one row of the picture; a row outside it changes nothing.
void ComplementRow(QImage& picture, int row) {
    if (row < 0 || row >= picture.height()) return;
    for (int x = 0; x < picture.width(); ++x) {
        const QRgb colour = picture.pixel(x, row);
        picture.setPixel(x, row, qRgb(255 - qRed(colour), 255 - qGreen(colour), 255 - qBlue(colour)));
    }
}

QPoint Position(const QMouseEvent* event) { return event->position().toPoint(); }

void Press(CVarnelView& view, QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Moves without a button must reach the view too: they erase a line whose button
    // was released elsewhere.
    view.setMouseTracking(true);
    const QPoint at = Position(event);
    if (IsTree(view)) {
        ComplementRow(view.canvas(), at.y());
        view.ShowCanvas();
    }
    view.guideX = at.x();
    view.guideY = at.y();
}

void Move(CVarnelView& view, QMouseEvent* event) {
    const QPoint at = Position(event);
    if (event->buttons() & Qt::LeftButton) {
        if (IsTree(view)) {
            QImage& picture = view.canvas();  // a pending repaint has wiped the old line
            ComplementRow(picture, view.guideY);
            ComplementRow(picture, at.y());
            view.ShowCanvas();
        }
        view.guideX = at.x();
        view.guideY = at.y();
    } else if (view.guideX != -1 || view.guideY != -1) {
        if (IsTree(view)) {
            ComplementRow(view.canvas(), view.guideY);
            view.ShowCanvas();
        }
        view.guideX = view.guideY = -1;
    }
}

void Release(CVarnelView& view, QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (IsTree(view)) {
        ComplementRow(view.canvas(), view.guideY);
        view.ShowCanvas();
    }
    view.guideX = view.guideY = -1;
}

void DoubleClick(CVarnelView& view, QMouseEvent* event) {
    const bool left = event->button() == Qt::LeftButton;
    if (!left && event->button() != Qt::RightButton) return;
    CVarnel& record = view.GetDocument()->operand();
    if (!IsTree(view)) return;
    // Only maxima trees and skeletons have level tables to extract from.
    const std::uint16_t kind = record.treeHead.kind;
    if (kind != varnel::TREE_MAXIMA && kind != varnel::TREE_SKELETON) return;
    const int channels = record.wavHeader.channels;
    if (channels <= 0) return;
    const int bandHeight = view.height() / channels;
    if (bandHeight <= 0) return;
    const int y = Position(event).y();
    if (y < 0) return;

    if (left) {
        // A line still shown is erased before the new document comes up.
        ComplementRow(view.canvas(), view.guideY);
        view.ShowCanvas();
        view.guideX = view.guideY = -1;
    }
    // The row's place within its channel's band, scaled to the levels: the top row of
    // either band is level 0.
    const std::uint64_t level =
        std::uint64_t(y % bandHeight) * std::uint64_t{record.treeHead.levels} / std::uint64_t(bandHeight);
    // Only the result of this extraction is handed over: whatever the record still
    // held is dropped first. The level is built straight into the new document's
    // signal, a piece at a time (a head may claim an extent of gigabytes); after a
    // refusal the new document stays empty, as after any operation without result.
    record.pvdData.release();
    varnel::ops::Output output = varnel::ops::ExtractLevel(record, {static_cast<std::uint32_t>(level), !left});
    if (!view.host()) return;
    // The level's samples lie where the tree's stretch lay in its source.
    ResultNotes notes;
    const varnel::ResultOrigin& tree = view.GetDocument()->notes.origin;
    varnel::ResultOrigin& origin = notes.origin;
    origin.command = "Level";
    origin.source = view.GetDocument()->GetTitle().toStdString();
    origin.level = static_cast<std::uint32_t>(level);
    origin.parameters = {{"level", static_cast<double>(level)}, {"linear", left ? 0 : 1}};
    origin.sourceRate = tree.empty() ? record.wavHeader.sampleRate : tree.sourceRate;
    origin.sourceBits = tree.empty() ? record.wavHeader.bitsPerSample : tree.sourceBits;
    origin.first = tree.first;
    origin.interval = tree.interval;
    origin.length = tree.length;
    notes.sourceHeader = record.wavHeader;
    if (output.kind == varnel::ops::Output::Kind::Signal)
        view.host()->PublishSignal(*view.GetDocument(), std::move(output.block), std::move(notes));
    else
        view.host()->PublishResult(*view.GetDocument(), std::move(notes));
}

}  // namespace

// Each pointer event is a command boundary: a failure is shown and abandons it.
// With Shift held the left button selects instead (ViewZoom.cpp).
void CVarnelView::mousePressEvent(QMouseEvent* event) {
    varnel::Guarded([&] {
        if (!SelectPress(event)) Press(*this, event);
    });
}

void CVarnelView::mouseMoveEvent(QMouseEvent* event) {
    varnel::Guarded([&] {
        if (!SelectMove(event)) Move(*this, event);
    });
    const QPoint at = Position(event);
    emit pointerMoved(at.x(), at.y());
}

void CVarnelView::leaveEvent(QEvent* event) {
    emit pointerMoved(-1, -1);
    QWidget::leaveEvent(event);
}

void CVarnelView::mouseReleaseEvent(QMouseEvent* event) {
    varnel::Guarded([&] {
        if (event->button() == Qt::LeftButton && selectionAnchor_) {
            selectionAnchor_.reset();
            return;
        }
        Release(*this, event);
    });
}

void CVarnelView::mouseDoubleClickEvent(QMouseEvent* event) {
    varnel::Guarded([&] { DoubleClick(*this, event); });
}
