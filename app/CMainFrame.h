#pragma once
// CMainFrame: the main window. An MDI area holds the child frames; the frame builds
// the command actions from the command table (one QAction per command number, shared
// by both menus, the toolbar and the accelerators), shows menu 128 while no document is
// open and menu 129 while one is, and routes every triggered command to its handler.
#include <QMainWindow>
#include <map>
#include <vector>

class CChildFrame;
class CVarnelApp;
class CVarnelDoc;
class CVarnelView;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(CVarnelApp& app);
    ~CMainFrame() override;

    // The action of a command number (null for an unknown number).
    QAction* action(int command) const;
    QMdiArea* mdiArea() const { return mdiArea_; }
    QToolBar* toolBar() const { return toolBar_; }
    // The active child frame, its view and document; null when no document is open.
    CChildFrame* activeFrame() const;
    CVarnelView* activeView() const;
    CVarnelDoc* activeDocument() const;

    // 128 or 129: the menu shown.
    int currentMenu() const { return currentMenu_; }
    // Shows the menu that fits (129 while a document is open) and enables the
    // document commands accordingly.
    void UpdateMenus();
    // The caption: the application's title, then the active document's.
    void UpdateCaption();
    // Rewrites the recent-file entries of the File menus.
    void UpdateRecentFileMenu();

    // Runs the handler of a command (app/CommandTable.cpp). A failure raised by the
    // handler shows its text and abandons the command; the program goes on.
    void Dispatch(int command);

    // Window commands: side by side over the whole area; minimised frames in a row
    // along the bottom.
    void TileVertically();
    void ArrangeIcons();
    // The open windows listed at the end of the Window menu ("&1 title", the active one
    // checked, a file's full path as tooltip); choosing one activates it.
    void ListWindows(QMenu& menu);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Files dropped on the window open, each as its own document.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void showMenu(int menu);

    CVarnelApp& app_;
    QMdiArea* mdiArea_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QLabel* messagePane_ = nullptr;
    std::map<int, QAction*> actions_;
    std::vector<QMenu*> menu128_;
    std::vector<QMenu*> menu129_;
    int currentMenu_ = 0;
    std::vector<QAction*> windowItems_;  // the window list's entries and separator
};
