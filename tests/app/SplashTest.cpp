// The start-up picture: shown centred at its size, gone after about two seconds or at
// the first key or button press, which does nothing else.
#include <QElapsedTimer>
#include <QMainWindow>
#include <QScreen>
#include <QTest>

#include "AppTestSupport.h"
#include "app/CSplashWnd.h"

using namespace apptest;

namespace {

class SplashTest : public Workbench {
protected:
    // Starts with the splash allowed.
    void StartWithSplash() {
        app_ = std::make_unique<CVarnelApp>();
        ASSERT_TRUE(app_->InitInstance({}));
        varnel::Services services = varnel::services();
        services.messages = &messages_;
        varnel::installServices(services);
    }
};

}  // namespace

TEST_F(SplashTest, PictureIsCentredAndGoesAfterAboutTwoSeconds) {
    QElapsedTimer timer;
    timer.start();
    StartWithSplash();
    CSplashWnd* splash = CSplashWnd::activeSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->size(), QSize(520, 317));
    EXPECT_EQ(splash->splashBitmap().size(), QSize(520, 317));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_LE((splash->geometry().center() - screen.center()).manhattanLength(), 2);
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);

    QTest::qWait(1500);
    EXPECT_NE(CSplashWnd::activeSplash(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([] { return CSplashWnd::activeSplash() == nullptr; }, 3000));
    EXPECT_GE(timer.elapsed(), 2002);
}

TEST_F(SplashTest, TheFirstKeyOrClickOnlyDismissesIt) {
    StartWithSplash();
    ASSERT_NE(CSplashWnd::activeSplash(), nullptr);
    QTest::keyClick(&frame(), Qt::Key_N, Qt::ControlModifier);  // would be File New
    EXPECT_EQ(CSplashWnd::activeSplash(), nullptr);
    EXPECT_TRUE(app_->documents().empty());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    QTest::keyClick(&frame(), Qt::Key_N, Qt::ControlModifier);  // now it is
    EXPECT_EQ(app_->documents().size(), 1u);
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
