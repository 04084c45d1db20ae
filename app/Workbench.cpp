#include "app/Workbench.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <algorithm>
#include <utility>

#include "analysis/StatusText.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "app/ImportFileCommand.h"
#include "platform/Boundary.h"
#include "ui/CVarnelView.h"

namespace {

// What the idle pass follows: the user's input (keys, pointer, wheel, touch, context
// menu) and the window system's answers to it (a window closed, activated or
// maximised). They must come from outside the program: painting, layout, timers and
// every event the program sends itself (the idle pass's own caption and menu changes,
// a maximised frame's title that the MDI area writes into the caption) are not input,
// so an idle pass never causes the next one.
bool isUserInput(const QEvent* event) {
    if (!event->spontaneous()) return false;
    if (event->isInputEvent()) return true;
    switch (event->type()) {
        case QEvent::Close:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::WindowStateChange:
        case QEvent::FileOpen:
            return true;
        default:
            return false;
    }
}

}  // namespace

Workbench::Workbench(const varnel::EngineSettings& settings) : settings_(settings) {}

Workbench::~Workbench() {
    CloseAllDocuments();
    pendingResult_.release();
}

void Workbench::setMainFrame(CMainFrame* main) {
    main_ = main;
    qApp->installEventFilter(this);
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
        if (inputSeen_) OnIdle();
    });
}

// ---- documents ----

CVarnelDoc* Workbench::find(const ShownDocument* document) const {
    for (const auto& open : documents_)
        if (open.get() == document) return open.get();
    return nullptr;
}

std::unique_ptr<CVarnelDoc> Workbench::newDocument() {
    auto document = std::make_unique<CVarnelDoc>(this);
    document->operand().settings = settings_;
    return document;
}

CVarnelDoc* Workbench::adopt(std::unique_ptr<CVarnelDoc> document) {
    CVarnelDoc* doc = document.get();
    documents_.push_back(std::move(document));
    // The caption names the active document: it follows a new title at once.
    connect(doc, &ShownDocument::changed, this, [this](int what) {
        if ((what & ShownDocument::Title) && main_) main_->UpdateCaption();
    });
    CreateFrame(doc);
    main_->UpdateMenus();
    return doc;
}

CVarnelDoc* Workbench::OpenDocumentFile() {
    auto document = newDocument();
    document->SetTitle(QString::fromLatin1(kDocumentName) + QString::number(++untitledCount_));
    return adopt(std::move(document));
}

CVarnelDoc* Workbench::OpenUntitled(const std::function<void(CVarnel&)>& fill) {
    auto document = newDocument();
    // A dialog before it (Import's channel choice) painted: the filling starts with the
    // upper vector state clear (platform/VectorState.h).
    varnel::ClearUpperVectorState();
    document->EditSamples(fill);
    document->SetTitle(QString::fromLatin1(kDocumentName) + QString::number(++untitledCount_));
    document->SetModifiedFlag(true);
    return adopt(std::move(document));
}

CVarnelDoc* Workbench::OpenDocumentFile(const QString& path,
                                        const std::function<bool(const varnel::Failure&)>& handled) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    for (const auto& open : documents_) {
        if (!canonical.isEmpty() && QFileInfo(open->GetPathName()).canonicalFilePath() == canonical) {
            if (CChildFrame* frame = open->frame()) main_->mdiArea()->setActiveSubWindow(frame);
            return open.get();
        }
    }
    auto document = newDocument();
    // An Add Channel merge takes its second channel from the active record.
    readModes_.activeRecord = activeRecord();
    const bool read = varnel::Guarded([&] { document->OnOpenDocument(path, &readModes_); },
                                      [&](const varnel::Failure& failure) {
                                          if (!handled || !handled(failure)) ShowOpenFailure(failure, path);
                                      });
    readModes_.activeRecord = nullptr;
    if (!read) return nullptr;
    emit fileUsed(path);
    // A merge is a signal of its own (the read marked it modified): untitled, so that
    // Save asks for a name instead of writing over the file that was added.
    if (document->IsModified())
        document->MakeUntitled(QString::fromLatin1(kDocumentName) + QString::number(++untitledCount_));
    return adopt(std::move(document));
}

CChildFrame* Workbench::CreateFrame(CVarnelDoc* document) {
    auto* frame = new CChildFrame(document, *this);
    QMdiArea* area = main_->mdiArea();
    area->addSubWindow(frame);
    // Three quarters of the MDI area; before the main window is laid out, of its size.
    const QSize room = area->isVisible() ? area->size() : main_->size();
    const QSize size(std::max(room.width() * 3 / 4, 320), std::max(room.height() * 3 / 4, 240));
    frame->resize(size);
    // Each new frame a step further down and to the right, as a cascade that starts
    // again at the corner before a frame would reach past the area (its status line
    // hidden below the edge).
    constexpr int kStep = 24;
    const int places = 1 + std::max(0, std::min((room.width() - size.width()) / kStep,
                                                (room.height() - size.height()) / kStep));
    const int step = kStep * static_cast<int>((area->subWindowList().size() - 1) % places);
    frame->move(step, step);
    frame->show();
    area->setActiveSubWindow(frame);
    return frame;
}

