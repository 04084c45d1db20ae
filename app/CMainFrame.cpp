/*
 * Turns the command table into a working window. The constructor makes the actions, then the
 * toolbar and menus look them up by command id. From there control runs in a loop: a click or key
 * triggers an action, Dispatch() finds its table entry and runs the handler with the active frame
 * as context, and a change of active child window leads to UpdateMenus(), which picks the menu bar
 * and sets the actions' states from the same table. The actions are shared, so a state set once
 * shows in the menus and the toolbar alike.
 */
#include "app/CMainFrame.h"

#include <algorithm>

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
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
#include "app/RecentNames.h"
#include "ui/CVarnelView.h"
#include "app/Icons.h"
#include "platform/Boundary.h"

using namespace cmd;

CMainFrame::CMainFrame(CVarnelApp& app) : app_(app) {
    setWindowTitle(QStringLiteral("Varnel"));
    setWindowIcon(AppIcon());
    mdiArea_ = new QMdiArea(this);
    setCentralWidget(mdiArea_);
    // The actions come first, because action() gives null for a command not yet built. Building
    // the menus also reads the application's recent files, so those must be loaded before the
    // frame is made.
    buildActions();
    buildToolBar();
    buildStatusBar();
    buildMenus();
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] { UpdateMenus(); });
    setAcceptDrops(true);  // files dropped on the window open (MainFrameWindows.cpp)
    resize(900, 640);
    CSplashWnd::ShowSplash(this);
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::action(int command) const {
    auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::buildActions() {
    for (const CommandEntry& entry : Commands()) {
        auto* act = new QAction(QString::fromLatin1(entry.text), this);
        act->setData(entry.id);
        const QString prompt = QString::fromLatin1(entry.prompt);
        // A prompt can hold two texts split by a newline: "Save it\nSave" has it at 7, so left(7)
        // gives the status tip "Save it" and mid(8) the tooltip "Save". Without a newline Qt takes
        // the tooltip from the action's text.
        const qsizetype newline = prompt.indexOf('\n');
        act->setStatusTip(newline < 0 ? prompt : prompt.left(newline));
        if (newline >= 0) act->setToolTip(prompt.mid(newline + 1));
        act->setIcon(ToolbarIcon(entry.icon));
        act->setIconVisibleInMenu(false);
        if (entry.check != Check::None) {
            act->setCheckable(true);
            // setChecked() emits toggled, not triggered, so setting a mark from code does not run
            // the command; UpdateMenus() relies on this too.
            act->setChecked(entry.check == Check::On);
        }
        if (entry.enabled == Enabled::Never) act->setEnabled(false);
        const int command = entry.id;
        connect(act, &QAction::triggered, this, [this, command] { Dispatch(command); });
        actions_[command] = act;

        // The accelerator table: keys bound to the frame, firing the command's action
        // when it is enabled. Menu texts carry the keys they show after a tab.
        for (const QKeySequence& keys : entry.keys) {
            auto* shortcut = new QShortcut(keys, this);
            shortcut->setProperty("command", command);
            connect(shortcut, &QShortcut::activated, this, [act] {
                // trigger() rather than Dispatch() lets the key flip a checkable action first, as
                // a menu click does.
                if (act->isEnabled()) act->trigger();
            });
        }
    }
}

namespace {

// The commands placed by slot (menu or toolbar), in slot order, with 0 for a
// separator between slots of different hundreds.
template <class Slot>
std::vector<int> Arranged(Slot slotOf) {
    std::vector<std::pair<int, int>> placed;  // (slot, command)
    for (const CommandEntry& entry : Commands())
        if (const int slot = slotOf(entry)) placed.emplace_back(slot, entry.id);
    // Pairs compare by slot and then by command id, so commands sharing a slot come out by rising
    // id, not in table order.
    std::stable_sort(placed.begin(), placed.end());
    std::vector<int> commands;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        // Slots 101, 105 and 201 give two commands, a 0 and the third, as the hundreds go 1, 1, 2.
        // Since 0 marks a separator, a command with the id 0 could not be placed.
        if (i > 0 && placed[i].first / 100 != placed[i - 1].first / 100) commands.push_back(0);
        commands.push_back(placed[i].second);
    }
    return commands;
}

struct PopupTitle {
    Popup popup;
    const char* title;
};
constexpr PopupTitle kPopups[] = {{Popup::File, "&File"}, {Popup::Edit, "&Edit"},     {Popup::Test, "&Test"},
                                  {Popup::View, "&View"}, {Popup::Window, "&Window"}, {Popup::Help, "&Help"}};

}  // namespace

