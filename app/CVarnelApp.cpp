#include "app/CVarnelApp.h"

#include <QAbstractEventDispatcher>
#include <algorithm>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QSettings>

#include "app/AboutDialog.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CSplashWnd.h"
#include "app/CVarnelDoc.h"
#include "app/CommandIds.h"
#include "app/HandOff.h"
#include "platform/Boundary.h"
#include "platform/Services.h"
#include "platform/qt/QtCapture.h"
#include "platform/qt/QtMessages.h"
#include "platform/qt/QtPlayer.h"
#include "platform/qt/QtProgress.h"
#include "ui/CVarnelView.h"

namespace {

CVarnelApp* g_app = nullptr;

QStatusBar* activeStatusBar() { return g_statusBar; }

// Switches of an embedded or automation start, which show no splash.
bool isServerSwitch(const QString& argument) {
    const QString name = argument.mid(1);
    return (argument.startsWith('-') || argument.startsWith('/')) &&
           (name.compare("Embedding", Qt::CaseInsensitive) == 0 ||
            name.compare("Automation", Qt::CaseInsensitive) == 0);
}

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

CVarnelApp::CVarnelApp() { g_app = this; }

CVarnelApp::~CVarnelApp() {
    CSplashWnd::HideSplash();
    CloseAllDocuments();
    mainFrame_.reset();
    if (messages_ || progress_) varnel::installServices(varnel::Services{});
    g_pendingResult.release();
    if (g_app == this) g_app = nullptr;
}

CVarnelApp* CVarnelApp::instance() { return g_app; }

bool CVarnelApp::InitInstance(const QStringList& arguments) {
    return varnel::Guarded([&] { start(arguments); });
}

void CVarnelApp::start(const QStringList& arguments) {
    bool showSplash = true;
    for (const QString& argument : arguments)
        if (isServerSwitch(argument)) showSplash = false;
    CSplashWnd::EnableSplash(showSplash);

    messages_ = std::make_unique<varnel::QtMessages>();
    progress_ = std::make_unique<varnel::QtProgress>(&activeStatusBar);
    varnel::Services services = varnel::services();
    services.messages = messages_.get();
    services.progress = progress_.get();
    capture_ = std::make_unique<varnel::QtCapture>();
    player_ = std::make_unique<varnel::QtPlayer>();
    services.capture = capture_.get();
    services.player = player_.get();
    varnel::installServices(services);

    loadRecentFiles();

    mainFrame_ = std::make_unique<CMainFrame>();
    qApp->installEventFilter(this);
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
        if (inputSeen_) OnIdle();
    });

    // No file: the workbench starts without a document. A file that cannot be read
    // has shown its failure; the workbench starts without it.
    for (const QString& argument : arguments) {
        if (argument.startsWith('-') || argument.startsWith('/')) {
            if (isServerSwitch(argument)) continue;
            if (!QFileInfo::exists(argument)) continue;
        }
        OpenDocumentFile(argument);
        break;
    }
    mainFrame_->UpdateMenus();
    mainFrame_->show();
    mainFrame_->update();
    // The splash stays in front of the main window until it goes.
    if (CSplashWnd* splash = CSplashWnd::activeSplash()) splash->raise();
}

// ---- documents ----

CVarnelDoc* CVarnelApp::adopt(std::unique_ptr<CVarnelDoc> document) {
    CVarnelDoc* doc = document.get();
    documents_.push_back(std::move(document));
    CreateFrame(doc);
    mainFrame_->UpdateMenus();
    return doc;
}

CVarnelDoc* CVarnelApp::OpenDocumentFile() {
    auto document = std::make_unique<CVarnelDoc>();
    document->SetTitle(QString::fromLatin1(kDocumentName) + QString::number(++untitledCount_));
    return adopt(std::move(document));
}

CVarnelDoc* CVarnelApp::OpenDocumentFile(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    for (const auto& open : documents_) {
        if (!canonical.isEmpty() && QFileInfo(open->GetPathName()).canonicalFilePath() == canonical) {
            if (CChildFrame* frame = open->frame()) mainFrame_->mdiArea()->setActiveSubWindow(frame);
            return open.get();
        }
    }
    auto document = std::make_unique<CVarnelDoc>();
    if (!varnel::Guarded([&] { document->OnOpenDocument(path); },
                         [&](const varnel::Failure& failure) { ShowOpenFailure(failure, path); }))
        return nullptr;
    AddToRecentFileList(path);
    return adopt(std::move(document));
}

