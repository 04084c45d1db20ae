#include "app/CMainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>

#include "app/CChildFrame.h"
#include "app/CSplashWnd.h"
#include "app/CVarnelApp.h"
#include "app/CVarnelDoc.h"
#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "app/Icons.h"
#include "app/PrintCommands.h"
#include "platform/Boundary.h"
#include "ui/CVarnelView.h"

using namespace cmd;

namespace {

// Commands that need an open document (its frame, view or the document itself).
bool needsDocument(int command) {
    switch (command) {
        case FileClose: case FileSave: case FileSaveAs: case FilePrint: case FilePrintPreview:
        case Record: case Play: case AddChannel: case WindowNew: case WindowCascade:
        case WindowTileHorz: case WindowTileVert: case WindowArrange: case NextPane: case PrevPane:
        case Test: case Normalize: case AdjustZero: case Derivative: case SmoothLevel: case SmoothFft:
        case Fft: case Resample2n: case Histogram: case HistogramLog: case ChannelCorrelation:
        case MaximaTree: case MaximaSkeleton: case TreeHistogram: case FullHistogram: case FullTree:
            return true;
        default:
            return false;
    }
}

// Commands without a handler: always shown disabled.
bool unhandled(int command) {
    return command == EditUndo || command == EditCut || command == EditCopy || command == EditPaste;
}

}  // namespace

