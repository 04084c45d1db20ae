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

#include "ui/ShownDocument.h"

class QAction;
class ViewHost;

namespace varnel {
class Surface;
}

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

    // ---- idle-time update (the first step of the idle pass) ----
    // Update of command 32773 "&Record": shows the recording state as the check mark
    // of recordAction and repaints after a recording.
    void OnUpdateRecord(QAction* recordAction);

    // ---- commands of the Edit and Test menus ----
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

    // Remembered guide line: x of the pointer and the row it was drawn on; -1 when no
    // line is shown.
    std::int32_t guideX = -1;
    std::int32_t guideY = -1;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Pointer handling: the guide line and the level pick of tree documents.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void redrawCanvas();

    QPointer<ShownDocument> document_;
    ViewHost* host_;
    QImage canvas_;
    std::unique_ptr<varnel::Surface> canvasSurface_;
    bool invalid_ = true;
};
