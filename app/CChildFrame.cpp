#include "app/CChildFrame.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QThread>

#include "analysis/StatusText.h"
#include "app/CVarnelDoc.h"
#include "app/Icons.h"
#include "app/Workbench.h"
#include "platform/qt/StatusProgress.h"
#include "render/DrawReadout.h"
#include "ui/CVarnelView.h"
#include "ui/ViewRuler.h"

CChildFrame::CChildFrame(CVarnelDoc* document, Workbench& workbench, QWidget* parent)
    : QMdiSubWindow(parent), document_(document), workbench_(workbench) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* body = new QWidget(this);
    view_ = new CVarnelView(document, &workbench, body);
    statusBar_ = new QStatusBar(body);
    statusBar_->setSizeGripEnabled(false);
    pane_ = new QLabel(statusBar_);
    pane_->setObjectName(QStringLiteral("pane0"));
    statusBar_->addWidget(pane_, 1);
    // After the fixed text: the readout of what lies under the pointer.
    readout_ = new QLabel(statusBar_);
    readout_->setObjectName(QStringLiteral("readout"));
    readout_->setMinimumWidth(1);  // its text never widens the frame
    statusBar_->addWidget(readout_);
    connect(view_, &CVarnelView::pointerMoved, this, &CChildFrame::ShowReadout);
    // The drawing is what the rulers leave: the amplitude ruler at its left, the time
    // ruler under it (reaching under the corner), then the scroll bar and status line.
    amplitudeRuler_ = new ViewRuler(view_, ViewRuler::Kind::Amplitude, body);
    timeRuler_ = new ViewRuler(view_, ViewRuler::Kind::Time, body);
    auto* layout = new QGridLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(amplitudeRuler_, 0, 0);
    layout->addWidget(view_, 0, 1);
    layout->addWidget(timeRuler_, 1, 0, 1, 2);
    layout->addWidget(view_->scrollBar(), 2, 1);  // shown while the view is zoomed
    layout->addWidget(statusBar_, 3, 0, 1, 2);
    layout->setRowStretch(0, 1);
    layout->setColumnStretch(1, 1);
    view_->SetEnvelope(true);
    setWidget(body);
    setWindowTitle(document->GetTitle());
    setWindowIcon(AppIcon());
    // The window menu of the frame keeps its items but not their keys, which belong to
    // the accelerator table (Ctrl+W is File Close there).
    if (QMenu* menu = systemMenu())
        for (QAction* item : menu->actions()) item->setShortcut(QKeySequence());
    document->AddView(view_);
    connect(document, &ShownDocument::changed, this, &CChildFrame::documentChanged);
}

CChildFrame::~CChildFrame() {
    CVarnelDoc* document = document_;
    disconnect(document, nullptr, this, nullptr);
    document->RemoveView(view_);
    // The view goes with this frame; the document goes with its last frame. The MDI
    // area may still name this frame as the active one while it goes, so it stops
    // naming its view and document before they are destroyed.
    delete widget();
    view_ = nullptr;
    document_ = nullptr;
    workbench_.FrameClosed(document);
}

QString CChildFrame::statusText() const { return pane_->text(); }

QString CChildFrame::readoutText() const { return readout_->text(); }

bool CChildFrame::rulersShown() const { return !timeRuler_->isHidden(); }

void CChildFrame::SetRulers(bool shown) {
    timeRuler_->setVisible(shown);
    amplitudeRuler_->setVisible(shown);
}

void CChildFrame::ShowReadout(int x, int y) {
    const std::string text =
        x < 0 ? std::string()
              : varnel::ReadoutAt(document_->record(), view_->span(), view_->width(), view_->height(), x, y);
    readout_->setText(QString::fromStdString(text));
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    // Closing the last frame of a modified document asks whether to save it first.
    if (document_->views().size() == 1 && !document_->SaveModified()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

void CChildFrame::ShowStatusText(const QString& text) {
    if (pane_->text() == text) return;
    pane_->setText(text);
    pane_->repaint();
}

void CChildFrame::documentChanged(int what) {
    if (what & ShownDocument::Title) setWindowTitle(document_->GetTitle());
    // Only the status line in use shows the active record; the others keep their text
    // until their frame is active again.
    if ((what & ShownDocument::Samples) && workbench_.statusBar() == statusBar_)
        ShowStatusText(document_->StatusText());
}

void CChildFrame::OnTest() {
    varnel::StatusProgress bar(statusBar_, 0, 100, 1);
    for (int i = 0; i < 100; ++i) {
        QThread::msleep(5);
        bar.stepIt();
    }
}
