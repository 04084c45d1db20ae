#pragma once
// CChildFrame: the MDI child window of one view. Below the view it carries a status
// line of one pane (object name "pane0") that shows the document's sample count,
// format and extremum count, refreshed at idle time.
#include <QMdiSubWindow>

class CVarnelDoc;
class CVarnelView;
class QLabel;
class QStatusBar;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT

public:
    CChildFrame(CVarnelDoc* document, QWidget* parent = nullptr);
    ~CChildFrame() override;

    CVarnelDoc* document() const { return document_; }
    CVarnelView* view() const { return view_; }
    QStatusBar* statusBar() const { return statusBar_; }
    // The text of the status line.
    QString statusText() const;

    // Idle update of command 32780: registers this frame's status bar as g_statusBar
    // and, when the view's update published a buffer, rewrites the status line from
    // g_activeRecord and clears g_activeBuffer.
    void OnUpdateTest();
    // Command 32780 "&Test": a progress bar over pane 0 that fills in half a second.
    void OnTest();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CVarnelDoc* document_;
    CVarnelView* view_;
    QStatusBar* statusBar_;
    QLabel* pane_;
};
