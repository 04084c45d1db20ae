// Exploring a signal in the workbench: zoom keeps the sample under the pointer, the
// scroll bar follows the zoom, a zoomed view is what varnel-cli render draws of that
// span, a selection fills the Interval Parameters dialog and is all that Play plays,
// and Undo and Redo of Normalize give back the exact bytes and modified flag.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "analysis/StatusText.h"
#include "app/CommandIds.h"
#include "platform/headless/RasterSurface.h"
#include "platform/headless/ScriptedPlayer.h"
#include "render/DrawReadout.h"
#include "render/DrawSpan.h"
#include "ui/CDialog2.h"
#include "ui/CVarnelView.h"
#include "ui/ViewRuler.h"

#include "AppTestSupport.h"

using apptest::Pcm16;
using apptest::WavBytes;

namespace {

// Divisible by four, so two steps of Zoom In leave exactly 15,000 samples in view.
constexpr std::size_t kFrames = 60'000;

// Builds the same signal on each call: a sine of 4000, a spike of 3000 at each 1013th sample and a
// small ramp of 0 to 240. The sum stays at or below 4000 + 3000 + 240 = 7240, so the cast to 16
// bits can't overflow and Normalize has room to change the samples.
std::vector<std::int16_t> Tone() {
    std::vector<std::int16_t> samples(kFrames);
    for (std::size_t i = 0; i < kFrames; ++i)
        samples[i] = static_cast<std::int16_t>(std::sin(static_cast<double>(i) * 0.013) * 4000.0 +
                                               (i % 1013 == 0 ? 3000 : 0) + static_cast<double>(i % 7) * 40.0);
    return samples;
}

// Sends one wheel event at column x, halfway down the widget. Qt counts 120 units for a usual
// wheel notch, so 2 notches give a delta of 240; positive values turn the wheel up. sendEvent
// delivers the event before it returns, so callers can check the widget at once.
void Wheel(QWidget& widget, int x, int notches, Qt::KeyboardModifiers modifiers) {
    const QPointF at(x, widget.height() / 2);
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

// Copies the bytes after the header, so comparisons cover the samples alone and a saved result
// stays as it was when the record changes later. The buffer must hold at least kHeaderSize bytes.
// The two pointers in braces select the vector's range constructor.
std::vector<std::uint8_t> Payload(const CVarnel& record) {
    return {record.pBuffer.data() + varnel::kHeaderSize, record.pBuffer.data() + record.pBuffer.size()};
}

// Adds the tone document to the application fixture. Tests call Start first and then OpenTone,
// which needs the running main frame.
class ExploreTest : public apptest::AppFixture {
protected:
    // Writes the tone to a file, opens it and returns the view of the now active frame. The
    // reference is good only while that frame stays open.
    CVarnelView& OpenTone() {
        path_ = Write("tone.wav", WavBytes(1, 16, 11025, Pcm16(Tone())));
        app_->workbench().OpenDocumentFile(path_);
        Idle();
        CVarnelView& view = *frame().activeView();
        // Size the top-level window first, then maximize the child in it and let the layout run.
        // Tests turn pixel columns into samples, so the view's width must be settled before they
        // read it.
        view.window()->resize(700, 400);
        frame().activeFrame()->showMaximized();
        QCoreApplication::processEvents();
        return view;
    }
    // Set by OpenTone and empty before it. Kept so that a test can hand varnel-cli the very file
    // the view shows.
    QString path_;
};

}  // namespace

TEST_F(ExploreTest, ZoomKeepsTheSampleUnderThePointerAndStopsAtASamplePerEightPixels) {
    Start();
    CVarnelView& view = OpenTone();
    ASSERT_TRUE(view.fitted());
    const int width = view.width();
    // The first four steps zoom in by 1 + 2 + 1 + 1 = 5 notches, so the steps of -1 and -2 have
    // room to zoom out without getting back to the fitted view, where the span could stop
    // changing. The columns include some close to both edges, where keeping the anchor is hardest.
    struct Step {
        int x;
        int notches;  // Ctrl+wheel: up zooms in, down out
    } steps[] = {{width / 2, 1}, {width / 3, 2}, {width - 10, 1}, {17, 1}, {width / 2, -1}, {width / 4, -2}, {5, 3}};
    for (const Step& s : steps) {
        // Taken before the wheel turns, since the same column is asked again afterwards and must
        // give the same sample.
        const std::uint64_t anchor = view.PositionAt(s.x);
        const varnel::Span before = view.span();
        Wheel(view, s.x, s.notches, Qt::ControlModifier);
        const varnel::Span after = view.span();
        EXPECT_NE(after, before) << s.x << " " << s.notches;
        EXPECT_EQ(view.PositionAt(s.x), anchor) << s.x << " " << s.notches;
        // Works out the anchor's column from the span alone, independently of PositionAt. With a
        // width of 700 and a span from 1000 to 8000, sample 2000 lies at 1000 * 700 / 7000 =
        // column 100.
        const double column = static_cast<double>(anchor - after.from) * width / static_cast<double>(after.to - after.from);
        // The anchor may be off by one pixel, or by the width of one sample where samples are
        // wider than that: 100 samples over 700 columns allow 7 pixels.
        EXPECT_LE(std::fabs(column - s.x),
                  std::max(1.0, static_cast<double>(width) / static_cast<double>(after.to - after.from)));
    }
    // Each step halves the span, and 60,000 halved 20 times is less than one sample, so the limit
    // is certain to be reached. The steps beyond it must leave the span at its narrowest.
    for (int i = 0; i < 20; ++i) frame().Dispatch(cmd::ZoomIn);
    EXPECT_EQ(view.span().to - view.span().from, varnel::NarrowestSpan(width));
    frame().Dispatch(cmd::ZoomToFit);
    EXPECT_TRUE(view.fitted());
    EXPECT_EQ(view.span(), (varnel::Span{0, kFrames}));
}

TEST_F(ExploreTest, TheScrollBarFollowsTheZoomAndTheWheelHomeAndEndScroll) {
    Start();
    CVarnelView& view = OpenTone();
    QScrollBar& bar = *view.scrollBar();
    // A fitted view shows the whole signal and has nothing to scroll.
    EXPECT_FALSE(bar.isVisible());
    frame().Dispatch(cmd::ZoomIn);
    frame().Dispatch(cmd::ZoomIn);
    QCoreApplication::processEvents();
    ASSERT_TRUE(bar.isVisible());
    // The bar counts in samples: its value is the first one shown and its page is the length of
    // the span. The maximum is therefore the total less one page. With 15,000 of 60,000 samples in
    // view it is 45,000, and at that value the span ends exactly at the last sample.
    auto expectBarMatches = [&] {
        const varnel::Span shown = view.span();
        EXPECT_EQ(bar.maximum(), static_cast<int>(kFrames - (shown.to - shown.from)));
        EXPECT_EQ(bar.value(), static_cast<int>(shown.from));
        EXPECT_EQ(bar.pageStep(), static_cast<int>(shown.to - shown.from));
    };
    expectBarMatches();
    EXPECT_EQ(view.span().to - view.span().from, kFrames / 4);

    // Now the other direction, where the bar moves the view. 1000 lies within the bar's range of 0
    // to 45,000, so it isn't clamped.
    bar.setValue(1000);
    EXPECT_EQ(view.span().from, 1000u);
    const varnel::Span moved = view.span();
    Wheel(view, 100, -1, Qt::NoModifier);  // down scrolls on
    EXPECT_GT(view.span().from, moved.from);
    expectBarMatches();
    view.setFocus();
    // The end of a span is exclusive, so at the far right it equals kFrames and not kFrames - 1.
    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_EQ(view.span().to, kFrames);
    expectBarMatches();
    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_EQ(view.span().from, 0u);
    expectBarMatches();
    frame().Dispatch(cmd::ZoomToFit);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar.isVisible());
}

