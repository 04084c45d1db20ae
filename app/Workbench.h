#pragma once
// Workbench: the one owner of the open documents and of the state that passes between
// them: the hand-off of a result to a new document, the record and buffer of the
// active view, the status bar in use and the armed reading modes. It runs the idle
// pass: after input has been handled and before the program waits for more, its named
// steps bring menus, the Record check mark, the pending result and the status line up
// to date, in that order. Documents, frames and the status bar are held by guarded
// pointer, so that one that has closed reads as null and is never used.
//
// The hand-off (all on the user-interface thread):
//   Idle      pendingResult() empty, resultSource() null
//   Creating  pendingResult() set,   resultSource() null  (the new document is being made)
//   Pending   pendingResult() set,   resultSource() set   (adopted at the next idle pass
//                                                          by a view of another document)
#include <QObject>
#include <QPointer>
#include <QStatusBar>
#include <functional>
#include <memory>
#include <vector>

#include "app/CMainFrame.h"
#include "app/CVarnelDoc.h"
#include "core/ReadModes.h"
#include "platform/EngineSettings.h"
#include "platform/HeapBlock.h"
#include "ui/ViewHost.h"

class CChildFrame;
namespace varnel {
class Failure;
}

class Workbench : public QObject, public ViewHost {
    Q_OBJECT

public:
    // The documents' records carry `settings` (the engine's threads and dither seed).
    explicit Workbench(const varnel::EngineSettings& settings = varnel::startupSettings());
    ~Workbench() override;

    // The main window whose MDI area shows the documents' frames; set once at start-up.
    void setMainFrame(CMainFrame* main);
    CMainFrame* mainFrame() const { return main_; }

    // ---- documents ----
    const std::vector<std::unique_ptr<CVarnelDoc>>& documents() const { return documents_; }
    // The open document that is (or whose base is) the given one; null when none is.
    CVarnelDoc* find(const ShownDocument* document) const;
    // A new empty document titled "Varnel<n>" in a new active frame.
    CVarnelDoc* OpenDocumentFile();
    // The document of the file (an open one is activated), read with the armed modes.
    // Null when the file cannot be read: its failure has been shown (unless
    // `handled` takes it over and returns true) and no document is left.
    CVarnelDoc* OpenDocumentFile(const QString& path,
                                 const std::function<bool(const varnel::Failure&)>& handled = {});
    // A new document titled "Varnel<n>" whose record `fill` sets, in a new active
    // frame, marked modified since no file holds it. When fill throws, no document is
    // left and the failure travels on.
    CVarnelDoc* OpenUntitled(const std::function<void(CVarnel&)>& fill);
    // Another frame with a view of the document (Window > New Window).
    CChildFrame* CreateFrame(CVarnelDoc* document);
    // Called by a frame that closes: the document goes with its last frame.
    void FrameClosed(CVarnelDoc* document);
    // Asks to save each modified document; false when the user cancels.
    bool SaveAllModified();
    // Closes every document without asking.
    void CloseAllDocuments();

    // ---- the hand-off ----
    // Hands the result the last operation left in source's record to a new document:
    // the record's pvdData moves into pendingResult() (an operation without result
    // leaves it empty; an older result never adopted is released), a new empty
    // document is created and made active, and only then the source is set.
    void PublishResult(ShownDocument& source, ResultNotes notes) override;
    // The same with a ready signal buffer, which the adopting record takes over.
    void PublishSignal(ShownDocument& source, varnel::HeapBlock signal, ResultNotes notes) override;
    // A result to adopt, or a ready signal buffer.
    varnel::HeapBlock& pendingResult() { return pendingResult_; }
    CVarnelDoc* resultSource() const { return resultSource_; }
    // The record of the document whose view was updated last; null when none.
    CVarnel* activeRecord() const { return activeDocument_ ? &activeDocument_->operand() : nullptr; }
    // The signal buffer of activeRecord(), published for one refresh of the status
    // line, which clears it.
    varnel::HeapBlock* activeBuffer() const { return bufferOf_ ? &bufferOf_->operand().pBuffer : nullptr; }
    void setActiveBuffer(varnel::HeapBlock* buffer);
    // The status bar of the child frame whose status line was refreshed last; long
    // operations put their progress bar over its pane 0.
    QStatusBar* statusBar() const { return statusBar_; }

    // ---- reading modes that Load EEG and Add Channel arm for the next file ----
    varnel::ReadModes& readModes() { return readModes_; }

    // ---- idle time ----
    // One idle pass. Runs by itself when the event loop is about to wait after input;
    // tests call it directly.
    void OnIdle();
    // Its steps for the active frame, in this order.
    void adoptPendingResult(CChildFrame& frame);
    void refreshStatusLine(CChildFrame& frame);

signals:
    // After every idle pass.
    void idlePassDone();
    // A document was read from or written to the file (it joins the recent files).
    void fileUsed(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A document not yet shown, whose record has the workbench's engine settings.
    std::unique_ptr<CVarnelDoc> newDocument();
    CVarnelDoc* adopt(std::unique_ptr<CVarnelDoc> document);
    // Makes `pending` the pending result (a ready signal when `signal`) and opens the
    // new document for it.
    void publish(ShownDocument& source, varnel::HeapBlock pending, bool signal, ResultNotes notes);

    varnel::EngineSettings settings_;

    QPointer<CMainFrame> main_;
    std::vector<std::unique_ptr<CVarnelDoc>> documents_;
    int untitledCount_ = 0;

    varnel::HeapBlock pendingResult_;
    bool pendingIsSignal_ = false;  // what pendingResult_ holds
    ResultNotes pendingNotes_;  // go with pendingResult_
    QPointer<CVarnelDoc> resultSource_;
    QPointer<CVarnelDoc> activeDocument_;
    QPointer<CVarnelDoc> bufferOf_;
    QPointer<QStatusBar> statusBar_;
    varnel::ReadModes readModes_;

    bool inputSeen_ = true;
    bool inIdle_ = false;
};
