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
#include <functional>
#include <optional>
#include <QKeyEvent>

#include "AppTestSupport.h"
#include "PaintedProgress.h"
#include "app/CommandIds.h"
#include "io/ImportFileFixtures.h"
#include "ui/CDialog2.h"
#include "ui/CVarnelView.h"
#include "ui/ExchangeDialog.h"
#include "render/DrawReadout.h"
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

namespace {

// Confirms the parameter dialog, then `after` runs (with the dialog closed).
class ConfirmThen {
public:
    explicit ConfirmThen(std::function<void()> after)
        : previous_(varnel::ui::SetDialogRunner([after](varnel::ui::ExchangeDialog& dialog) {
              dialog.show();
              QTest::mouseClick(qobject_cast<QPushButton*>(dialog.Control(varnel::ui::kDialogOk)), Qt::LeftButton);
              after();
              return dialog.result();
          })) {}
    ~ConfirmThen() { varnel::ui::SetDialogRunner(std::move(previous_)); }

private:
    varnel::ui::DialogRunner previous_;
};

// Clicks the Cancel button beside the bar the first time the bar is painted.
class ClickCancel : public QObject {
public:
    ClickCancel() { QCoreApplication::instance()->installEventFilter(this); }
    ~ClickCancel() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!clicked && event->type() == QEvent::Paint && watched->objectName() == "progress1") {
            auto* bar = qobject_cast<QWidget*>(watched)->parentWidget();
            if (auto* cancel = bar->findChild<QPushButton*>("progressCancel")) {
                clicked = true;
                QTest::mouseClick(cancel, Qt::LeftButton);
            }
        }
        return false;
    }
    bool clicked = false;
};

std::vector<std::uint8_t> Samples(const CVarnel& record) {
    return {record.pBuffer.data(), record.pBuffer.data() + record.pBuffer.size()};
}

}  // namespace

// Esc (pressed while the analysis runs) or the Cancel button stops it: no document
// opens, the source is as it was and nothing is shown after the run's first box; the
// bar and the button are gone. Then the same command, not cancelled, opens its result.
TEST_F(ProgressDisplayTest, EscOrCancelAbandonsTheAnalysisAndOpensNothing) {
    Start({QString::fromLatin1(VARNEL_EXAMPLES) + "/demo.wav"});
    ASSERT_NE(active(), nullptr);
    CChildFrame* source = frame().activeFrame();
    Idle();
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Esc" : "Cancel");
        frame().mdiArea()->setActiveSubWindow(source);
        Idle();
        const std::size_t documents = app_->workbench().documents().size();
        const CVarnel& record = active()->record();
        const std::vector<std::uint8_t> before = Samples(record);
        messages_.clear();
        std::optional<ClickCancel> click;
        if (!escape) click.emplace();
        {
            ConfirmThen confirm([source, escape] {
                if (escape) {
                    QCoreApplication::postEvent(source, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                }
            });
            frame().Dispatch(cmd::MaximaTree);
        }
        if (click) {
            EXPECT_TRUE(click->clicked);
        }
        EXPECT_EQ(app_->workbench().documents().size(), documents);
        EXPECT_EQ(Samples(record), before);
        EXPECT_TRUE(record.pvdData.empty());
        ASSERT_EQ(messages_.shown().size(), 1u);  // "Huge size: ...", and not "New Huge size: ..."
        EXPECT_EQ(messages_.shown()[0].rfind("Huge size:", 0), 0u);
        EXPECT_EQ(source->statusBar()->findChild<QWidget*>("progress1"), nullptr);
        EXPECT_EQ(source->statusBar()->findChild<QWidget*>("progressCancel"), nullptr);
        Idle();
        EXPECT_EQ(app_->workbench().documents().size(), documents);
    }
    frame().mdiArea()->setActiveSubWindow(source);
    Idle();
    const std::size_t documents = app_->workbench().documents().size();
    ConfirmDialogs confirm;
    frame().Dispatch(cmd::MaximaTree);
    Idle();
    EXPECT_EQ(app_->workbench().documents().size(), documents + 1);
}

// A maxima tree made by the command knows where its stretch lay: its readout adds the
// source sample and time under the pointer, and its time ruler counts seconds. A
// tree opened from a file does not (its document does not say).
TEST_F(ProgressDisplayTest, ATreeMadeByTheCommandReadsOutInSourceTime) {
    Start({QString::fromLatin1(VARNEL_EXAMPLES) + "/demo.wav"});
    ASSERT_NE(active(), nullptr);
    Idle();
    std::uint32_t first = 0, interval = 0;
    {
        varnel::ui::DialogRunner previous = varnel::ui::SetDialogRunner([&](varnel::ui::ExchangeDialog& dialog) {
            dialog.show();
            if (auto* d = dynamic_cast<CDialog2*>(&dialog)) first = d->first, interval = d->interval;
            QTest::mouseClick(qobject_cast<QPushButton*>(dialog.Control(varnel::ui::kDialogOk)), Qt::LeftButton);
            return dialog.result();
        });
        frame().Dispatch(cmd::MaximaTree);
        varnel::ui::SetDialogRunner(std::move(previous));
    }
    Idle();
    ASSERT_GT(interval, 1u);
    CVarnelDoc& tree = *active();
    ASSERT_EQ(tree.record().wavHeader.formatTag, varnel::WAVE_FORMAT_VARNEL);
    CChildFrame& child = *frame().activeFrame();
    CVarnelView& view = *child.findChild<CVarnelView*>();
    QTest::mouseMove(&view, QPoint(120, 40));
    EXPECT_EQ(tree.notes.origin.first, first);
    EXPECT_EQ(tree.notes.origin.interval, interval);
    const std::string expected =
        varnel::ReadoutAt(tree.record(), view.span(), view.width(), view.height(), 120, 40, &tree.notes.origin);
    EXPECT_NE(expected.find(" s  sample "), std::string::npos) << expected;
    EXPECT_EQ(child.readoutText().toStdString(), expected);
}
