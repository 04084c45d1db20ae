// The main window's caption and where new document frames open.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTest>

#include "AppTestSupport.h"
#include "app/CommandIds.h"

using namespace apptest;

namespace {
using FrameLayoutTest = AppFixture;
}

TEST_F(FrameLayoutTest, CaptionNamesTheActiveDocument) {
    Start();
    EXPECT_EQ(frame().windowTitle(), "Varnel");
    CVarnelDoc* fresh = app_->workbench().OpenDocumentFile();
    Idle();
    EXPECT_EQ(frame().windowTitle(), "Varnel - Varnel1");
    app_->workbench().OpenDocumentFile(Write("m.wav", WavBytes(1, 16, 11025, Pcm16({0, 5, 0, -5}))));
    Idle();
    EXPECT_EQ(frame().windowTitle(), "Varnel - m.wav");
    frame().mdiArea()->setActiveSubWindow(fresh->frame());
    Idle();
    EXPECT_EQ(frame().windowTitle(), "Varnel - Varnel1");
    app_->workbench().CloseAllDocuments();
    Idle();
    EXPECT_EQ(frame().windowTitle(), "Varnel");
}

// However many documents open, each frame lies inside the MDI area, so that its
// status line can be seen; the first ones step down and to the right.
TEST_F(FrameLayoutTest, NewFramesCascadeInsideTheArea) {
    Start();
    frame().resize(900, 640);
    frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    std::vector<QPoint> corners;
    for (int i = 0; i < 12; ++i) {
        app_->workbench().OpenDocumentFile();
        Idle();
        QMdiSubWindow* child = frame().mdiArea()->currentSubWindow();
        const QRect area = frame().mdiArea()->viewport()->rect();
        EXPECT_TRUE(area.contains(child->geometry())) << i;
        corners.push_back(child->geometry().topLeft());
    }
    EXPECT_EQ(corners[0], QPoint(0, 0));
    EXPECT_EQ(corners[1], QPoint(24, 24));
    EXPECT_EQ(corners[2], QPoint(48, 48));
}
