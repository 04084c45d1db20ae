// Long commands show their progress bar over pane 0 of the active frame's status
// line (the main frame's while no document window is open). No event loop turns while
// a command runs, so the bar must be painted at each step to be seen moving; it is
// gone when the command returns.
#include <QMdiArea>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <algorithm>

#include "AppTestSupport.h"
#include "PaintedProgress.h"
#include "app/CommandIds.h"
#include "io/ImportFileFixtures.h"
#include "ui/ExchangeDialog.h"
#include "ui/WorkbenchFixture.h"

using namespace apptest;

namespace {

// Confirms the parameter dialog with the values it proposes.
class ConfirmDialogs {
public:
    ConfirmDialogs()
        : previous_(varnel::ui::SetDialogRunner([](varnel::ui::ExchangeDialog& dialog) {
              dialog.show();
              QTest::mouseClick(qobject_cast<QPushButton*>(dialog.Control(varnel::ui::kDialogOk)), Qt::LeftButton);
              return dialog.result();
          })) {}
    ~ConfirmDialogs() { varnel::ui::SetDialogRunner(std::move(previous_)); }

private:
    varnel::ui::DialogRunner previous_;
};

using ProgressDisplayTest = AppFixture;

void ExpectMovingBar(const PaintedProgress& painted, QStatusBar* statusBar, int atLeast) {
    ASSERT_FALSE(painted.values.empty());
    EXPECT_EQ(painted.statusBar, statusBar);
    EXPECT_EQ(painted.geometry, statusBar->findChild<QWidget*>("pane0")->geometry());
    EXPECT_TRUE(std::is_sorted(painted.values.begin(), painted.values.end()));
    std::vector<int> distinct = painted.values;
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_GE(static_cast<int>(distinct.size()), atLeast);
    EXPECT_EQ(statusBar->findChild<QWidget*>("progress1"), nullptr);
}

}  // namespace

TEST_F(ProgressDisplayTest, TestCommandPaintsEveryStep) {
    Start();
    app_->workbench().OpenDocumentFile();
    Idle();
    PaintedProgress painted;
    frame().Dispatch(cmd::Test);
    ExpectMovingBar(painted, frame().activeFrame()->statusBar(), 100);
    EXPECT_EQ(painted.values.back(), 100);
}

TEST_F(ProgressDisplayTest, MaximaTreeAndFullHistogramOfTheDemoPaintAMovingBar) {
    Start({QString::fromLatin1(VARNEL_EXAMPLES) + "/demo.wav"});
    ASSERT_NE(active(), nullptr);
    CChildFrame* source = frame().activeFrame();
    Idle();
    ConfirmDialogs confirm;
    for (int command : {cmd::MaximaTree, cmd::FullHistogram}) {
        frame().mdiArea()->setActiveSubWindow(source);
        Idle();
        const std::size_t documents = app_->workbench().documents().size();
        PaintedProgress painted;
        frame().Dispatch(command);
        ExpectMovingBar(painted, source->statusBar(), 10);
        EXPECT_EQ(app_->workbench().documents().size(), documents + 1) << command;
    }
}

// File > Import of a long recording into an empty workbench paints its bar over the
// main frame's status line (no document window has one yet); with a document open,
// over the active window's.
TEST_F(ProgressDisplayTest, LongImportPaintsAMovingBarWithOrWithoutADocument) {
    const std::string path = testfx::TestScratchPath("long.wav");
    iofx::WriteSound(path, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 48000, std::vector<int>(1200000, 1 << 20));
    Start();
    Idle();
    for (const bool withDocument : {false, true}) {
        SCOPED_TRACE(withDocument ? "a document open" : "no document");
        if (withDocument) {
            app_->workbench().OpenDocumentFile(QString::fromLatin1(VARNEL_EXAMPLES) + "/demo.wav");
            Idle();
        }
        QStatusBar* statusBar = withDocument ? frame().activeFrame()->statusBar() : frame().statusBar();
        const std::size_t documents = app_->workbench().documents().size();
        PaintedProgress painted;
        uitest::AnswerFileDialog(QString::fromStdString(path));
        frame().Dispatch(cmd::FileImport);
        ExpectMovingBar(painted, statusBar, 10);
        ASSERT_EQ(app_->workbench().documents().size(), documents + 1);
        EXPECT_EQ(app_->workbench().documents().back()->record().wavHeader.dataSize, 2u * 1200000);
        Idle();
    }
}
