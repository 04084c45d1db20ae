// Results that explain themselves, on a real workbench: every kind of result gets a
// caption that names the command, its source, its stretch and levels; its readout
// and the axes of its picture speak its own units (hertz, classes, lags, levels,
// vanished pairs, samples and seconds of the source); the status line says what a
// result holds; the export names the source file; the FFT of a selection transforms
// the selection alone.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <functional>
#include <map>

#include "app/CommandIds.h"
#include "app/ExportCommands.h"
#include "io/ExportDocument.h"
#include "io/Picture.h"
#include "io/SvgSurface.h"
#include "render/DrawZoom.h"
#include "ui/WorkbenchFixture.h"

using uitest::Click;
using uitest::ControlOf;
using uitest::ScopedRunner;
using uitest::Type;
using varnel::Messages;
using varnel::ui::ExchangeDialog;
using varnel::ui::kDialogOk;

namespace {

constexpr std::size_t kFrames = 2000;

class ResultOrigin : public uitest::ViewFixture {
protected:
    void SetUp() override {
        uitest::ViewFixture::SetUp();
        source_ = OpenFile(WriteStereoSignal("pair.wav", kFrames));
        app_->workbench().OnIdle();
    }
    // Runs the command on the source's view with its dialogs answered (OK, with 32
    // levels for the interval dialog), then lets the new document adopt the result.
    CChildFrame* Run(const std::function<void(CVarnelView&)>& command) {
        ScopedRunner runner([](ExchangeDialog& dialog) {
            if (dialog.Control(1005)) Type(ControlOf<QLineEdit>(dialog, 1005), "32");
            Click(ControlOf<QPushButton>(dialog, kDialogOk));
            return dialog.result();
        });
        command(*ViewOf(source_));
        app_->workbench().OnIdle();
        CChildFrame* frame = app_->mainFrame()->activeFrame();
        frame->resize(900, 500);
        QCoreApplication::processEvents();
        return frame;
    }
    // The readout with the pointer at (x, y) of the frame's view.
    static std::string ReadoutAt(CChildFrame* frame, int x, int y) {
        QTest::mouseMove(frame->view(), QPoint(x, y));
        return frame->readoutText().toStdString();
    }
    // The axes' texts of the document's picture, as Export Picture draws them.
    static std::string PictureTexts(CVarnelDoc* document) {
        varnel::io::SvgSurface svg(640, 400);
        varnel::io::PictureLayout layout{640, 400, true, "", {0, varnel::AxisLength(document->record())}};
        layout.origin = &document->notes.origin;
        varnel::io::ComposePicture(svg, svg, document->record(), layout, [](varnel::Surface&, int, int, int, int) {});
        return svg.document();
    }

    CVarnelDoc* source_ = nullptr;
};

void Select(CVarnelView& view, std::uint64_t from, std::uint64_t to) { view.SetSelection(varnel::Span{from, to}); }

}  // namespace

