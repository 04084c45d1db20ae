#pragma once
// CChildFrame: the MDI child window of one view, with the view's rulers beside it.
// Below the view it carries a status line whose first pane (object name "pane0")
// shows the document's sample count, format and extremum count, refreshed at idle
// time (Workbench::refreshStatusLine), and whose second the cursor readout.
// It follows its document: a new title renames it, new samples rewrite the status
// line of the frame whose status bar is in use.
#include <QMdiSubWindow>

class CVarnelDoc;
class CVarnelView;
class QLabel;
class QStatusBar;
class SpectrogramPane;
class ViewRuler;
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

    // The second pane: time, sample and value (trees: position and level) under the
    // pointer; empty while the pointer is outside the view.
    QString readoutText() const;
    // View > Rulers: the time and amplitude rulers beside the view (shown at first).
    bool rulersShown() const;
    void SetRulers(bool shown);
    ViewRuler* timeRuler() const { return timeRuler_; }
    ViewRuler* amplitudeRuler() const { return amplitudeRuler_; }
    // View > Spectrogram: the pane under the view (hidden at first).
    SpectrogramPane* spectrogram() const { return spectrogram_; }
    void SetSpectrogram(bool shown);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void documentChanged(int what);
    void ShowReadout(int x, int y);

    CVarnelDoc* document_;
    Workbench& workbench_;
    CVarnelView* view_;
    QStatusBar* statusBar_;
    QLabel* pane_;
    QLabel* readout_;
    ViewRuler* timeRuler_;
    ViewRuler* amplitudeRuler_;
    SpectrogramPane* spectrogram_;
};
