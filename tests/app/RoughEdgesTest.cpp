// The workbench's rough edges, mended, one case each on a real workbench: the zoom
// keys zoom about the pointer, the readout follows every change of the view, the undo
// history says when it drops a step, a dropped FLAC opens through Import, Stop and
// Esc end playback, the selection is read out, long files count h:mm:ss.fff,
// imported EEG reads in its physical units, the readout fits a tiled window, the
// caption carries the modified marker and F1 shows the guide inside the workbench.
// (Export Picture's rulers: ExportCommandsTest.) And the informational boxes of the
// tree analyses go to the status line when asked, a setting remembered between runs.
#include <QCursor>
#include <QLabel>
#include <QMdiArea>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <cmath>
#include <functional>

#include "app/CommandIds.h"
#include "io/ImportFileFixtures.h"
#include "io/Picture.h"
#include "io/SvgSurface.h"
#include "platform/headless/ScriptedPlayer.h"
#include "render/DrawReadout.h"
#include "render/DrawZoom.h"
#include "render/ResultAxes.h"
#include "ui/KeptMessages.h"
#include "ui/WorkbenchFixture.h"

using uitest::Click;
using uitest::ControlOf;
using uitest::ScopedRunner;
using varnel::ui::ExchangeDialog;
using varnel::ui::kDialogOk;

namespace {

// Runs a table of independent checks on one workbench. A check typically opens a generated signal
// with OpenSignal, acts through menu commands or the view's own methods, and then reads the
// frame's labels, comparing them with fixed text or with what Expected computes from the record.
// The checks share the fixture's app_ and messages_, so the loop clears the messages before a
// check and closes the documents after it. The second test instead rebuilds the application twice,
// and its second turn depends on the setting the first turn stored.
class RoughEdges : public uitest::ViewFixture {
public:
    // The cases below reach the workbench through the fixture.
    using uitest::ViewFixture::app_;
    using uitest::ViewFixture::messages_;

    // A mono 16-bit signal of `frames` samples at `rate`, opened and adopted.
    CChildFrame* OpenSignal(const std::string& name, std::size_t frames, std::uint32_t rate) {
        std::vector<std::int16_t> samples(frames);
        // The sine spans -8000 to 8000 and the sawtooth of i % 13 adds 0 to 600, so the sum stays
        // within -8000 to 8600 and the cast to 16 bits cannot overflow.
        for (std::size_t i = 0; i < frames; ++i)
            samples[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.05) + static_cast<double>(i % 13) * 50);
        const std::string path = importfx::ScratchPath(name);
        importfx::WriteBytes(path, importfx::WavBytes(1, 16, rate, importfx::Words(samples)));
        OpenFile(path);
        // The idle step has to come before the frame is taken, because it is what lets the new
        // document settle in the workbench.
        app_->workbench().OnIdle();
        CChildFrame* frame = app_->mainFrame()->activeFrame();
        // The checks use pixel positions such as 450 and 40, so the frame gets a fixed size, and
        // the pending events are handled before a caller asks the view for its width.
        frame->resize(900, 500);
        QCoreApplication::processEvents();
        return frame;
    }
    CMainFrame& Main() { return *app_->mainFrame(); }
    // Leaves the pointer at (x, y). A check can therefore call this once, change the view, and
    // read readoutText() again for the same spot without moving the mouse.
    static std::string Readout(CChildFrame* frame, int x, int y) {
        QTest::mouseMove(frame->view(), QPoint(x, y));
        return frame->readoutText().toStdString();
    }
    // Computes the text afresh from the record, the view's present span and size, and the origin
    // and decibel setting that decide the units. A label left over from an earlier state of the
    // view therefore differs from it.
    static std::string Expected(CChildFrame* frame, int x, int y) {
        CVarnelView* view = frame->view();
        return varnel::ReadoutAt(frame->document()->record(), view->span(), view->width(), view->height(), x, y,
                                 &frame->document()->notes.origin, view->decibels());
    }
};

