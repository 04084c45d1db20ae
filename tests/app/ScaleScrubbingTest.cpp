// Scale scrubbing and listening by level: the level under the pointer (or stepped with
// Up and Down) puts Smooth Level's doubles of the tree's stretch at that level over the
// source, with the level's extrema; work for a level no longer wanted is never shown;
// Play Level plays Smooth Level's samples of the stretch, Play Residual the stretch less
// the level, and the switch goes from one to the next while playing.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QSlider>
#include <cstring>

#include "analysis/LevelStretch.h"
#include "platform/Services.h"
#include "platform/headless/ScriptedPlayer.h"
#include "ui/LevelListening.h"
#include "ui/ScaleScrubber.h"

#include "LinkedTreeFixture.h"

using namespace linkedfx;

namespace {

class ScaleScrubbingTest : public LinkedTreeTest {
protected:
    void TearDown() override {
        ScaleScrubber::SetSynchronous(false);
        ScaleScrubber::SetPreviewAlways(false);
        LinkedTreeTest::TearDown();
    }

    // Smooth Level run on a document holding the stretch, and that document.
    void SmoothLevelOfStretch(double level, CVarnel& stretch, CVarnel& result) {
        ASSERT_TRUE(varnel::LoadStretch(source_->GetDocument()->record(), {kFirst, kLength, kInterval}, stretch));
        std::uint32_t a = 0, b = 0;
        stretch.SmoothLevel(level, &a, &b, 0);
        ASSERT_FALSE(stretch.pvdData.empty());
        ASSERT_TRUE(result.AdoptResult(stretch.pvdData));
    }

    void Key(int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(tree_, &press);
    }
};

std::vector<std::uint8_t> Payload(const CVarnel& r) {
    return {r.pBuffer.data() + varnel::kHeaderSize, r.pBuffer.data() + varnel::kHeaderSize + r.wavHeader.dataSize};
}

}  // namespace

TEST_F(ScaleScrubbingTest, TheOverlayIsSmoothLevelOfTheStretchAtTheLevelUnderThePointer) {
    MakeTree(cmd::MaximaTree);
    ScaleScrubber::SetSynchronous(true);
    ScaleScrubber& scrubber = *ScaleScrubber::Of(tree_);
    const CVarnel& tree = tree_->GetDocument()->record();
    const std::uint32_t L = tree.treeHead.levels;
    for (std::uint32_t level : {0u, 20u, L - 1}) {
        const int y = static_cast<int>((std::uint64_t{level} * tree_->height() + L - 1) / L);
        messages_.clear();
        Move(tree_, QPoint(50, y));
        EXPECT_TRUE(messages_.shown().empty()) << messages_.shown().front();  // scrubbing shows no message
        ASSERT_EQ(scrubber.level(), static_cast<int>(level));
        ASSERT_EQ(scrubber.shownLevel(), static_cast<int>(level));
        CVarnel stretch, result;
        SmoothLevelOfStretch(level / (L + 1.0), stretch, result);
        const double* expected = varnel::DoublesOf(stretch.pvdData.data());
        const varnel::SmoothedStretch& shown = *scrubber.shown();
        ASSERT_EQ(shown.count, kLength);
        EXPECT_EQ(std::memcmp(shown.values(), expected, kLength * sizeof(double)), 0) << level;  // the same doubles
    }
    // Up steps to the finer level.
    Key(Qt::Key_Up);
    EXPECT_EQ(scrubber.shownLevel(), static_cast<int>(L - 2));
    Key(Qt::Key_Down);
    EXPECT_EQ(scrubber.shownLevel(), static_cast<int>(L - 1));
    EXPECT_EQ(ScaleScrubber::LatestOn(source_->GetDocument()), &scrubber);
}

TEST_F(ScaleScrubbingTest, WorkForALevelNoLongerWantedIsDropped) {
    MakeTree(cmd::MaximaTree);
    ScaleScrubber& scrubber = *ScaleScrubber::Of(tree_);
    std::vector<int> shown;
    QObject::connect(&scrubber, &ScaleScrubber::levelShown, [&](int level) { shown.push_back(level); });
    for (int level = 30; level <= 40; ++level) scrubber.SetLevel(level);
    // The interface went on at once; the levels come when the worker has them.
    for (int turn = 0; turn < 200000 && scrubber.shownLevel() != 40; ++turn) QCoreApplication::processEvents();
    EXPECT_EQ(scrubber.shownLevel(), 40);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown, std::vector<int>{40});  // none of the levels passed over was drawn
}

