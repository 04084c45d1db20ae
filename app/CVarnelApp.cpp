/*
 * Brings the program up and down, and keeps the recent-file list and the shared printer. start()
 * works in a fixed order: services, then settings and recent files, then the main frame that reads
 * them, and last the file argument. The list lives in recent_; each later change is written to the
 * settings and then shown through the frame's UpdateRecentFileMenu(). The destructor closes the
 * documents while the frame still exists.
 */
#include "app/CVarnelApp.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QSettings>
#include <QStatusBar>

#include "app/AboutDialog.h"
#include "app/CMainFrame.h"
#include "app/CSplashWnd.h"
#include "app/CommandIds.h"
#include "platform/Boundary.h"
#include "platform/Services.h"
#include "platform/qt/QtCapture.h"
#include "platform/qt/QtMessages.h"
#include "platform/qt/QtPlayer.h"
#include "platform/qt/QtProgress.h"
#include "ui/FileDialogRunner.h"
#include "ui/KeptMessages.h"

namespace {

// Switches of an embedded or automation start, which show no splash.
bool isServerSwitch(const QString& argument) {
    // Only one leading character is dropped and case is ignored: "-Embedding" and "/embedding"
    // match, while "--Embedding" leaves "-Embedding" and does not.
    const QString name = argument.mid(1);
    return (argument.startsWith('-') || argument.startsWith('/')) &&
           (name.compare("Embedding", Qt::CaseInsensitive) == 0 ||
            name.compare("Automation", Qt::CaseInsensitive) == 0);
}

}  // namespace

CVarnelApp::CVarnelApp() {
    connect(&workbench_, &Workbench::fileUsed, this, &CVarnelApp::AddToRecentFileList);
}

CVarnelApp::~CVarnelApp() {
    // The splash keeps a plain pointer to the main frame and repaints it when hidden, so it must
    // go before the frame does.
    CSplashWnd::HideSplash();
    workbench_.CloseAllDocuments();
    mainFrame_.reset();
    // The installed services point at objects this class owns; an empty set replaces them before
    // the members are destroyed. If start() never made them, whatever is installed stays.
    if (messages_ || progress_) varnel::installServices(varnel::Services{});
}

bool CVarnelApp::InitInstance(const QStringList& arguments) {
    return varnel::Guarded([&] { start(arguments); });
}

void CVarnelApp::start(const QStringList& arguments) {
    bool showSplash = true;
    for (const QString& argument : arguments)
        if (isServerSwitch(argument)) showSplash = false;
    // Must precede the main frame, whose constructor shows the splash.
    CSplashWnd::EnableSplash(showSplash);

    messages_ = std::make_unique<varnel::QtMessages>();
    // Without a document window (an import into an empty workbench) the bar lies on
    // the main frame's status line.
    progress_ = std::make_unique<varnel::QtProgress>([this]() -> QStatusBar* {
        // Looked up when called, as there is no main frame yet at this point.
        if (QStatusBar* bar = workbench_.statusBar()) return bar;
        return mainFrame_ ? mainFrame_->statusBar() : nullptr;
    });
    // Starts from a copy of the installed set, so services other than the four replaced here stay
    // in place.
    varnel::Services services = varnel::services();
    services.messages = messages_.get();
    services.progress = progress_.get();
    capture_ = std::make_unique<varnel::QtCapture>();
    player_ = std::make_unique<varnel::QtPlayer>();
    services.capture = capture_.get();
    services.player = player_.get();
    varnel::installServices(services);

    loadRecentFiles();

    // Whether the analyses' informational boxes go to the status line (remembered).
    {
        QSettings settings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
        varnel::ui::SetInformationKept(settings.value(QString::fromLatin1(kInformationKeptKey), false).toBool());
    }

    mainFrame_ = std::make_unique<CMainFrame>(*this);
    workbench_.setMainFrame(mainFrame_.get());
    mainFrame_->action(cmd::ViewMessagesInStatus)->setChecked(varnel::ui::InformationKept());

    // No file: the workbench starts without a document. A file that cannot be read
    // has shown its failure; the workbench starts without it.
    for (const QString& argument : arguments) {
        // A leading slash can also begin a full path: "/home/a.wav" is opened if it exists, while
        // an unknown switch such as "/q" is passed over. Only the first argument that gets through
        // is tried, even if opening it fails.
        if (argument.startsWith('-') || argument.startsWith('/')) {
            if (isServerSwitch(argument)) continue;
            if (!QFileInfo::exists(argument)) continue;
        }
        workbench_.OpenDocumentFile(argument);
        break;
    }
    mainFrame_->UpdateMenus();
    mainFrame_->show();
    mainFrame_->update();
    // The splash stays in front of the main window until it goes.
    if (CSplashWnd* splash = CSplashWnd::activeSplash()) splash->raise();
}

void CVarnelApp::SetInformationKept(bool kept) {
    varnel::ui::SetInformationKept(kept);
    QSettings settings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
    settings.setValue(QString::fromLatin1(kInformationKeptKey), kept);
    if (mainFrame_) mainFrame_->action(cmd::ViewMessagesInStatus)->setChecked(kept);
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
    // Removing the old group matters when the list shrinks from 4 to 3: File4 would otherwise come
    // back at the next start.
    settings.remove(QStringLiteral("Recent File List"));
    for (int i = 0; i < recent_.size(); ++i)
        settings.setValue(QStringLiteral("Recent File List/File%1").arg(i + 1), recent_[i]);
}

void CVarnelApp::AddToRecentFileList(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // With room for 4, adding c to a, b, c, d gives c, a, b, d, and adding e to the old list gives
    // e, a, b, c. The absolute path lets a relative and a full name of one file match.
    recent_.removeAll(absolute);
    recent_.prepend(absolute);
    while (recent_.size() > cmd::kRecentFiles) recent_.removeLast();
    saveRecentFiles();
    if (mainFrame_) mainFrame_->UpdateRecentFileMenu();
}

// ---- application commands ----

void CVarnelApp::OnFileNew() { workbench_.OpenDocumentFile(); }

QString CVarnelApp::PromptOpenFileName() {
    const QString filters = QString::fromLatin1(kWaveFilter) + ";;" + QString::fromLatin1(kAllFilesFilter);
    QFileDialog dialog(mainFrame_.get(), QStringLiteral("Open"), QString(), filters);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return varnel::ui::RunFileDialog(dialog);
}

void CVarnelApp::OnFileOpen() {
    const QString path = PromptOpenFileName();
    if (!path.isEmpty()) workbench_.OpenDocumentFile(path);
}

void CVarnelApp::OnFileMru(int index) {
    if (index < 0 || index >= recent_.size()) return;
    // A copy, since the list can change under the index while the file opens.
    const QString path = recent_[index];
    if (!workbench_.OpenDocumentFile(path)) {
        // A recent file that no longer opens leaves the list, as it would on reopening.
        recent_.removeAll(path);
        saveRecentFiles();
        mainFrame_->UpdateRecentFileMenu();
    }
}

QPrinter& CVarnelApp::printer() {
    // Made on first use and then kept, so the page setup chosen in OnFilePrintSetup() holds for
    // later callers.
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