CChildFrame* CVarnelApp::CreateFrame(CVarnelDoc* document) {
    auto* frame = new CChildFrame(document);
    mainFrame_->mdiArea()->addSubWindow(frame);
    // Three quarters of the MDI area; before the main window is laid out, of its size.
    const QSize area = mainFrame_->mdiArea()->isVisible() ? mainFrame_->mdiArea()->size() : mainFrame_->size();
    const QSize size(std::max(area.width() * 3 / 4, 320), std::max(area.height() * 3 / 4, 240));
    frame->resize(size);
    // Each new frame a step further down and to the right, as a cascade that starts
    // again at the corner before a frame would reach past the area (its status line
    // hidden below the edge).
    constexpr int kStep = 24;
    const int places = 1 + std::max(0, std::min((area.width() - size.width()) / kStep,
                                                (area.height() - size.height()) / kStep));
    const int step = kStep * static_cast<int>((mainFrame_->mdiArea()->subWindowList().size() - 1) % places);
    frame->move(step, step);
    frame->show();
    mainFrame_->mdiArea()->setActiveSubWindow(frame);
    return frame;
}

void CVarnelApp::FrameClosed(CVarnelDoc* document) {
    if (!document->views().empty()) return;
    for (auto it = documents_.begin(); it != documents_.end(); ++it) {
        if (it->get() == document) {
            std::unique_ptr<CVarnelDoc> closing = std::move(*it);
            documents_.erase(it);
            closing.reset();
            break;
        }
    }
    if (mainFrame_) mainFrame_->UpdateMenus();
}

bool CVarnelApp::SaveAllModified() {
    for (const auto& document : documents_)
        if (!document->SaveModified()) return false;
    return true;
}

void CVarnelApp::CloseAllDocuments() {
    if (!mainFrame_) return;
    // Frames are deleted right away; the last frame of a document takes it along.
    const auto frames = mainFrame_->mdiArea()->subWindowList();
    for (QMdiSubWindow* frame : frames) delete frame;
}

// ---- recent files ----

void CVarnelApp::loadRecentFiles() {
    QSettings settings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
    recent_.clear();
    for (int i = 1; i <= cmd::kRecentFiles; ++i) {
        QString file = settings.value(QStringLiteral("Recent File List/File%1").arg(i)).toString();
        if (!file.isEmpty()) recent_.append(file);
    }
}

void CVarnelApp::saveRecentFiles() const {
    QSettings settings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
    settings.remove(QStringLiteral("Recent File List"));
    for (int i = 0; i < recent_.size(); ++i)
        settings.setValue(QStringLiteral("Recent File List/File%1").arg(i + 1), recent_[i]);
}

void CVarnelApp::AddToRecentFileList(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    recent_.removeAll(absolute);
    recent_.prepend(absolute);
    while (recent_.size() > cmd::kRecentFiles) recent_.removeLast();
    saveRecentFiles();
    if (mainFrame_) mainFrame_->UpdateRecentFileMenu();
}

// ---- application commands ----

void CVarnelApp::OnFileNew() { OpenDocumentFile(); }

QString CVarnelApp::PromptOpenFileName() {
    const QString filters = QString::fromLatin1(kWaveFilter) + ";;" + QString::fromLatin1(kAllFilesFilter);
    return QFileDialog::getOpenFileName(mainFrame_.get(), QStringLiteral("Open"), QString(), filters);
}

void CVarnelApp::OnFileOpen() {
    const QString path = PromptOpenFileName();
    if (!path.isEmpty()) OpenDocumentFile(path);
}

void CVarnelApp::OnFileMru(int index) {
    if (index < 0 || index >= recent_.size()) return;
    const QString path = recent_[index];
    if (!OpenDocumentFile(path)) {
        // A recent file that no longer opens leaves the list, as it would on reopening.
        recent_.removeAll(path);
        saveRecentFiles();
        mainFrame_->UpdateRecentFileMenu();
    }
}

QPrinter& CVarnelApp::printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>();
    return *printer_;
}

void CVarnelApp::OnFilePrintSetup() {
    QPageSetupDialog dialog(&printer(), mainFrame_.get());
    dialog.exec();
}

void CVarnelApp::OnAppAbout() {
    AboutDialog dialog(mainFrame_.get());
    dialog.exec();
}

// ---- idle time ----

bool CVarnelApp::eventFilter(QObject* watched, QEvent* event) {
    if (!inIdle_ && isUserInput(event)) inputSeen_ = true;
    return QObject::eventFilter(watched, event);
}

void CVarnelApp::OnIdle() {
    if (inIdle_ || !mainFrame_) return;
    inIdle_ = true;
    inputSeen_ = false;
    varnel::Guarded([this] {
        mainFrame_->UpdateMenus();
        CChildFrame* frame = mainFrame_->activeFrame();
        if (frame) {
            CVarnelView* view = frame->view();
            view->OnUpdateRecord(mainFrame_->action(cmd::Record));
            view->OnUpdateSmoothLevel();
            frame->OnUpdateTest();
        }
    });
    inIdle_ = false;
    emit idlePassDone();
}