// The grab of the zoomed view, as a PNG, is byte for byte the file varnel-cli render
// writes for that span and size: for a signal with the envelope on and off, and for a
// maxima tree, which zooms along its positions.
TEST_F(ExploreTest, AZoomedViewIsWhatRenderDrawsOfItsSpan) {
    Start();
    // Compares four zoom levels of a view with the command line's picture of the same span, size
    // and envelope setting. ViewEnvelope toggles, so it is dispatched only when the view differs
    // from the setting wanted.
    auto expectZoomsRendered = [&](CVarnelView& view, const QString& path, bool envelope) {
        if (view.envelope() != envelope) frame().Dispatch(cmd::ViewEnvelope);
        // A pass ends zoomed in, so the next one has to start from the fitted view again.
        frame().Dispatch(cmd::ZoomToFit);
        for (int zoom = 0; zoom < 4; ++zoom) {
            if (zoom > 0) Wheel(view, view.width() / 3, 2, Qt::ControlModifier);
            QCoreApplication::processEvents();
            const QImage grab = view.grab().toImage().convertToFormat(QImage::Format_RGB888);
            std::vector<std::uint8_t> rgb;
            // QImage pads its rows to a multiple of four bytes, so only the 3 * width bytes of
            // pixels are taken from each. A row 701 pixels wide has 2103 of them in a line of
            // 2104.
            for (int y = 0; y < grab.height(); ++y)
                rgb.insert(rgb.end(), grab.constScanLine(y), grab.constScanLine(y) + 3 * grab.width());
            // A blank view would match a blank picture, so a black component has to occur before
            // the comparison means anything.
            EXPECT_NE(std::count(rgb.begin(), rgb.end(), std::uint8_t{0}), 0) << "something is drawn";
            const varnel::Span shown = view.span();
            const std::string out = (dir_.path() + "/zoomed.png").toStdString();
            std::string command = std::string(VARNEL_CLI) + " render --width " + std::to_string(grab.width()) +
                                  " --height " + std::to_string(grab.height()) + " --from " +
                                  std::to_string(shown.from) + " --to " + std::to_string(shown.to) +
                                  (envelope ? " --envelope " : " ") + path.toStdString() + " -o " + out;
            // A failed assertion leaves only this lambda, not the test, so later calls still run.
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
            std::ifstream file(out, std::ios::binary);
            const std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(file), {}};
            // The grab goes through the encoder as well, so equal files mean equal pixels and
            // equal dimensions.
            EXPECT_EQ(png, varnel::EncodePng(grab.width(), grab.height(), rgb)) << command;
        }
    };
    CVarnelView& tone = OpenTone();
    for (const bool envelope : {true, false}) expectZoomsRendered(tone, path_, envelope);

    const QString tree = dir_.path() + "/tree.wav";
    const std::string make = std::string(VARNEL_CLI) + " maxima-tree --first 0 --length 4096 --interval 8 --levels 24 " +
                             path_.toStdString() + " -o " + tree.toStdString() + " > /dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    app_->workbench().OpenDocumentFile(tree);
    Idle();
    frame().activeFrame()->showMaximized();
    QCoreApplication::processEvents();
    CVarnelView& treeView = *frame().activeView();
    // If the tree hadn't become the active document, the checks below would merely repeat those of
    // the tone.
    ASSERT_NE(&treeView, &tone);
    expectZoomsRendered(treeView, tree, false);
    // The last pass ended zoomed in. A view still fitted here would mean that the tree had ignored
    // the wheel.
    EXPECT_FALSE(treeView.fitted());
}

