// Long commands show their progress bar over pane 0 of the active frame's status
// line. No event loop turns while a command runs, so the bar must be painted at each
// step to be seen moving; it is gone when the command returns.
#include <QMdiArea>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <algorithm>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "ui/ExchangeDialog.h"

using namespace apptest;

namespace {

// Records the value of every paint of a progress bar named "progress1", with the
// status bar it lies on.
class PaintedProgress : public QObject {
public:
    PaintedProgress() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintedProgress() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->objectName() == "progress1") {
            if (auto* bar = qobject_cast<QProgressBar*>(watched)) {
                values.push_back(bar->value());
                statusBar = qobject_cast<QStatusBar*>(bar->parentWidget());
                geometry = bar->geometry();
            }
        }
        return false;
    }
    std::vector<int> values;
    QStatusBar* statusBar = nullptr;
    QRect geometry;
};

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

void ExpectMovingBar(const PaintedProgress& painted, CChildFrame* frame, int atLeast) {
    ASSERT_FALSE(painted.values.empty());
    EXPECT_EQ(painted.statusBar, frame->statusBar());
    EXPECT_EQ(painted.geometry, frame->statusBar()->findChild<QWidget*>("pane0")->geometry());
    EXPECT_TRUE(std::is_sorted(painted.values.begin(), painted.values.end()));
    std::vector<int> distinct = painted.values;
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_GE(static_cast<int>(distinct.size()), atLeast);
    EXPECT_EQ(frame->statusBar()->findChild<QWidget*>("progress1"), nullptr);
}

}  // namespace

TEST_F(ProgressDisplayTest, TestCommandPaintsEveryStep) {
    Start();
    app_->workbench().OpenDocumentFile();
    Idle();
    PaintedProgress painted;
    frame().Dispatch(cmd::Test);
    ExpectMovingBar(painted, frame().activeFrame(), 100);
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
        ExpectMovingBar(painted, source, 10);
        EXPECT_EQ(app_->workbench().documents().size(), documents + 1) << command;
    }
}