TEST_F(ResultOrigin, EachKindHasItsCaptionUnitsAndContents) {
    struct Case {
        const char* what;
        std::function<void(CVarnelView&)> command;
        std::string caption;      // after "VarnelN - "
        std::string readout;      // what the readout begins with (or holds)
        std::string axis;         // the name of the picture's horizontal axis
        std::string contents;     // the start of the status line's contents pane
    };
    auto answer = [this](Messages::Answer a) { messages_->console().script(a); };
    const Case cases[] = {
        {"smooth level", [](CVarnelView& v) { v.onSmoothLevel(); }, "Smooth Level 0.5 of pair.wav", " s  sample ",
         ">time (s)<", ""},
        {"fft", [](CVarnelView& v) { v.onFft(); }, "FFT of pair.wav", " Hz  value ", ">frequency (Hz)<", "Spectrum: 0 to"},
        {"fft of a selection", [](CVarnelView& v) { Select(v, 100, 612); v.onFft(); },
         "FFT of pair.wav, samples 100 to 611", " Hz  value ", ">frequency (Hz)<", "Spectrum: 0 to"},
        {"histogram", [&](CVarnelView& v) { answer(Messages::Answer::Yes); v.onHistogram(); },
         "Histogram of pair.wav", "class ", ">amplitude class<", "Histogram: 256 classes of the samples"},
        {"histogram log of differences", [&](CVarnelView& v) { answer(Messages::Answer::No); v.onHistogramLog(); },
         "Histogram Log of pair.wav, differences", "class ", ">amplitude class<", "Log histogram: 256 classes of the sample differences"},
        {"correlation", [](CVarnelView& v) { v.onChannelCorrelation(); }, "Channel Correlation of pair.wav", "lag ",
         ">lag (samples)<", "Correlation: lags 0 to 1999"},
        {"maxima tree", [](CVarnelView& v) { Select(v, 100, 612); v.onMaximaTree(); },
         "Maxima Tree of pair.wav, samples 100 to 611, 32 levels", " s  sample ", ">time (s)<",
         "Maxima tree: 32 levels, 512 samples over samples 100 to 611 of pair.wav"},
        {"maxima skeleton", [](CVarnelView& v) { Select(v, 100, 612); v.onMaximaSkeleton(); },
         "Maxima Skeleton of pair.wav, samples 100 to 611, 32 levels", " s  sample ", ">time (s)<",
         "Maxima skeleton: 32 levels"},
        {"tree histogram", [](CVarnelView& v) { Select(v, 100, 612); v.onTreeHistogram(); },
         "Tree Histogram of pair.wav, samples 100 to 611, 32 levels", "level ", ">level<",
         "Tree histogram: extrema at 32 levels over samples 100 to 611"},
        {"complete full tree", [](CVarnelView& v) { Select(v, 100, 612); v.onCompleteFullTree(); },
         "Complete Full Tree of pair.wav, samples 100 to 611", " s  sample ", ">time (s)<", "Full tree: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewOf(source_)->SetSelection(std::nullopt);
        CChildFrame* frame = Run(c.command);
        CVarnelDoc* result = frame->document();
        ASSERT_NE(result, source_);
        ASSERT_FALSE(varnel::AxisLength(result->record()) == 0) << "the result was adopted";
        EXPECT_EQ(result->links.source.data(), source_);
        EXPECT_EQ(frame->caption(), result->GetTitle() + " - " + QString::fromStdString(c.caption) + "*");
        const std::string readout = ReadoutAt(frame, 300, 20);
        EXPECT_NE(readout.find(c.readout), std::string::npos) << readout;
        EXPECT_NE(PictureTexts(result).find(c.axis), std::string::npos);
        EXPECT_EQ(frame->contentsText().toStdString().rfind(c.contents, 0), 0u) << frame->contentsText().toStdString();
        // The specified status line stays as it is.
        EXPECT_EQ(frame->statusText().toStdString(), result->StatusText().toStdString());
    }
}

// The numbers the readout gives: the frequency of the spectrum's bin, the class of the
// histogram, and a tree's position as the sample and second of its source.
TEST_F(ResultOrigin, ReadoutsCountInTheSourcesSamplesAndTheResultsUnits) {
    CChildFrame* spectrum = Run([](CVarnelView& v) { v.onFft(); });
    CVarnelView* view = spectrum->view();
    const std::uint64_t position = varnel::PositionAt(view->span(), view->width(), 450);
    char hz[40];
    std::snprintf(hz, sizeof hz, "%.1f Hz  value ", static_cast<double>(position / 2) * 11025 / 2048 +
                                                        static_cast<double>(position % 2) * 11025.0 / 4096);
    EXPECT_EQ(ReadoutAt(spectrum, 450, 20).rfind(hz, 0), 0u) << ReadoutAt(spectrum, 450, 20);

    Select(*ViewOf(source_), 1000, 1512);
    CChildFrame* tree = Run([](CVarnelView& v) { v.onMaximaTree(); });
    view = tree->view();
    const std::uint64_t at = 1000 + varnel::PositionAt(view->span(), view->width(), 1);
    char where[80];
    std::snprintf(where, sizeof where, "%.5f s  sample %llu  level 0", static_cast<double>(at) / 11025,
                  static_cast<unsigned long long>(at));
    EXPECT_EQ(ReadoutAt(tree, 1, 1).rfind(where, 0), 0u) << ReadoutAt(tree, 1, 1);

    // A level picked from the tree lies where the tree's stretch lay in the source.
    QTest::mouseDClick(view, Qt::RightButton, {}, QPoint(10, view->height() / 8));
    app_->workbench().OnIdle();
    CChildFrame* level = app_->mainFrame()->activeFrame();
    ASSERT_NE(level, tree);
    EXPECT_TRUE(level->caption().contains(QStringLiteral(" - Level ")) && level->caption().contains(tree->document()->GetTitle()) &&
                level->caption().endsWith(QStringLiteral(" (linear)*")))
        << level->caption().toStdString();
    level->resize(900, 500);
    QCoreApplication::processEvents();
    const std::uint64_t first = 1000 + varnel::PositionAt(level->view()->span(), level->view()->width(), 1);
    EXPECT_NE(ReadoutAt(level, 1, 5).find("  sample " + std::to_string(first) + "  value "), std::string::npos)
        << ReadoutAt(level, 1, 5);
}

// Export names the file the source came from and what the result holds; a result of
// a result names its source by its caption.
TEST_F(ResultOrigin, TheExportNamesTheSourceFileAndDescribesTheResult) {
    Select(*ViewOf(source_), 100, 612);
    CChildFrame* tree = Run([](CVarnelView& v) { v.onMaximaTree(); });
    auto metaOf = [](const CVarnelDoc& document) {
        std::map<std::string, std::string> texts;
        const auto table = ExportTableOf(document);
        for (const varnel::io::MetaItem& item : table->meta) texts[item.key] = item.text;
        return texts;
    };
    auto meta = metaOf(*tree->document());
    EXPECT_EQ(meta["source"], "pair.wav");
    EXPECT_EQ(meta["command"], "Maxima Tree");
    EXPECT_EQ(meta["description"], "Maxima Tree of pair.wav, samples 100 to 611, 32 levels");

    CVarnelView* view = tree->view();
    QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(10, 2));
    app_->workbench().OnIdle();
    CVarnelDoc* level = app_->mainFrame()->activeDocument();
    meta = metaOf(*level);
    EXPECT_EQ(meta["source"], (tree->document()->GetTitle() + " - Maxima Tree of pair.wav, samples 100 to 611, 32 levels").toStdString());
    EXPECT_EQ(meta["description"], "Level 0 of " + tree->document()->GetTitle().toStdString());
}