TEST_F(RoughEdges, EachIsMended) {
    struct Case {
        const char* what;
        // Receives the fixture by reference, which is why the fixture makes app_ and messages_
        // public: a captureless lambda has no other way to them.
        std::function<void(RoughEdges&)> check;
    };
    const Case cases[] = {
        {"zoom keys keep the sample under the pointer, else the middle",
         [](RoughEdges& t) {
             CChildFrame* frame = t.OpenSignal("zoom.wav", 60000, 11025);
             CVarnelView* view = frame->view();
             view->activateWindow();
             // A fifth across is well off the middle, so a zoom about the middle would move
             // another sample under x and fail the comparison below.
             const int x = view->width() / 5;
             // The zoom command carries no mouse position, so the real cursor is placed over the
             // view. PointerColumn confirms that the view sees it there before the zoom relies on
             // it.
             QCursor::setPos(view->mapToGlobal(QPoint(x, 30)));
             ASSERT_EQ(view->PointerColumn(), x);
             const std::uint64_t under = view->PositionAt(x);
             t.Main().Dispatch(cmd::ZoomIn);
             EXPECT_FALSE(view->fitted());
             // Positions are unsigned, so they are made signed before subtracting; otherwise a
             // difference of -1 would wrap to a huge number. One sample of slack allows for
             // rounding between columns and samples.
             EXPECT_LE(std::llabs(static_cast<long long>(view->PositionAt(x)) - static_cast<long long>(under)), 1);
             // Fifty pixels past the right and bottom edges puts the cursor outside the view.
             // PointerColumn then gives -1, and the next zoom has to hold the middle instead.
             QCursor::setPos(view->mapToGlobal(QPoint(view->width() + 50, view->height() + 50)));
             ASSERT_EQ(view->PointerColumn(), -1);
             const std::uint64_t middle = view->PositionAt(view->width() / 2);
             t.Main().Dispatch(cmd::ZoomIn);
             EXPECT_LE(std::llabs(static_cast<long long>(view->PositionAt(view->width() / 2)) - static_cast<long long>(middle)), 1);
         }},
        {"the readout follows zoom, scroll and undo",
         [](RoughEdges& t) {
             CChildFrame* frame = t.OpenSignal("follow.wav", 60000, 11025);
             // The only mouse move of this check. Later changes of the readout must come from the
             // view itself.
             const std::string before = Readout(frame, 200, 40);
             frame->view()->ZoomIn();  // about the middle: another sample under the pointer
             EXPECT_NE(frame->readoutText().toStdString(), before);
             EXPECT_EQ(frame->readoutText().toStdString(), Expected(frame, 200, 40));
             frame->view()->ScrollToEnd();
             EXPECT_EQ(frame->readoutText().toStdString(), Expected(frame, 200, 40));
             frame->view()->onNormalize();
             frame->view()->onUndo();
             // Normalize changes the sample values and undo restores them, so the label must have
             // followed the record's contents as well as the span.
             EXPECT_EQ(frame->readoutText().toStdString(), Expected(frame, 200, 40));
         }},
        {"the undo history says when it drops a step",
         [](RoughEdges& t) {
             CChildFrame* frame = t.OpenSignal("undo.wav", 4000, 11025);
             CVarnelDoc* doc = frame->document();
             const std::uint64_t snapshot = doc->record().pBuffer.size();
             // The limits are scaled to the size of this record's buffer, so a handful of edits is
             // enough to reach them: three steps fit and the fourth does not.
             doc->history = varnel::EditHistory(snapshot + 10, 2 * snapshot);
             for (int i = 0; i < 3; ++i) frame->view()->onDerivative();
             EXPECT_EQ(doc->history.steps(), 3u);
             EXPECT_EQ(frame->statusBar()->currentMessage(), "");
             frame->view()->onAdjustZero();
             // Four edits have been made, three Derivative and one Adjust Zero, yet the count is
             // still 3 because the oldest step was given up.
             EXPECT_EQ(doc->history.steps(), 3u);
             // The message names the step that was lost, the first Derivative, and not the Adjust
             // Zero that pushed it out.
             EXPECT_EQ(frame->statusBar()->currentMessage(),
                       "Undo dropped its oldest step, Derivative, to stay within its budget.");
         }},
        {"a dropped FLAC opens through Import",
         [](RoughEdges& t) {
             const std::string flac = importfx::ScratchPath("take.flac");
             std::vector<int> ints(3000);
             // A ramp that repeats after 100 samples. Its top, 99 * 20000000 = 1980000000, still
             // fits an int, whose limit is 2147483647.
             for (std::size_t i = 0; i < ints.size(); ++i) ints[i] = static_cast<int>((i % 100) * 20000000);
             iofx::WriteSound(flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 8000, ints);
             QMimeData data;
             data.setUrls({QUrl::fromLocalFile(QString::fromStdString(flac))});
             QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(&t.Main(), &enter);
             // In a real drag Qt delivers the drop only to a widget that accepted the enter event.
             // Sending the events directly skips that rule, so acceptance is checked here.
             ASSERT_TRUE(enter.isAccepted());
             QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(&t.Main(), &drop);
             // The loop closed the documents of earlier checks, so a count of one means that the
             // drop itself opened a document.
             ASSERT_EQ(t.app_->workbench().documents().size(), 1u);
             t.app_->workbench().OnIdle();
             CChildFrame* frame = t.Main().activeFrame();
             ASSERT_NE(frame, nullptr) << (t.messages_->shown().empty() ? "" : t.messages_->shown()[0]);
             // The star shows that an imported document counts as modified from the start.
             EXPECT_EQ(frame->caption(), frame->document()->GetTitle() + " - take.flac (imported)*");
             EXPECT_EQ(varnel::AxisLength(frame->document()->record()), 3000u);
             EXPECT_TRUE(t.messages_->shown().empty());
         }},
        {"Stop, Space and Esc end playback; Esc then clears the selection",
         [](RoughEdges& t) {
             varnel::ScriptedPlayer player;
             varnel::Services services = varnel::services();
             services.player = &player;
             // The services now hold a pointer to the local player, so the previous ones must be
             // put back before this lambda returns. The check uses EXPECT throughout: a failing
             // ASSERT would return early and leave that pointer dangling.
             const varnel::Services previous = varnel::installServices(services);
             CChildFrame* frame = t.OpenSignal("play.wav", 4000, 11025);
             CVarnelView* view = frame->view();
             t.Main().Dispatch(cmd::Play);
             // The enabled state of Stop is read from the menu action, so the menus are updated by
             // hand after playback starts and again after it stops.
             t.Main().UpdateMenus();
             EXPECT_TRUE(player.playing());
             EXPECT_TRUE(t.Main().action(cmd::Stop)->isEnabled());
             t.Main().Dispatch(cmd::Stop);
             EXPECT_FALSE(player.playing());
             t.Main().UpdateMenus();
             EXPECT_FALSE(t.Main().action(cmd::Stop)->isEnabled());
             // Space plays as Play does; Esc in the view stops, and only then clears.
             for (QShortcut* shortcut : t.Main().findChildren<QShortcut*>())
                 if (shortcut->key() == QKeySequence(Qt::Key_Space)) emit shortcut->activated();
             EXPECT_TRUE(player.playing());
             view->SetSelection(varnel::Span{10, 20});
             // The same key is sent twice with different results: the first press finds the player
             // running and leaves the selection alone, the second finds it stopped and clears the
             // selection.
             QTest::keyClick(view, Qt::Key_Escape);
             EXPECT_FALSE(player.playing());
             EXPECT_TRUE(view->selection().has_value());
             QTest::keyClick(view, Qt::Key_Escape);
             EXPECT_FALSE(view->selection().has_value());
             varnel::installServices(previous);
         }},
        {"the selection's start, end and length are read out",
         [](RoughEdges& t) {
             CChildFrame* frame = t.OpenSignal("select.wav", 60000, 11025);
             // The span excludes its end, so the last sample shown is 22049 and the length is
             // 22050 - 11025 = 11025. The end time is that of the excluded end, 22050 / 11025 = 2
             // s.
             frame->view()->SetSelection(varnel::Span{11025, 22050});
             EXPECT_EQ(frame->selectionText(),
                       "selection 11025 to 22049 (11025 samples), 1.00000 s to 2.00000 s (1.00000 s)");
             frame->view()->SetSelection(std::nullopt);
             EXPECT_EQ(frame->selectionText(), "");
         }},
        {"a long file counts h:mm:ss.fff",
         [](RoughEdges& t) {
             CChildFrame* frame = t.OpenSignal("hour.wav", 3600 * 8, 8);  // an hour at 8 Hz
             const std::string readout = Readout(frame, 450, 40);
             EXPECT_EQ(readout.rfind("0:", 0), 0u) << readout;
             // A clock text such as 0:30:00.000 has 11 characters. The expected seconds are the
             // sample position under column 450 divided by the rate of 8.
             EXPECT_EQ(readout.substr(0, 11), varnel::ClockText(static_cast<double>(frame->view()->PositionAt(450)) / 8, 3));
             varnel::io::SvgSurface svg(900, 400);
             varnel::io::PictureLayout layout{900, 400, true, "", {0, 3600 * 8}};
             // The callback that would draw the signal does nothing, since only the ruler's texts
             // are looked for.
             varnel::io::ComposePicture(svg, svg, frame->document()->record(), layout,
                                        [](varnel::Surface&, int, int, int, int) {});
             // Half an hour is sample 14400 of 28800. The angle brackets make the match cover a
             // whole text element, so a label with added decimals would not pass.
             EXPECT_NE(svg.document().find(">0:30:00<"), std::string::npos);
         }},
        {"imported EEG reads in its physical units",
         [](RoughEdges& t) {
             const std::string edf = importfx::ScratchPath("night.edf");
             std::vector<int> samples(256);
             // The values run from -25000 to 255 * 200 - 25000 = 26000, inside the digital range
             // declared below. The cast comes before the subtraction, which would otherwise be
             // done unsigned.
             for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int>(i * 200) - 25000;
             // The digital range -32768 to 32767 maps to -500 to 500 uV, so one step is 1000 /
             // 65535, about 0.015 uV.
             iofx::WriteEdf(edf, EDFLIB_FILETYPE_EDFPLUS, {{"C3", 128, -32768, 32767, -500, 500, "uV", samples}});
             // Importing asks through a dialog, which is accepted as it stands. The runner has to
             // exist before ImportFile is called.
             ScopedRunner runner([](ExchangeDialog& dialog) {
                 Click(ControlOf<QPushButton>(dialog, kDialogOk));
                 return dialog.result();
             });
             t.app_->ImportFile(QString::fromStdString(edf));
             t.app_->workbench().OnIdle();
             CChildFrame* frame = t.Main().activeFrame();
             frame->resize(900, 500);
             QCoreApplication::processEvents();
             EXPECT_EQ(frame->caption(), frame->document()->GetTitle() + " - night.edf (imported, signal C3)*");
             const std::string readout = Readout(frame, 451, 41);
             EXPECT_NE(readout.find(" uV"), std::string::npos) << readout << " | " << frame->contentsText().toStdString();
             // Only the nine characters before the number are compared, so the check does not
             // depend on how the step size is rounded.
             EXPECT_EQ(frame->contentsText().left(9), "1 step = ");
         }},
        {"the readout fits a tiled window",
         [](RoughEdges& t) {
             for (int i = 0; i < 4; ++i) t.OpenSignal("tile" + std::to_string(i) + ".wav", 60000, 11025);
             t.Main().resize(800, 600);
             t.Main().show();
             // Four tiles share a window 800 pixels wide, so the frames become much narrower than
             // the 900 pixels OpenSignal gave them.
             t.Main().mdiArea()->tileSubWindows();
             QCoreApplication::processEvents();
             CChildFrame* frame = t.Main().activeFrame();
             frame->view()->SetSelection(varnel::Span{11025, 22050});
             // Called for its effect: with the pointer near the lower right corner and a selection
             // set, both labels have text to fit.
             Readout(frame, frame->view()->width() - 2, frame->view()->height() - 2);
             // Handling one layout request can post another for the parent widget, so several
             // rounds are run before the labels are measured.
             for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
             for (auto* label : {frame->findChild<QLabel*>("readout"), frame->findChild<QLabel*>("selection")}) {
                 ASSERT_NE(label, nullptr);
                 EXPECT_FALSE(label->text().isEmpty());
                 // The text wrapped at the label's present width must not need more height than
                 // the label has; the next check keeps the label's right edge inside the frame.
                 EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
                 EXPECT_LE(label->mapTo(frame, QPoint(label->width(), 0)).x(), frame->width());
             }
         }},
        {"the caption carries the modified marker",
         [](RoughEdges& t) {
             CChildFrame* frame = t.OpenSignal("marker.wav", 4000, 11025);
             // Qt replaces the [*] placeholder with a marker while the window is flagged as
             // modified. The raw title keeps the placeholder, whereas caption() gives the text
             // with the star resolved.
             EXPECT_TRUE(frame->windowTitle().endsWith("[*]"));
             EXPECT_FALSE(frame->isWindowModified());
             frame->view()->onNormalize();
             EXPECT_TRUE(frame->isWindowModified());
             EXPECT_EQ(frame->caption(), "marker.wav*");
             // Undoing the only edit brings the document back to its unmodified state, so the star
             // has to go as well.
             frame->view()->onUndo();
             EXPECT_EQ(frame->caption(), "marker.wav");
         }},
        {"F1 shows the guide inside the workbench",
         [](RoughEdges& t) {
             // The shortcut's signal is emitted directly, so the check does not depend on which
             // window has the keyboard focus.
             for (QShortcut* shortcut : t.Main().findChildren<QShortcut*>())
                 if (shortcut->key() == QKeySequence(Qt::Key_F1)) emit shortcut->activated();
             auto* guide = t.Main().findChild<QTextBrowser*>(QStringLiteral("guide"));
             ASSERT_NE(guide, nullptr);
             EXPECT_TRUE(guide->isVisible());
             EXPECT_FALSE(guide->toPlainText().isEmpty());
             // The loop closes documents only, so the guide is closed here.
             guide->close();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages_->clear();
        // A failing ASSERT inside a check leaves only that lambda, so the documents are still
        // closed and the remaining checks still run.
        c.check(*this);
        app_->workbench().CloseAllDocuments();
    }
}

// The informational boxes of a tree analysis: shown by default; with View > Messages
// in the Status Line they go to the result's status line and notes, and the setting
// holds for the next run of the workbench.
TEST_F(RoughEdges, InformationalBoxesCanGoToTheStatusLine) {
    // The setting is stored outside the process, so an earlier run could have left it on. Removing
    // the key makes the first turn start from the default.
    QSettings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication))
        .remove(QString::fromLatin1(kInformationKeptKey));
    const std::string path = WriteStereoSignal("sizes.wav", 2000);
    // The order matters: the first turn switches the setting on, and the second expects to find it
    // on.
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept" : "shown");
        messages_.reset();  // gives back the services it replaced
        // Assigning a new application directly would construct it while the old one still existed.
        // The reset ends the old run first, as a real restart would.
        app_.reset();
        app_ = std::make_unique<CVarnelApp>();
        ASSERT_TRUE(app_->InitInstance({QStringLiteral("-Embedding")}));
        // Made after the application has started and released before it at the top of the next
        // turn, so the replaced services are put back in reverse order.
        messages_ = std::make_unique<uitest::CollectedMessages>();
        EXPECT_EQ(Main().action(cmd::ViewMessagesInStatus)->isChecked(), kept);  // remembered
        CVarnelDoc* source = OpenFile(path);
        app_->workbench().OnIdle();
        ViewOf(source)->SetSelection(varnel::Span{0, 512});
        ScopedRunner runner([](ExchangeDialog& dialog) {
            Click(ControlOf<QPushButton>(dialog, kDialogOk));
            return dialog.result();
        });
        ViewOf(source)->onMaximaTree();
        app_->workbench().OnIdle();
        CChildFrame* tree = Main().activeFrame();
        const std::vector<std::string>& shown = messages_->shown();
        // Makes sure the analysis delivered a result, so that the message checks below are not
        // judging a run that failed.
        ASSERT_FALSE(tree->document()->record().pBuffer.empty());
        if (!kept) {
            ASSERT_EQ(shown.size(), 2u);
            // rfind with start position 0 tests for a prefix, which leaves the reported sizes free
            // to vary.
            EXPECT_EQ(shown[0].rfind("Huge size: ", 0), 0u);
            EXPECT_EQ(shown[1].rfind("New Huge size: ", 0), 0u);
            EXPECT_FALSE(tree->contentsText().contains("Huge size"));
            Main().action(cmd::ViewMessagesInStatus)->trigger();  // for the next run
        } else {
            EXPECT_TRUE(shown.empty());
            // The same two messages that were shown as boxes in the first turn are now kept with
            // the result.
            ASSERT_EQ(tree->document()->notes.messages.size(), 2u);
            EXPECT_TRUE(tree->contentsText().contains(QStringLiteral("  Huge size: ")));
            EXPECT_TRUE(tree->contentsText().contains(QStringLiteral("  New Huge size: ")));
            // Switches the setting back off, so the stored value does not carry over into later
            // tests.
            Main().action(cmd::ViewMessagesInStatus)->trigger();
            EXPECT_FALSE(varnel::ui::InformationKept());
        }
    }
}

}  // namespace