void Workbench::FrameClosed(CVarnelDoc* document) {
    if (!document->views().empty()) return;
    for (auto it = documents_.begin(); it != documents_.end(); ++it) {
        if (it->get() == document) {
            std::unique_ptr<CVarnelDoc> closing = std::move(*it);
            documents_.erase(it);
            closing.reset();
            break;
        }
    }
    if (main_) main_->UpdateMenus();
}

bool Workbench::SaveAllModified() {
    for (const auto& document : documents_)
        if (!document->SaveModified()) return false;
    return true;
}

void Workbench::CloseAllDocuments() {
    if (!main_) return;
    // Frames are deleted right away; the last frame of a document takes it along.
    const auto frames = main_->mdiArea()->subWindowList();
    for (QMdiSubWindow* frame : frames) delete frame;
}

// ---- the hand-off ----

void Workbench::PublishResult(ShownDocument& source, ResultNotes notes) {
    publish(source, std::move(source.operand().pvdData), false, std::move(notes));
}

void Workbench::PublishSignal(ShownDocument& source, varnel::HeapBlock signal, ResultNotes notes) {
    publish(source, std::move(signal), true, std::move(notes));
}

void Workbench::publish(ShownDocument& source, varnel::HeapBlock pending, bool signal, ResultNotes notes) {
    // Creating: the result is pending but has no source yet, so nothing adopts it
    // while the new document comes up. Moving replaces (and releases) an older result
    // that was never adopted.
    pendingResult_ = std::move(pending);
    pendingIsSignal_ = signal;
    pendingNotes_ = std::move(notes);
    if (!pendingNotes_.origin.empty()) {
        // The notes name the source by its file too, and by what it holds itself.
        if (const CVarnelDoc* from = find(&source)) pendingNotes_.origin.sourceFile = from->GetPathName().toStdString();
        pendingNotes_.origin.sourceCaption = varnel::Description(source.notes.origin);
    }
    resultSource_ = nullptr;
    OpenDocumentFile();
    resultSource_ = find(&source);
}

void Workbench::setActiveBuffer(varnel::HeapBlock* buffer) {
    bufferOf_ = nullptr;
    for (const auto& open : documents_)
        if (&open->record().pBuffer == buffer) bufferOf_ = open.get();
}

// ---- idle time ----

bool Workbench::eventFilter(QObject* watched, QEvent* event) {
    if (!inIdle_ && isUserInput(event)) inputSeen_ = true;
    return QObject::eventFilter(watched, event);
}

void Workbench::OnIdle() {
    if (inIdle_ || !main_) return;
    inIdle_ = true;
    inputSeen_ = false;
    varnel::Guarded([this] {
        main_->UpdateMenus();
        if (CChildFrame* frame = main_->activeFrame()) {
            frame->view()->OnUpdateRecord(main_->action(cmd::Record));
            adoptPendingResult(*frame);
            refreshStatusLine(*frame);
        }
    });
    inIdle_ = false;
    emit idlePassDone();
}

void Workbench::adoptPendingResult(CChildFrame& frame) {
    CVarnelDoc* document = frame.document();
    activeDocument_ = document;
    // Whatever happens below, the status line sees the buffer as it then stands.
    struct PublishBuffer {
        Workbench& bench;
        CVarnelDoc* document;
        ~PublishBuffer() { bench.bufferOf_ = document; }
    } publish{*this, document};

    if (pendingResult_.empty()) return;
    if (!resultSource_ || resultSource_ == document) return;
    document->EditSamples([&](CVarnel& record) {
        bool adopted = false;
        try {
            adopted = pendingIsSignal_ ? record.AdoptSignal(pendingResult_) : record.AdoptResult(std::move(pendingResult_));
        } catch (...) {
            // The record keeps what it held; the result that could not be taken is
            // dropped so that it is not tried again at every idle pass.
            pendingResult_.release();
            resultSource_ = nullptr;
            throw;
        }
        if (!adopted) return;
        document->history.clear();
        document->notes = std::move(pendingNotes_);
        document->notes.fingerprint = Fingerprint(record.pBuffer);
        document->links.Adopted(*document, resultSource_);
        pendingNotes_ = {};
        document->SetModifiedFlag();
        pendingResult_.release();
        resultSource_ = nullptr;
        frame.view()->InvalidateView();
    });
}

void Workbench::refreshStatusLine(CChildFrame& frame) {
    statusBar_ = frame.statusBar();
    CVarnel* record = activeRecord();
    if (!activeBuffer() || !record) return;
    // The active document's counts are kept per change of its samples.
    CVarnelDoc* document = frame.document();
    frame.ShowStatusText(document && &document->record() == record
                             ? document->StatusText()
                             : QString::fromStdString(varnel::StatusLineText(*record)));
    bufferOf_ = nullptr;
}
