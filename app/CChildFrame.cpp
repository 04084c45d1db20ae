#include "app/CChildFrame.h"

#include <QCloseEvent>
#include <QLayout>
#include <algorithm>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QThread>
#include <QGridLayout>
#include <QHBoxLayout>

#include "analysis/StatusText.h"
#include "app/CVarnelDoc.h"
#include "app/Icons.h"
#include "app/Workbench.h"
#include "platform/qt/StatusProgress.h"
#include "render/DrawReadout.h"
#include "render/ResultContents.h"
#include "render/ResultOrigin.h"
#include "ui/CVarnelView.h"
#include "ui/ScaleScrubber.h"
#include "ui/SpectrogramPane.h"
#include "ui/ViewLinks.h"
#include "ui/ViewRuler.h"

CChildFrame::CChildFrame(CVarnelDoc* document, Workbench& workbench, QWidget* parent)
    : QMdiSubWindow(parent), document_(document), workbench_(workbench) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* body = new QWidget(this);
    view_ = new CVarnelView(document, &workbench, body);
    new ViewLinks(view_);
    auto* scrubber = new ScaleScrubber(view_);
    statusBar_ = new QStatusBar(body);
    statusBar_->setSizeGripEnabled(false);
    // A tree's level slider (shown while the tree has a source to scrub), at the right.
    statusBar_->addPermanentWidget(scrubber->MakeSlider(statusBar_));
    pane_ = new QLabel(statusBar_);
    pane_->setObjectName(QStringLiteral("pane0"));
    statusBar_->addWidget(pane_, 1);
    // After the fixed text: what a result holds.
    contents_ = new QLabel(statusBar_);
    contents_->setObjectName(QStringLiteral("contents"));
    contents_->setMinimumWidth(1);  // its text never widens the frame
    statusBar_->addWidget(contents_);
    statusBar_->installEventFilter(this);
    // The readout line: what lies under the pointer, and the selection.
    auto* readoutLine = new QWidget(body);
    auto* readoutLayout = new QHBoxLayout(readoutLine);
    readoutLayout->setContentsMargins(4, 0, 4, 0);
    readout_ = new QLabel(QStringLiteral(" "), readoutLine);
    readout_->setObjectName(QStringLiteral("readout"));
    selection_ = new QLabel(readoutLine);
    selection_->setObjectName(QStringLiteral("selection"));
    for (QLabel* label : {readout_, selection_}) {
        label->setWordWrap(true);  // a narrow (tiled) frame shows it on more lines
        label->setMinimumWidth(1);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        readoutLayout->addWidget(label, 1);
    }
    connect(view_, &CVarnelView::pointerMoved, this, &CChildFrame::ShowReadout);
    // Whatever changes what lies under the pointer rewrites the readout.
    connect(view_, &CVarnelView::spanChanged, this, &CChildFrame::RefreshReadout);
    connect(view_, &CVarnelView::selectionChanged, this, &CChildFrame::ShowSelection);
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
    // View > Spectrogram: the pane under the time ruler, hidden at first.
    spectrogram_ = new SpectrogramPane(view_, body);
    spectrogram_->hide();
    connect(spectrogram_, &SpectrogramPane::readoutChanged, readout_, &QLabel::setText);
    layout->addWidget(spectrogram_, 2, 1);
    layout->addWidget(view_->scrollBar(), 3, 1);  // shown while the view is zoomed
    layout->addWidget(readoutLine, 4, 0, 1, 2);
    layout->addWidget(statusBar_, 5, 0, 1, 2);
    layout->setRowStretch(0, 1);
    layout->setColumnStretch(1, 1);
    view_->SetEnvelope(true);
    setWidget(body);
    UpdateCaption();
    ShowContents();
    setWindowIcon(AppIcon());
    // The window menu of the frame keeps its items but not their keys, which belong to
    // the accelerator table (Ctrl+W is File Close there).
    if (QMenu* menu = systemMenu())
        for (QAction* item : menu->actions()) item->setShortcut(QKeySequence());
    document->AddView(view_);
    connect(document, &ShownDocument::changed, this, &CChildFrame::documentChanged);
    // What an edit cost the undo history, for a while.
    connect(document, &ShownDocument::notice, this, [this](const QString& text) { statusBar_->showMessage(text, 10000); });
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