// View > Decibels reads a spectrum in dB of a full-scale sine: the peak of a
// full-scale tone on a bin of the transform is 0 dBFS.
TEST_F(ResultOrigin, DecibelsOfAFullScaleToneAreZeroAtItsPeak) {
    std::vector<std::int16_t> tone(1024);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<std::int16_t>(std::lround(32767 * std::sin(2 * M_PI * 64 * static_cast<double>(i) / 1024)));
    source_ = OpenFile(importfx::WriteMono16("tone.wav", tone));
    app_->workbench().OnIdle();
    CChildFrame* spectrum = Run([](CVarnelView& v) { v.onFft(); });
    const varnel::ResultOrigin& origin = spectrum->document()->notes.origin;
    ASSERT_TRUE(origin.decibels.has_value());
    EXPECT_EQ(origin.decibels->unit, "dBFS");
    const double peak = 32767 * origin.decibels->perUnit + origin.decibels->offset;
    EXPECT_NEAR(peak, 0.0, 0.01);
    app_->mainFrame()->UpdateMenus();
    EXPECT_TRUE(app_->mainFrame()->action(cmd::ViewDecibels)->isEnabled());
    app_->mainFrame()->Dispatch(cmd::ViewDecibels);
    EXPECT_NE(ReadoutAt(spectrum, 60, 30).find(" dBFS"), std::string::npos);
}
