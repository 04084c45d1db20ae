#pragma once
// CChildFrame: the MDI child window of one view, with the view's rulers beside it.
// Below the view a readout line shows what lies under the pointer and the selection
// (wrapping onto a second line in a narrow frame), and a status line whose first pane
// (object name "pane0") shows the document's sample count, format and extremum count,
// refreshed at idle time (Workbench::refreshStatusLine); after it, what a result holds
// (and the informational messages its run kept). The caption is the document's title,
// what it holds (a result's description) and the modified marker.
// It follows its document: a new title or notes rename it, new samples rewrite the
// status line of the frame whose status bar is in use.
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
    // The caption as it shows: the title with its modified marker as "*" or nothing.
    QString caption() const;

    // Rewrites the status line (and shows it at once) when the text differs.
    void ShowStatusText(const QString& text);
    // Command 32780 "&Test": a progress bar over pane 0 that fills in half a second.
    void OnTest();

    // The readout: time, sample and value (trees: position and level) under the
    // pointer, in the document's units; empty while the pointer is outside the view.
    QString readoutText() const;
    // The selection's start, end and length; empty without a selection.
    QString selectionText() const;
    // What a result or import holds, and the messages its run kept; empty otherwise.
    QString contentsText() const;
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

    void resizeEvent(QResizeEvent* event) override;
    // The status line's new width elides the contents anew.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void documentChanged(int what);
    void ShowReadout(int x, int y);
    void RefreshReadout() { ShowReadout(pointerX_, pointerY_); }
    void ShowSelection();
    void UpdateCaption();
    void ShowContents();
    void ElideContents();

    CVarnelDoc* document_;
    Workbench& workbench_;
    CVarnelView* view_;
    QStatusBar* statusBar_;
    QLabel* pane_;
    QLabel* readout_;
    QLabel* selection_;
    QLabel* contents_;
    QString contentsFull_;  // contents_ shows it elided to the room the status line leaves
    int pointerX_ = -1, pointerY_ = -1;
    ViewRuler* timeRuler_;
    ViewRuler* amplitudeRuler_;
    SpectrogramPane* spectrogram_;
};