QString CChildFrame::caption() const {
    QString shown = windowTitle();
    return shown.replace(QStringLiteral("[*]"), isWindowModified() ? QStringLiteral("*") : QString());
}

QString CChildFrame::readoutText() const { return readout_->text().trimmed(); }

QString CChildFrame::selectionText() const { return selection_->text(); }

QString CChildFrame::contentsText() const { return contentsFull_; }

bool CChildFrame::rulersShown() const { return !timeRuler_->isHidden(); }

void CChildFrame::SetRulers(bool shown) {
    timeRuler_->setVisible(shown);
    amplitudeRuler_->setVisible(shown);
}

void CChildFrame::SetSpectrogram(bool shown) {
    spectrogram_->setVisible(shown);
    // The pane takes as much of the height as the view when shown.
    if (auto* grid = qobject_cast<QGridLayout*>(widget()->layout())) grid->setRowStretch(2, shown ? 1 : 0);
}

void CChildFrame::ShowReadout(int x, int y) {
    pointerX_ = x;
    pointerY_ = y;
    if (!document_ || !view_) return;
    const std::string text = x < 0 ? std::string()
                                   : varnel::ReadoutAt(document_->record(), view_->span(), view_->width(), view_->height(),
                                                       x, y, &document_->notes.origin, view_->decibels());
    // A blank keeps the line's height, so that the drawing does not move as the
    // pointer comes and goes.
    readout_->setText(text.empty() ? QStringLiteral(" ") : QString::fromStdString(text));
}

void CChildFrame::ShowSelection() {
    const std::optional<varnel::Span> selected = view_->selection();
    selection_->setText(selected ? QString::fromStdString(
                                       varnel::SelectionText(document_->record(), *selected, &document_->notes.origin))
                                 : QString());
}

void CChildFrame::UpdateCaption() {
    const QString description = QString::fromStdString(varnel::Description(document_->notes.origin));
    const QString title = document_->GetTitle();
    // The document's name as it stands, what it holds, and Qt's modified marker.
    setWindowTitle((description.isEmpty() ? title : title + QStringLiteral(" - ") + description) +
                   QStringLiteral("[*]"));
    setWindowModified(document_->IsModified());
}

void CChildFrame::ShowContents() {
    QString text = QString::fromStdString(varnel::ContentsText(document_->record(), document_->notes.origin));
    for (const std::string& message : document_->notes.messages)
        text += (text.isEmpty() ? QString() : QStringLiteral("  ")) + QString::fromStdString(message);
    contentsFull_ = text;
    contents_->setToolTip(text);
    ElideContents();
}

void CChildFrame::ElideContents() {
    // What the fixed text leaves of the status line; the whole text is the tooltip.
    const int room = statusBar_->width() - pane_->sizeHint().width() - 3 * statusBar_->layout()->spacing() - 16;
    contents_->setText(contents_->fontMetrics().elidedText(contentsFull_, Qt::ElideRight, std::max(room, 0)));
}

void CChildFrame::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    RefreshReadout();
}

bool CChildFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == statusBar_ && event->type() == QEvent::Resize) ElideContents();
    return QMdiSubWindow::eventFilter(watched, event);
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
    ElideContents();
    pane_->repaint();
}

void CChildFrame::documentChanged(int what) {
    if (what & (ShownDocument::Title | ShownDocument::Notes | ShownDocument::Modified)) UpdateCaption();
    if (what & (ShownDocument::Samples | ShownDocument::Notes)) {
        ShowContents();
        ShowSelection();
        RefreshReadout();
    }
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
