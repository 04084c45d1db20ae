// The start-up picture: shown centred at its size, gone after about two seconds or at
// the first key or button press, which does nothing else.
#include <QFileDialog>
#include <QMainWindow>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <utility>

#include "app/CSplashWnd.h"
#include "ui/FileDialogRunner.h"

#include "AppTestSupport.h"

using namespace apptest;

namespace {

class SplashTest : public AppFixture {
protected:
    // Starts with the splash allowed.
    void StartWithSplash() {
        app_ = std::make_unique<CVarnelApp>();
        ASSERT_TRUE(app_->InitInstance({}));
        varnel::Services services = varnel::services();
        services.messages = &messages_;
        varnel::installServices(services);
    }
    // No splash goes by itself while a test runs: the test says when its time has passed.
    apptest::SplashClock clock_;
};

// Cancels every file dialog that opens while it lives and remembers the class of the
// first, so that a command that should not run cannot block the test.
class ModalWatch {
public:
    ModalWatch() {
        previous_ = varnel::ui::SetFileDialogRunner([this](QFileDialog& dialog) {
            if (opened_.isEmpty()) opened_ = QString::fromLatin1(dialog.metaObject()->className());
            dialog.reject();
            return QString();
        });
    }
    ~ModalWatch() { varnel::ui::SetFileDialogRunner(previous_); }
    QString opened() const { return opened_; }

private:
    varnel::ui::FileDialogRunner previous_;
    QString opened_;
};

}  // namespace

TEST_F(SplashTest, PictureIsCentredAndGoesAfterAboutTwoSeconds) {
    StartWithSplash();
    CSplashWnd* splash = CSplashWnd::activeSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->size(), QSize(520, 317));
    EXPECT_EQ(splash->splashBitmap().size(), QSize(520, 317));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_LE((splash->geometry().center() - screen.center()).manhattanLength(), 2);
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);

    EXPECT_EQ(clock_.asked(), 2002);
    QCoreApplication::processEvents();
    EXPECT_NE(CSplashWnd::activeSplash(), nullptr);
    clock_.pass();
    EXPECT_EQ(CSplashWnd::activeSplash(), nullptr);
}

TEST_F(SplashTest, TheFirstKeyOrClickOnlyDismissesIt) {
    StartWithSplash();
    ASSERT_NE(CSplashWnd::activeSplash(), nullptr);
    QTest::keyClick(&frame(), Qt::Key_N, Qt::ControlModifier);  // would be File New
    EXPECT_EQ(CSplashWnd::activeSplash(), nullptr);
    EXPECT_TRUE(app_->workbench().documents().empty());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    QTest::keyClick(&frame(), Qt::Key_N, Qt::ControlModifier);  // now it is
    EXPECT_EQ(app_->workbench().documents().size(), 1u);
    app_.reset();

    StartWithSplash();
    ASSERT_NE(CSplashWnd::activeSplash(), nullptr);
    QTest::mouseClick(frame().centralWidget(), Qt::LeftButton);
    EXPECT_EQ(CSplashWnd::activeSplash(), nullptr);
}

TEST_F(SplashTest, AnEmbeddedStartShowsNoSplash) {
    Start();  // "-Embedding"
    EXPECT_EQ(CSplashWnd::activeSplash(), nullptr);
}

TEST_F(SplashTest, CtrlOWhileShownOpensNoDialogAndCtrlThenOOpensOne) {
    StartWithSplash();
    // The main window has the keyboard, as it has on a desktop once it is shown.
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    ASSERT_NE(CSplashWnd::activeSplash(), nullptr);
    ModalWatch watch;
    QTest::keyClick(&frame(), Qt::Key_O, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(CSplashWnd::activeSplash(), nullptr);
    EXPECT_EQ(watch.opened(), "");

    app_.reset();
    StartWithSplash();
    ASSERT_NE(CSplashWnd::activeSplash(), nullptr);
    // Ctrl goes down first and takes the splash away; O with Ctrl held is then Ctrl+O.
    QTest::keyPress(&frame(), Qt::Key_Control);
    EXPECT_EQ(CSplashWnd::activeSplash(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    QTest::keyClick(&frame(), Qt::Key_O, Qt::ControlModifier);
    QTest::keyRelease(&frame(), Qt::Key_Control);
    EXPECT_EQ(watch.opened(), "QFileDialog");
    EXPECT_TRUE(app_->workbench().documents().empty());
}

TEST_F(SplashTest, MovingTheMouseOrReleasingAButtonOrKeyKeepsIt) {
    StartWithSplash();
    ASSERT_NE(CSplashWnd::activeSplash(), nullptr);
    QWidget* area = frame().centralWidget();
    QTest::mouseMove(area, QPoint(40, 40));
    QTest::mouseMove(area, QPoint(120, 90));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(120, 90));
    QTest::keyRelease(&frame(), Qt::Key_A);
    QWheelEvent wheel(QPointF(60, 60), area->mapToGlobal(QPointF(60, 60)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area, &wheel);
    QCoreApplication::processEvents();
    EXPECT_NE(CSplashWnd::activeSplash(), nullptr);
}

TEST_F(SplashTest, AClickOnAToolbarButtonWhileShownIsNotPerformed) {
    StartWithSplash();
    ASSERT_NE(CSplashWnd::activeSplash(), nullptr);
    QWidget* fresh = frame().toolBar()->widgetForAction(frame().action(57600));  // File New
    ASSERT_NE(fresh, nullptr);
    QTest::mouseClick(fresh, Qt::LeftButton);
    EXPECT_EQ(CSplashWnd::activeSplash(), nullptr);
    EXPECT_TRUE(app_->workbench().documents().empty());
    QTest::mouseClick(fresh, Qt::LeftButton);
    EXPECT_EQ(app_->workbench().documents().size(), 1u);
}

TEST_F(SplashTest, ItsGoingRepaintsTheMainWindowAtOnce) {
    StartWithSplash();
    ASSERT_NE(CSplashWnd::activeSplash(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    QCoreApplication::processEvents();
    // Counts the paints the main window receives during the hide itself,
    // without any event loop turning.
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } count;
    frame().installEventFilter(&count);
    CSplashWnd::HideSplash();
    frame().removeEventFilter(&count);
    EXPECT_GT(count.paints, 0);
    EXPECT_EQ(CSplashWnd::activeSplash(), nullptr);
}