TEST_F(ExploreTest, ASelectionFillsTheIntervalDialogAndIsAllThatPlayPlays) {
    Start();
    CVarnelView& view = OpenTone();
    frame().Dispatch(cmd::ZoomIn);
    const int x0 = 100, x1 = 300;
    QTest::mousePress(&view, Qt::LeftButton, Qt::ShiftModifier, QPoint(x0, 50));
    QTest::mouseMove(&view, QPoint(x1, 60));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::ShiftModifier, QPoint(x1, 60));
    // The samples under both ends of the drag belong to the selection. Since a span's end is
    // exclusive, the one under x1 needs the + 1.
    const varnel::Span expected{view.PositionAt(x0), view.PositionAt(x1) + 1};
    ASSERT_EQ(view.selection(), expected);
    EXPECT_EQ(view.guideY, -1);  // no guide line: the button selected

    std::uint32_t first = 0, length = 0;
    // Starts at a value the check below doesn't accept, so a dialog that never appears makes the
    // test fail.
    int defaultMode = -1;
    {
        // Stands in for showing the dialog: it copies the fields the command has filled in and
        // cancels, so no tree is computed. Other kinds of dialog are cancelled unread.
        varnel::ui::DialogRunner runner = [&](varnel::ui::ExchangeDialog& dialog) {
            if (auto* interval = dynamic_cast<CDialog2*>(&dialog)) {
                first = interval->first;
                length = interval->length;
                defaultMode = interval->defaultMode;
            }
            return varnel::ui::kDialogCancel;
        };
        const varnel::ui::DialogRunner previous = varnel::ui::SetDialogRunner(runner);
        frame().Dispatch(cmd::MaximaTree);
        // The runner refers to local variables of this test and must not stay installed after it.
        varnel::ui::SetDialogRunner(previous);
    }
    EXPECT_EQ(first, expected.from);
    EXPECT_EQ(length, expected.to - expected.from);
    EXPECT_EQ(defaultMode, 0);

    varnel::ScriptedPlayer player;
    // A copy of the current services with only the player exchanged, so everything else works as
    // before.
    varnel::Services services = varnel::services();
    services.player = &player;
    const varnel::Services previous = varnel::installServices(services);
    CVarnelDoc& doc = *active();
    frame().Dispatch(cmd::Play);
    const std::vector<std::uint8_t> all = Payload(doc.record());
    // Samples take two bytes in this mono signal, so the span is doubled to get byte offsets:
    // samples 100 to 300 would be bytes 200 to 600.
    EXPECT_EQ(player.sound(), std::vector<std::uint8_t>(all.begin() + 2 * expected.from, all.begin() + 2 * expected.to));
    EXPECT_TRUE(doc.PlayPosition().has_value());
    frame().Dispatch(cmd::Play);  // stops
    EXPECT_FALSE(player.playing());

    // Zoom to Selection shows just the selection.
    frame().Dispatch(cmd::ZoomToSelection);
    EXPECT_EQ(view.span(), expected);
    frame().Dispatch(cmd::ZoomOut);
    // Zooming changes the span shown and must leave the selection alone.
    ASSERT_EQ(view.selection(), expected);

    // Shift+click extends the selection; Esc clears it and Play plays everything.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ShiftModifier, QPoint(x1 + 100, 50));
    // The start stays where the drag put it; only the end moves, to just after the sample under
    // the click.
    EXPECT_EQ(view.selection(), (varnel::Span{expected.from, view.PositionAt(x1 + 100) + 1}));
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.selection().has_value());
    frame().Dispatch(cmd::Play);
    EXPECT_EQ(player.sound(), all);
    EXPECT_TRUE(doc.PlayPosition().has_value());
    frame().Dispatch(cmd::Play);
    EXPECT_FALSE(doc.PlayPosition().has_value());
    // The player is local to this test, so the former services go back in before it is destroyed.
    varnel::installServices(previous);
}