TEST_F(ScaleScrubbingTest, PlayLevelAndResidualPlayTheExpectedSamples) {
    MakeTree(cmd::MaximaTree);
    ScaleScrubber::SetSynchronous(true);
    varnel::ScriptedPlayer player;
    varnel::Services services = varnel::services();
    services.player = &player;
    const varnel::Services previous = varnel::installServices(services);
    ScaleScrubber& scrubber = *ScaleScrubber::Of(tree_);
    const std::uint32_t L = tree_->GetDocument()->record().treeHead.levels;

    scrubber.SetLevel(30);
    frame().Dispatch(cmd::PlayLevel);
    CVarnel stretch, level;
    SmoothLevelOfStretch(30 / (L + 1.0), stretch, level);
    EXPECT_EQ(player.sound(), Payload(level));
    EXPECT_TRUE(LevelListening::Instance().playing());

    // While playing, the switch goes on with the residual.
    frame().Dispatch(cmd::SwitchListening);
    EXPECT_EQ(LevelListening::Instance().form(), Listening::Residual);
    EXPECT_EQ(player.plays(), 2);

    // At level 0 the smoothing keeps the signal: its residual is silence, within rounding.
    scrubber.SetLevel(0);
    frame().Dispatch(cmd::PlayResidual);
    frame().Dispatch(cmd::PlayResidual);  // Residual was playing: stopped, then started again
    const std::vector<std::uint8_t> residual = player.sound();
    ASSERT_EQ(residual.size(), 2u * kLength);
    for (std::size_t i = 0; i < kLength; ++i) {
        std::int16_t r;
        std::memcpy(&r, residual.data() + 2 * i, 2);
        ASSERT_LE(std::abs(r), 1) << i;
    }
    // The source's selection within the stretch is all that plays.
    source_->SetSelection(varnel::Span{kFirst + 30 * kInterval, kFirst + 130 * kInterval});
    frame().Dispatch(cmd::PlayResidual);  // stops
    frame().Dispatch(cmd::PlayLevel);
    EXPECT_EQ(player.sound().size(), 2u * 100);
    varnel::installServices(previous);
}

// The level slider shows and sets the level: moved, it overlays Smooth Level's doubles of
// the stretch at its level; the pointer's row and Up and Down move it.
TEST_F(ScaleScrubbingTest, TheSliderSetsTheLevelAndFollowsThePointerAndTheKeys) {
    MakeTree(cmd::MaximaTree);
    ScaleScrubber::SetSynchronous(true);
    ScaleScrubber& scrubber = *ScaleScrubber::Of(tree_);
    QSlider* slider = scrubber.slider();
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(slider->parentWidget()->isVisibleTo(tree_->window()));
    const int L = static_cast<int>(tree_->GetDocument()->record().treeHead.levels);
    EXPECT_EQ(slider->maximum(), L - 1);
    CVarnel stretch;
    ASSERT_TRUE(varnel::LoadStretch(source_->GetDocument()->record(), {kFirst, kLength, kInterval}, stretch));
    for (int level : {7, 33, L - 1}) {
        slider->setValue(level);
        ASSERT_EQ(scrubber.shownLevel(), level);
        const varnel::SmoothedStretch expected = varnel::SmoothLevelValues(stretch, level / (L + 1.0));
        ASSERT_EQ(scrubber.shown()->count, expected.count);
        EXPECT_EQ(std::memcmp(scrubber.shown()->values(), expected.values(), expected.count * sizeof(double)), 0)
            << level;
    }
    slider->triggerAction(QAbstractSlider::SliderSingleStepSub);  // as a key on the slider does
    EXPECT_EQ(scrubber.shownLevel(), L - 2);
    Key(Qt::Key_Up);
    EXPECT_EQ(slider->value(), L - 3);
    EXPECT_EQ(scrubber.shownLevel(), L - 3);
    Key(Qt::Key_Down);
    EXPECT_EQ(slider->value(), L - 2);
    Move(tree_, QPoint(50, 0));
    EXPECT_EQ(slider->value(), 0);
    // A signal window has no level to scrub: no slider.
    ScaleScrubber* own = ScaleScrubber::Of(source_);
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->slider()->parentWidget()->isVisibleTo(source_->window()));
}

// A level's preview is drawn first, in place of the level shown before (which stays for
// listening), and the exact level replaces it.
TEST_F(ScaleScrubbingTest, ThePreviewComesFirstAndTheExactLevelReplacesIt) {
    MakeTree(cmd::MaximaTree);
    ScaleScrubber::SetPreviewAlways(true);
    ScaleScrubber& scrubber = *ScaleScrubber::Of(tree_);
    std::vector<std::string> events;
    QObject::connect(&scrubber, &ScaleScrubber::previewShown, [&](int level) {
        events.push_back("preview " + std::to_string(level));
        EXPECT_EQ(scrubber.previewLevel(), level);
        EXPECT_EQ(scrubber.shownLevel(), level == 20 ? std::nullopt : std::optional(20));
        source_->repaint();  // the preview drawn
    });
    QObject::connect(&scrubber, &ScaleScrubber::levelShown, [&](int level) {
        events.push_back("exact " + std::to_string(level));
        EXPECT_FALSE(scrubber.previewLevel());
    });
    ScaleScrubber::SetSynchronous(true);
    scrubber.SetLevel(20);
    scrubber.SetLevel(45);
    EXPECT_EQ(events, (std::vector<std::string>{"preview 20", "exact 20", "preview 45", "exact 45"}));
    source_->repaint();  // the exact level drawn
}
