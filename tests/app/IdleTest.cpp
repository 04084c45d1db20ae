// The idle pass runs after input and never causes the next one by itself, whatever
// the windows do with what it writes (a maximised document frame rewrites the caption).
#include <QEvent>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include "AppTestSupport.h"
#include "ui/CVarnelView.h"

using namespace apptest;

namespace {

using IdleTest = AppFixture;

// Counts the caption changes of one window.
class CaptionCounter : public QObject {
public:
    explicit CaptionCounter(QWidget* window) { window->installEventFilter(this); }
    int changes = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowTitleChange) ++changes;
        return QObject::eventFilter(watched, event);
    }
};

// Turns the event loop the given number of times without any input, each time as far
// as the point where it would wait for more (where the idle pass runs): a pass that
// set off the next one would run at every turn.
void RunQuietly(int turns) {
    for (int i = 0; i < turns; ++i) {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

}  // namespace

TEST_F(IdleTest, AMaximisedDocumentLeavesTheLoopQuiet) {
    Start();
    frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    app_->workbench().OpenDocumentFile();
    QMdiSubWindow* child = frame().mdiArea()->currentSubWindow();
    ASSERT_NE(child, nullptr);
    int passes = 0;
    QObject::connect(&app_->workbench(), &Workbench::idlePassDone, &app_->workbench(), [&passes] { ++passes; });
    child->showMaximized();
    RunQuietly(50);  // whatever maximising sets going settles
    ASSERT_TRUE(child->isMaximized());
    // With the child maximised the MDI area shows its title in the caption.
    EXPECT_TRUE(frame().windowTitle().contains("[Varnel1")) << frame().windowTitle().toStdString();

    CaptionCounter captions(&frame());
    passes = 0;
    RunQuietly(200);
    // Nothing happened, so nothing needs a pass (a pass rewrites the caption twice:
    // once by the frame, once by the MDI area).
    EXPECT_LE(passes, 1);
    EXPECT_LE(captions.changes, 2);
    std::printf("idle passes %d, caption changes %d in 200 turns without input\n", passes, captions.changes);
}

// Input still runs the pass.
TEST_F(IdleTest, InputRunsThePass) {
    Start();
    frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    CVarnelDoc* doc = app_->workbench().OpenDocumentFile();
    RunQuietly(50);
    int passes = 0;
    QObject::connect(&app_->workbench(), &Workbench::idlePassDone, &app_->workbench(), [&passes] { ++passes; });
    QTest::keyClick(doc->views().front(), Qt::Key_Shift);
    RunQuietly(50);
    EXPECT_GE(passes, 1);
}