TEST_F(ExploreTest, UndoAndRedoOfNormalizeGiveTheExactBytesAndNameTheStep) {
    Start();
    OpenTone();
    CVarnelDoc& doc = *active();
    const std::vector<std::uint8_t> before = Payload(doc.record());
    // The menu texts and enabled states are refreshed by UpdateMenus, so it is called before they
    // are checked.
    frame().UpdateMenus();
    EXPECT_FALSE(frame().action(cmd::EditUndo)->isEnabled());
    EXPECT_EQ(frame().action(cmd::EditUndo)->text(), "&Undo\tCtrl+Z");

    frame().Dispatch(cmd::Normalize);
    const std::vector<std::uint8_t> after = Payload(doc.record());
    // If Normalize left the bytes alone, the comparisons after Undo and Redo would prove nothing.
    ASSERT_NE(after, before);
    EXPECT_TRUE(doc.IsModified());
    frame().UpdateMenus();
    EXPECT_TRUE(frame().action(cmd::EditUndo)->isEnabled());
    EXPECT_EQ(frame().action(cmd::EditUndo)->text(), "&Undo Normalize\tCtrl+Z");
    EXPECT_FALSE(frame().action(cmd::EditRedo)->isEnabled());
    // The status line follows the change of the samples.
    Idle();
    EXPECT_EQ(frame().activeFrame()->statusText().toStdString(), varnel::StatusLineText(doc.operand()));

    frame().Dispatch(cmd::EditUndo);
    EXPECT_EQ(Payload(doc.record()), before);
    // The document was unmodified before the step, so undoing it has to bring back that state
    // along with the bytes.
    EXPECT_FALSE(doc.IsModified());
    frame().UpdateMenus();
    EXPECT_EQ(frame().action(cmd::EditRedo)->text(), "&Redo Normalize\tCtrl+Shift+Z");
    EXPECT_FALSE(frame().action(cmd::EditUndo)->isEnabled());

    // Redo goes through the keyboard here, which also covers the shortcut named in the menu text.
    QTest::keyClick(&frame(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Payload(doc.record()), after);
    EXPECT_TRUE(doc.IsModified());
}

// In the workbench the envelope is on; off, at Zoom to Fit, the view shows exactly
// the record's own drawing.
TEST_F(ExploreTest, TheEnvelopeIsOnAndOffGivesTheRecordsOwnDrawing) {
    Start();
    CVarnelView& view = OpenTone();
    // Draws the expected picture at the view's present size without using the view: with the
    // envelope through DrawSpan over the whole signal, without it through the record's own Draw.
    auto drawn = [&](bool envelope) {
        varnel::RasterSurface surface(view.width(), view.height());
        if (envelope)
            varnel::DrawSpan(active()->operand(), surface, 0, 0, view.width(), view.height(), {0, kFrames}, true);
        else
            active()->operand().Draw(surface, 0, 0, view.width(), view.height());
        QImage image(view.width(), view.height(), QImage::Format_RGB888);
        // Rows are copied one by one because the surface packs them at 3 * width bytes, while
        // QImage may pad the end of each.
        for (int y = 0; y < view.height(); ++y)
            std::memcpy(image.scanLine(y), surface.rgb().data() + 3 * y * view.width(), 3 * view.width());
        return image;
    };
    EXPECT_TRUE(view.envelope());
    EXPECT_EQ(view.grab().toImage().convertToFormat(QImage::Format_RGB888), drawn(true));
    frame().Dispatch(cmd::ViewEnvelope);
    frame().UpdateMenus();
    EXPECT_FALSE(frame().action(cmd::ViewEnvelope)->isChecked());
    EXPECT_EQ(view.grab().toImage().convertToFormat(QImage::Format_RGB888), drawn(false));
}

// The rulers stand left of and under the drawing, which is what they leave; View >
// Rulers hides them and the drawing takes their room. The status line's second pane
// reads out what lies under the pointer.
TEST_F(ExploreTest, RulersLeaveTheDrawingItsAreaAndTheReadoutFollowsThePointer) {
    Start();
    CVarnelView& view = OpenTone();
    CChildFrame& child = *frame().activeFrame();
    // The view's parent, against which the positions of view and rulers are measured.
    const QWidget& body = *view.parentWidget();
    ASSERT_TRUE(child.rulersShown());
    EXPECT_TRUE(child.amplitudeRuler()->isVisible());
    EXPECT_EQ(view.x(), child.amplitudeRuler()->width());
    EXPECT_EQ(child.timeRuler()->y(), view.y() + view.height());
    const int withRulers = view.width();
    frame().UpdateMenus();
    EXPECT_TRUE(frame().action(cmd::ViewRulers)->isChecked());

    const std::string statusBefore = child.statusText().toStdString();
    QTest::mouseMove(&view, QPoint(120, 40));
    const std::string expected =
        varnel::ReadoutAt(active()->record(), view.span(), view.width(), view.height(), 120, 40);
    // Makes sure that the point lies on a sample; otherwise two empty readouts could match.
    EXPECT_NE(expected.find("sample "), std::string::npos);
    EXPECT_EQ(child.readoutText().toStdString(), expected);
    EXPECT_EQ(child.statusText().toStdString(), statusBefore);
    QEvent leave(QEvent::Leave);
    // The leave event is sent directly, since the pointer isn't really moved out of the view.
    QApplication::sendEvent(&view, &leave);
    EXPECT_TRUE(child.readoutText().isEmpty());

    EXPECT_TRUE(child.timeRuler()->seconds());
    // A click on the time ruler switches its unit away from seconds.
    QTest::mouseClick(child.timeRuler(), Qt::LeftButton);
    EXPECT_FALSE(child.timeRuler()->seconds());

    frame().Dispatch(cmd::ViewRulers);
    QCoreApplication::processEvents();
    EXPECT_FALSE(child.rulersShown());
    EXPECT_EQ(view.x(), 0);
    EXPECT_EQ(view.width(), body.width());
    // Checked apart from the parent's width, to show that the drawing really gained the rulers'
    // room.
    EXPECT_GT(view.width(), withRulers);
    frame().UpdateMenus();
    EXPECT_FALSE(frame().action(cmd::ViewRulers)->isChecked());
}

// A signal with fewer samples than the view has columns (a Tree Histogram's 192) is
// drawn stretched across the whole view, where the record's own drawing leaves it blank.
TEST_F(ExploreTest, AShortSignalIsStretchedAcrossTheView) {
    Start();
    std::vector<std::int16_t> samples(192);
    // Neighbouring samples swing between 9000 and -9000, so a line through them leaves ink all
    // along its way.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i % 2 ? 9000 : -9000);
    app_->workbench().OpenDocumentFile(Write("short.wav", WavBytes(1, 16, 11025, Pcm16(samples))));
    Idle();
    frame().activeFrame()->showMaximized();
    QCoreApplication::processEvents();
    CVarnelView& view = *frame().activeView();
    // With 192 columns or fewer the signal wouldn't need stretching and the test would miss its
    // case.
    ASSERT_GT(view.width(), 192);
    for (const bool envelope : {true, false}) {
        if (view.envelope() != envelope) frame().Dispatch(cmd::ViewEnvelope);
        const QImage grab = view.grab().toImage();
        // Tells whether column x holds at least one pixel that isn't white.
        auto inked = [&](int x) {
            for (int y = 0; y < grab.height(); ++y)
                if (grab.pixel(x, y) != qRgb(255, 255, 255)) return true;
            return false;
        };
        // Looks at the left edge, the middle and just before the right edge. At one column per
        // sample the drawing would end at column 191, so in a view 640 wide both column 320 and
        // column 638 would stay white.
        EXPECT_TRUE(inked(0)) << envelope;
        EXPECT_TRUE(inked(view.width() / 2)) << envelope;
        EXPECT_TRUE(inked(view.width() - 2)) << envelope;  // a line leaves out its last point
    }
}
