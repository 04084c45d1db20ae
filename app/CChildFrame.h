#pragma once
// CChildFrame: the MDI child window of one view. Below the view it carries a status
// line of one pane (object name "pane0") that shows the document's sample count,
// format and extremum count, refreshed at idle time (Workbench::refreshStatusLine).
// It follows its document: a new title renames it, new samples rewrite the status
// line of the frame whose status bar is in use.
#include <QMdiSubWindow>

class CVarnelDoc;
class CVarnelView;
class QLabel;
class QStatusBar;
class Workbench;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT

public:
    CChildFrame(CVarnelDoc* document, Workbench& workbench, QWidget* parent = nullptr);
    ~CChildFrame() override;

    CVarnelDoc* document() const { return document_; }
    CVarnelView* view() const { return view_; }
    QStatusBar* statusBar() const { return statusBar_; }
    // The text of the status line.
    QString statusText() const;

    // Rewrites the status line (and shows it at once) when the text differs.
    void ShowStatusText(const QString& text);
    // Command 32780 "&Test": a progress bar over pane 0 that fills in half a second.
    void OnTest();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void documentChanged(int what);

    CVarnelDoc* document_;
    Workbench& workbench_;
    CVarnelView* view_;
    QStatusBar* statusBar_;
    QLabel* pane_;
};