void CMainFrame::buildMenus() {
    // Menu 128 (no document open) and menu 129 (a document open): the popups that
    // have items, each with its commands in slot order.
    for (const bool withDocument : {false, true}) {
        std::vector<QMenu*>& into = withDocument ? menu129_ : menu128_;
        for (const PopupTitle& popup : kPopups) {
            const std::vector<int> commands = Arranged([&](const CommandEntry& entry) {
                const bool shown = withDocument || entry.menu.alsoWithoutDocument;
                return entry.menu.popup == popup.popup && shown ? entry.menu.slot : 0;
            });
            if (commands.empty()) continue;
            // The frame owns the popup, so it outlives the clear() in showMenu() and can be put
            // back on the bar later.
            auto* menu = new QMenu(QString::fromLatin1(popup.title), this);
            for (int command : commands) {
                if (command == 0) menu->addSeparator();
                else menu->addAction(action(command));
            }
            if (popup.popup == Popup::Window && withDocument) {
                // Below its commands the Window menu lists the open windows.
                menu->setToolTipsVisible(true);
                connect(menu, &QMenu::aboutToShow, this, [this, menu] { ListWindows(*menu); });
            }
            into.push_back(menu);
        }
    }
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
    for (int command : Arranged([](const CommandEntry& entry) { return entry.toolbarSlot; })) {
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
    // The stretch of 1 gives this pane the width the indicators leave. A temporary message, such
    // as an action's status tip, covers it, while the permanent widgets stay visible.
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
    // currentMenu_ starts at 0, which is neither menu, so the first call fills the bar.
    if (menu == currentMenu_) return;
    menuBar()->clear();
    for (QMenu* popup : menu == kMenuDocument ? menu129_ : menu128_) menuBar()->addMenu(popup);
    currentMenu_ = menu;
}

CChildFrame* CMainFrame::activeFrame() const {
    // currentSubWindow() still names the child while another program is in front, when
    // activeSubWindow() may give null. The cast passes a null on.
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
    UpdateCaption();
    const bool withDocument = open && activeFrame() != nullptr;
    // The entries' own rules read the active frame; a frame that is closing has let go
    // of its view already.
    CChildFrame* frame = withDocument ? activeFrame() : nullptr;
    // withDocument stays true while frame becomes null: for a closing frame the WithDocument
    // commands stay enabled, the When commands go gray, and changing texts fall back to the
    // table's.
    if (frame && !frame->view()) frame = nullptr;
    const CommandContext context{0, app_, *this, frame, frame ? frame->view() : nullptr,
                                 frame ? frame->document() : nullptr};
    for (const CommandEntry& entry : Commands()) {
        QAction* act = action(entry.id);
        if (entry.enabled == Enabled::Never) act->setEnabled(false);
        else if (entry.enabled == Enabled::WithDocument) act->setEnabled(withDocument);
        else if (entry.enabled == Enabled::When) act->setEnabled(frame && entry.enabledWhen(context));
        if (entry.textWhen) act->setText(frame ? entry.textWhen(context) : QString::fromLatin1(entry.text));
        // Without a usable frame the check mark keeps its last state.
        if (frame && entry.checked) act->setChecked(entry.checked(context));
    }
    // A child of a window not yet shown reports itself invisible, and CVarnelApp::start() calls
    // this before show(). The second test keeps the command checked then.
    action(ViewStatusBar)->setChecked(statusBar()->isVisible() || !isVisible());
}

void CMainFrame::UpdateCaption() {
    const CVarnelDoc* active = activeDocument();
    setWindowTitle(active ? QStringLiteral("Varnel - ") + active->GetTitle() : QStringLiteral("Varnel"));
}

void CMainFrame::UpdateRecentFileMenu() {
    const QStringList files = app_.recentFiles();
    // A file's name; where two share a name, the end of the path that tells them apart.
    const QStringList shown = ShownFileNames(files);
    // The ids from FileMru1 on must be consecutive. With two files the first two entries read "&1
    // name" and "&2 name" and the rest are hidden.
    for (int i = 0; i < kRecentFiles; ++i) {
        QAction* act = action(FileMru1 + i);
        if (i < files.size()) {
            act->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown[i]));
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
    const CommandEntry* entry = FindCommand(command);
    if (!entry || !entry->run) return;
    CChildFrame* frame = activeFrame();
    // Dispatch() can be called without an action, so the need for a frame is tested here too. An
    // entry's When rule is not: it only governs the action's enabled state.
    if ((entry->enabled == Enabled::WithDocument || entry->enabled == Enabled::When) && !frame) return;
    const CommandContext context{command, app_, *this, frame, frame ? frame->view() : nullptr,
                                 frame ? frame->document() : nullptr};
    varnel::Guarded([&] { entry->run(context); });
}

void CMainFrame::TileVertically() {
    const auto frames = mdiArea_->subWindowList();
    if (frames.isEmpty()) return;
    // The return above keeps this from dividing by zero. A width of 900 with 7 frames gives 128
    // each, ending at 896, so 4 pixels stay free on the right.
    const int width = mdiArea_->viewport()->width() / static_cast<int>(frames.size());
    for (int i = 0; i < frames.size(); ++i) frames[i]->setGeometry(i * width, 0, width, mdiArea_->viewport()->height());
}

void CMainFrame::ArrangeIcons() {
    int x = 0;
    for (QMdiSubWindow* shown : mdiArea_->subWindowList()) {
        if (!shown->isMinimized()) continue;
        // Puts the bottom edge on the viewport's bottom edge; two frames 150 wide land at x 0 and
        // 150.
        shown->move(x, mdiArea_->viewport()->height() - shown->height());
        x += shown->width();
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The question comes before anything is closed here, so a refusal returns without reaching
    // CloseAllDocuments().
    if (!app_.workbench().SaveAllModified()) {
        event->ignore();
        return;
    }
    app_.workbench().CloseAllDocuments();
    event->accept();
}
