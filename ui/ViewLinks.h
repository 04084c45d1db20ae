#pragma once
// ViewLinks: what ties one view to the views of the documents linked with its own.
// On a tree made from a stretch of a source document, the record or node under the
// pointer is marked in the source's views (its stretch as a band, its point as a line)
// and a click selects that stretch there; the pointer over the source marks the
// matching column of its trees; with Link Views the linked views keep showing the same
// stretch of the source as this one when it zooms or scrolls. It watches the view's
// input through an event filter and draws over it in an overlay of its own, so the
// view's picture stays exactly as it is.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "render/TreeHit.h"

class CVarnelView;
class ShownDocument;

class ViewLinks : public QObject {
    Q_OBJECT

public:
    // Attaches itself to the view (and goes with it).
    explicit ViewLinks(CVarnelView* view);
    ~ViewLinks() override;

    // The links of a view; null when it has none.
    static ViewLinks* Of(const CVarnelView* view);
    // Every linked view of documents whose views are linked with this document's.
    static std::vector<CVarnelView*> ViewsOf(const ShownDocument* document);
    // The documents shown in linked views, each once.
    static std::vector<ShownDocument*> Documents();

    CVarnelView* view() const { return view_; }
    // The item under the pointer, as last found; nothing when none.
    const std::optional<varnel::TreeItem>& hovered() const { return hovered_; }
    // Finds and marks what lies under (x, y) of the view, as a pointer move there does.
    void PointAt(int x, int y);
    // The pointer has left the view.
    void PointerLeft();
    // Selects the hovered item's stretch in the source's views (a click).
    void SelectHovered();

    // Extra pictures over the view, drawn by others (the scale scrubber): called with
    // the painter of the overlay at each paint.
    using Painting = std::function<void(class QPainter&)>;
    void SetExtraPainting(Painting painting);
    void RefreshOverlay();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Overlay;
    void paintOverlay(QPainter& painter);
    const varnel::TreeHits* hits();
    void spanChanged();

    CVarnelView* view_;
    Overlay* overlay_;
    std::unique_ptr<varnel::TreeHits> hits_;
    std::uint64_t hitsGeneration_ = 0;
    std::optional<varnel::TreeItem> hovered_;
    std::optional<QPoint> pressedAt_;
    int hoveredRow_ = 0;  // the row the hovered item was found on
    Painting extra_;
    QPointer<ShownDocument> watchedSource_;
    QPointer<ShownDocument> markedSource_;  // the source this view's hover marks
};
