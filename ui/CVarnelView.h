#pragma once
// CVarnelView: the window that shows one document's record. It keeps a picture of
// the client area (the canvas): a full repaint erases the canvas to the background,
// lets the record draw itself on it (OnDraw) and shows it; the guide line of the
// pointer handlers changes canvas pixels and shows the canvas without redrawing.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "render/DrawSpan.h"
#include "ui/ShownDocument.h"

class QAction;
class QPainter;
class QScrollBar;
class ViewHost;

namespace varnel {
class Surface;
}
namespace varnel::ops {
struct Operation;
struct MenuCommand;
}  // namespace varnel::ops

class CVarnelView : public QWidget {
    Q_OBJECT

public:
    // A view of the document; results of its commands go to the host (a view
    // without host keeps them in its record).
    explicit CVarnelView(ShownDocument* document, ViewHost* host = nullptr, QWidget* parent = nullptr);
    ~CVarnelView() override;

    // Null once the document has gone.
    ShownDocument* GetDocument() const { return document_; }
    ViewHost* host() const { return host_; }

    // ---- drawing ----
    // Marks the guide line as gone and draws the record over the client rectangle.
    void OnDraw(varnel::Surface& surface);
    // Invalidates the whole view with background erase: the next paint redraws it.
    void InvalidateView();
    // The canvas as it stands (redrawn first when invalid), for pixel work and tests.
    QImage& canvas();
    // A surface over the canvas: reading and setting pixels of the shown picture.
    varnel::Surface& canvasSurface();
    // Shows the canvas as it stands, without redrawing it (after pixel work).
    void ShowCanvas();

    // ---- zoom, scroll and envelope ----
    // The span of the record's axis the view shows: the whole axis at Zoom to Fit.
    varnel::Span span() const;
    bool fitted() const { return fit_; }
    // Zoom by 2 about column anchorX (-1: the middle of the view).
    void ZoomIn(int anchorX = -1);
    void ZoomOut(int anchorX = -1);
    void ZoomToFit();
    void ZoomToSelection();
    void ScrollToStart();
    void ScrollToEnd();
    // Shows the span (a linked view following another).
    void ShowPositions(varnel::Span shown) { ShowSpan(shown, false); }
    // With the envelope each column shows the span of its samples (off: the plain
    // drawing, one sample per column).
    void SetEnvelope(bool on);
    bool envelope() const { return envelope_; }
    // View > Decibels: a spectrum's values read in dB (rulers, readout, pictures).
    void SetDecibels(bool on);
    bool decibels() const { return decibels_; }
    // The column under the pointer while it is over the view; -1 otherwise (the zoom
    // keys zoom about it, else about the middle).
    int PointerColumn() const;
    // The horizontal scroll bar, shown while the view is zoomed; its frame places it
    // below the view.
    QScrollBar* scrollBar() const { return scrollBar_; }
    // The position of the axis that column x shows.
    std::uint64_t PositionAt(int x) const;

    // ---- selection: a stretch of positions, made with Shift and the left button ----
    std::optional<varnel::Span> selection() const { return selection_; }
    void SetSelection(std::optional<varnel::Span> selection);

    // ---- idle-time update (the first step of the idle pass) ----
    // Update of command 32773 "&Record": shows the recording state as the check mark
    // of recordAction and repaints after a recording.
    void OnUpdateRecord(QAction* recordAction);

    // ---- commands of the Edit and Test menus ----
    // Runs an operation of the operation table as its menu command does: asks for its
    // parameters (a dialog or question; nothing runs on Cancel), then edits the
    // document in place or hands the result to a new document.
    void RunOperation(const varnel::ops::Operation& operation, const varnel::ops::MenuCommand& command);
    // The same for the operation's menu command of that number (nothing for another).
    void RunOperationCommand(int id);
    // The specified commands, each running its entry of the table.
    void onNormalize();           // 32781
    void onAdjustZero();          // 32782
    void onDerivative();          // 32813
    void onSmoothLevel();         // 32776
    void onSmoothFft();           // 32787
    void onFft();                 // 32785
    void onResample2n();          // 32789
    void onHistogram();           // 32792
    void onHistogramLog();        // 32794
    void onChannelCorrelation();  // 32815
    void onMaximaTree();          // 32797
    void onMaximaSkeleton();      // 32802
    void onTreeHistogram();       // 32795
    void onFullHistogram();       // 32807
    void onFullTree();            // 32804
    void onCompleteFullTree();    // Test > Complete Full Tree
    void onUndo();                // Edit > Undo: the last in-place edit taken back
    void onRedo();                // Edit > Redo: the last undone edit done again

    // Remembered guide line: x of the pointer and the row it was drawn on; -1 when no
    // line is shown.
    std::int32_t guideX = -1;
    std::int32_t guideY = -1;

signals:
    // The span shown changed (zoom, scroll, fit), or how it reads (decibels).
    void spanChanged();
    // The selection was made, changed or cleared.
    void selectionChanged();
    // The pointer is over column x, row y; (-1, -1) when it left the view.
    void pointerMoved(int x, int y);

protected:
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Pointer handling: the guide line and the level pick of tree documents.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Ctrl+wheel zooms about the pointer, the wheel scrolls; Home, End and Esc.
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void redrawCanvas();
    void StepHistory(bool back);
    std::uint64_t AxisLength() const;
    void ShowSpan(varnel::Span span, bool fit);
    void SyncScrollBar();
    // Selection with Shift held: true when the event was taken for it.
    bool SelectPress(QMouseEvent* event);
    bool SelectMove(QMouseEvent* event);
    std::int64_t ColumnOf(std::uint64_t position) const;
    void PaintMarks(QPainter& painter);

    QPointer<ShownDocument> document_;
    ViewHost* host_;
    QImage canvas_;
    std::unique_ptr<varnel::Surface> canvasSurface_;
    bool invalid_ = true;
    varnel::Span span_;
    bool fit_ = true;
    bool envelope_ = false;
    bool decibels_ = false;
    QScrollBar* scrollBar_;
    std::uint64_t scrollUnit_ = 1;  // positions per scroll bar step (its range is an int)
    std::optional<varnel::Span> selection_;
    std::optional<std::uint64_t> selectionAnchor_;  // while Shift+dragging
};