CMainFrame::CMainFrame() {
    setWindowTitle(QStringLiteral("Varnel"));
    setWindowIcon(AppIcon());
    mdiArea_ = new QMdiArea(this);
    setCentralWidget(mdiArea_);
    buildActions();
    buildToolBar();
    buildStatusBar();
    buildMenus();
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] { UpdateMenus(); });
    resize(900, 640);
    CSplashWnd::ShowSplash(this);
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::action(int command) const {
    auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::buildActions() {
    for (const CommandText& entry : CommandTexts()) {
        auto* act = new QAction(QString::fromLatin1(entry.text), this);
        act->setData(entry.command);
        const QString prompt = QString::fromLatin1(entry.prompt);
        const qsizetype newline = prompt.indexOf('\n');
        act->setStatusTip(newline < 0 ? prompt : prompt.left(newline));
        if (newline >= 0) act->setToolTip(prompt.mid(newline + 1));
        act->setIcon(ToolbarIcon(entry.command));
        act->setIconVisibleInMenu(false);
        const int command = entry.command;
        connect(act, &QAction::triggered, this, [this, command] { Dispatch(command); });
        actions_[command] = act;
    }
    action(Record)->setCheckable(true);
    action(ViewToolbar)->setCheckable(true);
    action(ViewToolbar)->setChecked(true);
    action(ViewStatusBar)->setCheckable(true);
    action(ViewStatusBar)->setChecked(true);
    for (int command : {EditUndo, EditCut, EditCopy, EditPaste}) action(command)->setEnabled(false);

    // The accelerator table: keys bound to the frame, firing the command's action when
    // it is enabled. Menu texts carry the keys they show after a tab.
    for (const Accelerator& accelerator : Accelerators()) {
        auto* shortcut = new QShortcut(accelerator.keys, this);
        shortcut->setProperty("command", accelerator.command);
        const int command = accelerator.command;
        connect(shortcut, &QShortcut::activated, this, [this, command] {
            QAction* act = action(command);
            if (act && act->isEnabled()) act->trigger();
        });
    }
}

void CMainFrame::buildMenus() {
    auto add = [this](QMenu* menu, std::initializer_list<int> commands) {
        for (int command : commands) {
            if (command == 0) menu->addSeparator();
            else menu->addAction(action(command));
        }
    };
    auto recent = [this](QMenu* menu) {
        for (int i = 0; i < kRecentFiles; ++i) menu->addAction(action(FileMru1 + i));
    };
    auto popup = [this](const char* title, std::vector<QMenu*>& into) {
        auto* menu = new QMenu(QString::fromLatin1(title), this);
        into.push_back(menu);
        return menu;
    };

    // Menu 128: no document open.
    QMenu* file = popup("&File", menu128_);
    add(file, {FileNew, FileOpen, LoadEeg, 0, FilePrintSetup, 0});
    recent(file);
    add(file, {0, AppExit});
    add(popup("&View", menu128_), {ViewToolbar, ViewStatusBar});
    add(popup("&Help", menu128_), {AppAbout});

    // Menu 129: a document open.
    file = popup("&File", menu129_);
    add(file, {FileNew, Record, FileOpen, LoadEeg, AddChannel, Play, FileClose, FileSave, FileSaveAs, 0,
               FilePrint, FilePrintPreview, FilePrintSetup, 0});
    recent(file);
    add(file, {0, AppExit});
    add(popup("&Edit", menu129_),
        {EditUndo, 0, EditCut, EditCopy, EditPaste, 0, AdjustZero, Normalize, Derivative, SmoothLevel, SmoothFft,
         Fft, Resample2n, Histogram, HistogramLog, ChannelCorrelation});
    add(popup("&Test", menu129_), {MaximaTree, MaximaSkeleton, TreeHistogram, FullHistogram, FullTree, 0, Test});
    add(popup("&View", menu129_), {ViewToolbar, ViewStatusBar});
    add(popup("&Window", menu129_), {WindowNew, WindowCascade, WindowTileHorz, WindowArrange});
    add(popup("&Help", menu129_), {AppAbout});

    UpdateRecentFileMenu();
    showMenu(kMenuNoDocument);
}

void CMainFrame::buildToolBar() {
    toolBar_ = new QToolBar(QStringLiteral("Toolbar"), this);
    toolBar_->setObjectName(QStringLiteral("toolbar128"));
    toolBar_->setIconSize(QSize(16, 15));
    toolBar_->setMovable(true);
    toolBar_->setFloatable(true);
    toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
    for (int command : ToolbarButtons()) {
        if (command == 0) toolBar_->addSeparator();
        else toolBar_->addAction(action(command));
    }
    addToolBar(Qt::TopToolBarArea, toolBar_);
    connect(toolBar_, &QToolBar::visibilityChanged, action(ViewToolbar), &QAction::setChecked);
}

void CMainFrame::buildStatusBar() {
    QStatusBar* bar = statusBar();
    messagePane_ = new QLabel(QStringLiteral("Ready"), bar);
    messagePane_->setObjectName(QStringLiteral("pane0"));
    bar->addWidget(messagePane_, 1);
    // Lock-key indicators: their states cannot be read portably, so they show their
    // names without tracking the keys.
    for (const char* name : {"CAP", "NUM", "SCRL"}) {
        auto* indicator = new QLabel(QString::fromLatin1(name), bar);
        indicator->setObjectName(QString::fromLatin1(name));
        indicator->setFrameShape(QFrame::Panel);
        indicator->setFrameShadow(QFrame::Sunken);
        indicator->setEnabled(false);
        bar->addPermanentWidget(indicator);
    }
}

void CMainFrame::showMenu(int menu) {
    if (menu == currentMenu_) return;
    menuBar()->clear();
    for (QMenu* popup : menu == kMenuDocument ? menu129_ : menu128_) menuBar()->addMenu(popup);
    currentMenu_ = menu;
}

CChildFrame* CMainFrame::activeFrame() const {
    return qobject_cast<CChildFrame*>(mdiArea_->currentSubWindow());
}

CVarnelView* CMainFrame::activeView() const {
    CChildFrame* frame = activeFrame();
    return frame ? frame->view() : nullptr;
}

CVarnelDoc* CMainFrame::activeDocument() const {
    CChildFrame* frame = activeFrame();
    return frame ? frame->document() : nullptr;
}

void CMainFrame::UpdateMenus() {
    const bool open = !mdiArea_->subWindowList().isEmpty();
    showMenu(open ? kMenuDocument : kMenuNoDocument);
    // The caption names the active document after the application's title.
    const CVarnelDoc* active = activeDocument();
    setWindowTitle(active ? QStringLiteral("Varnel - ") + active->GetTitle() : QStringLiteral("Varnel"));
    for (auto& [command, act] : actions_) {
        if (unhandled(command)) act->setEnabled(false);
        else if (needsDocument(command)) act->setEnabled(open && activeFrame() != nullptr);
    }
    action(ViewStatusBar)->setChecked(statusBar()->isVisible() || !isVisible());
}

void CMainFrame::UpdateRecentFileMenu() {
    const QStringList files = CVarnelApp::instance() ? CVarnelApp::instance()->recentFiles() : QStringList();
    for (int i = 0; i < kRecentFiles; ++i) {
        QAction* act = action(FileMru1 + i);
        if (i < files.size()) {
            act->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(files[i]).fileName()));
            act->setStatusTip(QStringLiteral("Open this document"));
            act->setEnabled(true);
            act->setVisible(true);
        } else {
            // With no recent file the list shows its grayed placeholder.
            act->setText(QStringLiteral("Recent File"));
            act->setEnabled(false);
            act->setVisible(i == 0 && files.isEmpty());
        }
    }
}

