// The child frame's status line, refreshed in the idle pass after the view's update.
#include <QElapsedTimer>
#include <QStatusBar>

#include "AppTestSupport.h"
#include "app/CommandIds.h"

using namespace apptest;

namespace {
using StatusLineTest = AppFixture;
}

// The line is filled in the idle pass, so each open is followed by Idle() before the text is read.
TEST_F(StatusLineTest, TextsOfNewMonoAndStereoDocuments) {
    Start();
    app_->workbench().OpenDocumentFile();
    Idle();
    EXPECT_EQ(frame().activeFrame()->statusText(), "Samples:0 Chan:1 Bits:16 Freq:0 Maximums:0");
    EXPECT_EQ(app_->workbench().activeBuffer(), nullptr);  // published by the view, cleared by the frame

    app_->workbench().OpenDocumentFile(Write("m.wav", WavBytes(1, 16, 11025, Pcm16({0, 5, 0, -5}))));
    Idle();
    EXPECT_EQ(frame().activeFrame()->statusText(), "Samples:4 Chan:1 Bits:16 Freq:11025 Maximums:2");

    // The eight values are interleaved, left then right, so they make 8 / 2 = 4 samples per
    // channel, and Samples shows 4. The two maximum counts are left open: only their labels are
    // checked.
    app_->workbench().OpenDocumentFile(Write("s.wav", WavBytes(2, 16, 8000, Pcm16({0, 0, 5, 1, 0, 2, -5, 1}))));
    Idle();
    const QString text = frame().activeFrame()->statusText();
    EXPECT_TRUE(text.startsWith("Samples:4 Chan:2 Bits:16 Freq:8000 Max1:")) << text.toStdString();
    EXPECT_TRUE(text.contains(" Max2:")) << text.toStdString();
}

TEST_F(StatusLineTest, ARefreshWithoutPublishedBufferChangesNothing) {
    Start();
    app_->workbench().OpenDocumentFile(Write("m.wav", WavBytes(1, 16, 11025, Pcm16({0, 5, 0, -5}))));
    CChildFrame* child = frame().activeFrame();
    // Idle() is left out on purpose, since it would publish the buffer and fill the line. With the
    // buffer null, the direct refresh leaves the text empty, yet the workbench still holds this
    // child's status bar.
    app_->workbench().setActiveBuffer(nullptr);
    app_->workbench().refreshStatusLine(*child);
    EXPECT_EQ(child->statusText(), "");
    EXPECT_EQ(app_->workbench().statusBar(), child->statusBar());
}

TEST_F(StatusLineTest, TestCommandShowsAProgressBarAndLeavesTheLine) {
    Start();
    app_->workbench().OpenDocumentFile();
    Idle();
    CChildFrame* child = frame().activeFrame();
    const QString before = child->statusText();
    QElapsedTimer timer;
    timer.start();
    frame().Dispatch(cmd::Test);
    // Dispatch returns only when the command has run to its end, so the elapsed milliseconds cover
    // all of it. By then the progress bar must be gone from the status bar, which is looked up by
    // object name.
    EXPECT_GE(timer.elapsed(), 450);
    EXPECT_EQ(child->statusText(), before);
    EXPECT_EQ(child->statusBar()->findChild<QWidget*>("progress1"), nullptr);
}
