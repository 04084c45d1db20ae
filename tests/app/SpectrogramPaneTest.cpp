// View > Spectrogram: the settings dialog shows the pane with its parameters (and
// refuses a length that is not a power of two), the pane draws the tone's bin brightest,
// follows the view's zoom, and its readout names time, frequency and level.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <cmath>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "render/DrawSpectrogram.h"
#include "ui/CVarnelView.h"
#include "ui/ExchangeDialog.h"
#include "ui/SpectrogramDialog.h"
#include "ui/SpectrogramPane.h"

using apptest::Pcm16;
using apptest::WavBytes;

namespace {

class SpectrogramPaneTest : public apptest::AppFixture {};

// A tone of 1/8 of the rate: bin N/8 of any window length.
std::vector<std::int16_t> Tone() {
    std::vector<std::int16_t> samples(40'000);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(std::lround(9000 * std::sin(2 * 3.141592653589793 * static_cast<double>(i) / 8.0)));
    return samples;
}

}  // namespace

TEST_F(SpectrogramPaneTest, SettingsShowThePaneWhichFollowsTheView) {
    Start();
    app_->workbench().OpenDocumentFile(Write("tone.wav", WavBytes(1, 16, 8000, Pcm16(Tone()))));
    Idle();
    CChildFrame& child = *frame().activeFrame();
    child.resize(600, 500);
    QCoreApplication::processEvents();
    SpectrogramPane& pane = *child.spectrogram();
    EXPECT_TRUE(pane.isHidden());

    std::vector<std::string> refused;
    {
        const varnel::ui::DialogRunner previous = varnel::ui::SetDialogRunner([&](varnel::ui::ExchangeDialog& d) {
            auto& dialog = dynamic_cast<SpectrogramDialog&>(d);
            EXPECT_EQ(dialog.length, 1024u);  // the defaults
            EXPECT_EQ(dialog.hop, 256u);
            dialog.length = 100;
            dialog.WriteValues();
            EXPECT_FALSE(dialog.ReadValues());  // not a power of two
            dialog.length = 256;
            dialog.hop = 128;
            dialog.function = 1;
            dialog.WriteValues();
            dialog.OnOk();
            return dialog.result();
        });
        frame().Dispatch(cmd::SpectrogramSettings);
        varnel::ui::SetDialogRunner(previous);
    }
    ASSERT_FALSE(pane.isHidden());
    EXPECT_EQ(pane.parameters(), (varnel::SpectrogramParameters{256, 128, varnel::SpectrogramWindow::Hamming}));
    QCoreApplication::processEvents();
    ASSERT_GT(pane.height(), 20);

    // The brightest row of a column is the tone's bin, 1000 Hz: a quarter of the way up.
    const QImage& picture = pane.picture();
    const int column = picture.width() / 2;
    int brightest = 0;
    for (int y = 0; y < picture.height(); ++y)
        if (qGray(picture.pixel(column, y)) > qGray(picture.pixel(column, brightest))) brightest = y;
    const double expected = picture.height() - 1 - picture.height() * 32.0 / 129;
    EXPECT_NEAR(brightest, expected, picture.height() / 129.0 + 1);
    const QString readout = pane.ReadoutAt(column, brightest);
    EXPECT_TRUE(readout.contains(QStringLiteral(" Hz"))) << readout.toStdString();
    EXPECT_TRUE(readout.contains(QStringLiteral("1000.0 Hz"))) << readout.toStdString();
    EXPECT_TRUE(readout.contains(QStringLiteral(" dB"))) << readout.toStdString();

    // The pane shows the view's span: zoomed in, its middle column reads a later time.
    CVarnelView& view = *child.view();
    view.ShowPositions({20'000, 22'000});
    const QString zoomed = pane.ReadoutAt(column, brightest);
    EXPECT_TRUE(zoomed.startsWith(QStringLiteral("2.6"))) << zoomed.toStdString();  // (20000 + 1000) / 8000 s
    // Once the summary of all frames has come from the background, the zoomed-out picture
    // is drawn from it: the tone's row is still the brightest.
    view.ZoomToFit();
    for (int turn = 0; turn < 1'000'000 && !pane.summarised(); ++turn) QCoreApplication::processEvents();
    ASSERT_TRUE(pane.summarised());
    const QImage& summarised = pane.picture();
    int brightestNow = 0;
    for (int y = 0; y < summarised.height(); ++y)
        if (qGray(summarised.pixel(column, y)) > qGray(summarised.pixel(column, brightestNow))) brightestNow = y;
    EXPECT_NEAR(brightestNow, expected, summarised.height() / 129.0 + 1);
    // An edit while the summary is being built: the build stops before the samples
    // change, and the pane shows the new samples with a summary of them.
    view.ShowPositions({10'000, 12'000});
    frame().Dispatch(cmd::Normalize);
    EXPECT_FALSE(pane.summarised());
    view.ZoomToFit();
    pane.picture();
    for (int turn = 0; turn < 1'000'000 && !pane.summarised(); ++turn) QCoreApplication::processEvents();
    EXPECT_TRUE(pane.summarised());
    frame().Dispatch(cmd::ViewSpectrogram);
    EXPECT_TRUE(pane.isHidden());
}