void CMainFrame::Dispatch(int command) {
    varnel::Guarded([&] { route(command); });
}

void CMainFrame::route(int command) {
    CVarnelApp* app = CVarnelApp::instance();
    CChildFrame* frame = activeFrame();
    CVarnelView* view = frame ? frame->view() : nullptr;
    CVarnelDoc* doc = frame ? frame->document() : nullptr;

    if (command >= FileMru1 && command < FileMru1 + kRecentFiles) return app->OnFileMru(command - FileMru1);
    switch (command) {
        case FileNew: return app->OnFileNew();
        case FileOpen: return app->OnFileOpen();
        case LoadEeg: return app->onLoadEeg();
        case AppAbout: return app->OnAppAbout();
        case FilePrintSetup: return app->OnFilePrintSetup();
        case AppExit: close(); return;
        case ViewToolbar: toolBar_->setVisible(!toolBar_->isVisible()); return;
        case ViewStatusBar: statusBar()->setVisible(!statusBar()->isVisible()); return;
        default: break;
    }
    if (!frame) return;
    switch (command) {
        case AddChannel: return app->onAddChannel();
        case FileClose:
            if (doc->SaveModified()) {
                for (CChildFrame* shown : doc->frames()) delete shown;
            }
            return;
        case FileSave: doc->DoFileSave(); return;
        case FileSaveAs: doc->DoSaveAs(); return;
        case FilePrint: return PrintView(*view);
        case FilePrintPreview: return PrintPreviewView(*view);
        case Record: return doc->onRecord();
        case Play: return doc->onPlay();
        case WindowNew: app->CreateFrame(doc); return;
        case WindowCascade: mdiArea_->cascadeSubWindows(); return;
        case WindowTileHorz: mdiArea_->tileSubWindows(); return;
        case WindowTileVert: {
            const auto frames = mdiArea_->subWindowList();
            const int width = mdiArea_->viewport()->width() / static_cast<int>(frames.size());
            for (int i = 0; i < frames.size(); ++i)
                frames[i]->setGeometry(i * width, 0, width, mdiArea_->viewport()->height());
            return;
        }
        case WindowArrange: {
            int x = 0;
            for (QMdiSubWindow* shown : mdiArea_->subWindowList()) {
                if (!shown->isMinimized()) continue;
                shown->move(x, mdiArea_->viewport()->height() - shown->height());
                x += shown->width();
            }
            return;
        }
        case NextPane: mdiArea_->activateNextSubWindow(); return;
        case PrevPane: mdiArea_->activatePreviousSubWindow(); return;
        case Test: return frame->OnTest();
        case Normalize: return view->onNormalize();
        case AdjustZero: return view->onAdjustZero();
        case Derivative: return view->onDerivative();
        case SmoothLevel: return view->onSmoothLevel();
        case SmoothFft: return view->onSmoothFft();
        case Fft: return view->onFft();
        case Resample2n: return view->onResample2n();
        case Histogram: return view->onHistogram();
        case HistogramLog: return view->onHistogramLog();
        case ChannelCorrelation: return view->onChannelCorrelation();
        case MaximaTree: return view->onMaximaTree();
        case MaximaSkeleton: return view->onMaximaSkeleton();
        case TreeHistogram: return view->onTreeHistogram();
        case FullHistogram: return view->onFullHistogram();
        case FullTree: return view->onFullTree();
        default: return;
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    CVarnelApp* app = CVarnelApp::instance();
    if (app && !app->SaveAllModified()) {
        event->ignore();
        return;
    }
    if (app) app->CloseAllDocuments();
    event->accept();
}
