// File > Export... and File > Export Picture... on a running workbench, driven through
// their menu actions and the real file dialog: the exact numbers an analysis kept go
// with its result document until its samples change; tree documents export their
// nodes with the stretch the dialog chose; empty documents and unknown extensions are
// refused with a message and nothing written; the picture is the view's drawing.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <functional>

#include "analysis/IntervalRule.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "core/ResultNumbers.h"
#include "io/Picture.h"
#include "io/SvgSurface.h"
#include "platform/headless/RasterSurface.h"
#include "render/DrawAxes.h"
#include "render/DrawLettering.h"
#include "support/ExportReaders.h"
#include "support/JsonValue.h"
#include "support/SvgReplay.h"
#include "ui/WorkbenchFixture.h"

using uitest::AnswerFileDialog;
using uitest::Click;
using uitest::ControlOf;
using uitest::ScopedRunner;
using varnel::Messages;
using varnel::ui::ExchangeDialog;
using varnel::ui::kDialogOk;

namespace {

const std::string kDemo = std::string(VARNEL_EXAMPLES) + "/demo.wav";


// Reads any of the three formats into columns by name.
testfx::ReadTable ReadExport(const std::string& path) {
    if (path.ends_with(".csv")) return testfx::ReadCsv(testfx::ReadText(path));
    if (path.ends_with(".npy")) return testfx::ReadNpy(importfx::ReadBytes(path));
    testfx::ReadTable table;
    const auto json = testfx::ParseJson(testfx::ReadText(path));
    EXPECT_TRUE(json) << path;
    if (!json) return table;
    table.rows = static_cast<std::size_t>((*json)["rows"].number);
    for (const testfx::Json& field : (*json)["fields"].items) {
        table.names.push_back(field["name"].text);
        table.columns[field["name"].text] = testfx::JsonColumn(*json, field["name"].text);
    }
    return table;
}

// The documents' records dither with the tests' fixed seed, as varnel-cli fixes it:
// the demo's full tree completes with it.
class ExportCommands : public uitest::ViewFixture {
protected:
    // Runs the command on the source's view and lets the new document adopt its result.
    CVarnelDoc* Result(CVarnelDoc* source, const std::function<void(CVarnelView&)>& command) {
        const std::size_t before = DocumentCount();
        command(*ViewOf(source));
        EXPECT_EQ(DocumentCount(), before + 1);
        app_->workbench().OnIdle();
        CVarnelDoc* result = app_->workbench().documents().back().get();
        EXPECT_TRUE(app_->workbench().pendingResult().empty()) << "the result was adopted";
        return result;
    }

    // Triggers the menu command with the file dialog answered by `path`, a new file
    // (the dialog would ask before replacing one).
    void Trigger(int command, const std::string& path) {
        std::filesystem::remove(path);
        AnswerFileDialog(QString::fromStdString(path));
        app_->mainFrame()->action(command)->trigger();
    }
};

// An interval dialog accepted as it opens (its defaults).
void AcceptIntervalDefaults(ExchangeDialog& dialog) { Click(ControlOf<QPushButton>(dialog, kDialogOk)); }

TEST_F(ExportCommands, ResultsExportTheNumbersTheirAnalysisKept) {
    const std::string stereo = WriteStereoSignal("export-stereo.wav", 2048);
    struct Case {
        const char* command;
        std::string file;
        std::function<void(CVarnelView&)> run;
        std::function<void(CVarnel&)> direct;
        const char* extension;
    };
    const Case cases[] = {
        {"Histogram", kDemo,
         [this](CVarnelView& v) {
             messages_->console().script(Messages::Answer::Yes);
             v.onHistogram();
         },
         [](CVarnel& r) { r.Histogram(1, 0); }, ".json"},
        {"FFT", kDemo, [](CVarnelView& v) { v.onFft(); },
         [](CVarnel& r) {
             std::uint32_t a = 0, b = 0;
             r.Spectrum(0.5, &a, &b);
         },
         ".csv"},
        {"Channel Correlation", stereo, [](CVarnelView& v) { v.onChannelCorrelation(); },
         [](CVarnel& r) { r.ChannelCorrelation(1); }, ".npy"},
        {"Tree Histogram", kDemo,
         [](CVarnelView& v) {
             ScopedRunner runner([](ExchangeDialog& d) {
                 AcceptIntervalDefaults(d);
                 return d.result();
             });
             v.onTreeHistogram();
         },
         [](CVarnel& r) {
             const std::uint32_t full = varnel::FullLength(r.wavHeader);
             r.TreeHistogram(0, varnel::kDefaultIntervalLength, varnel::DefaultInterval(full), 192, false, false);
         },
         ".json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        CVarnelDoc* source = OpenFile(c.file);
        CVarnelDoc* result = Result(source, c.run);
        CVarnel direct;
        varnel::ReadDocument(direct, c.file);
        varnel::ResultNumbers kept;
        {
            varnel::KeepResultNumbers keep(kept);
            c.direct(direct);
        }
        ASSERT_FALSE(kept.empty());
        EXPECT_GT(result->record().pBuffer.size(), varnel::kHeaderSize);

        const std::string out = importfx::ScratchPath(std::string("kept") + c.extension);
        messages_->clear();
        Trigger(cmd::FileExport, out);
        EXPECT_TRUE(messages_->shown().empty()) << messages_->shown().front();
        const testfx::ReadTable table = ReadExport(out);
        ASSERT_EQ(table.rows, kept.rows());
        for (const varnel::NumberColumn& column : kept.columns) {
            ASSERT_TRUE(table.columns.count(column.name)) << column.name;
            EXPECT_EQ(table.columns.at(column.name), column.values) << column.name;
        }
        if (std::string(c.extension) == ".json") {
            const auto json = testfx::ParseJson(testfx::ReadText(out));
            EXPECT_EQ((*json)["meta"]["command"].text, c.command);
            EXPECT_EQ((*json)["meta"]["source"].text, source->GetTitle().toStdString());
            EXPECT_EQ((*json)["meta"]["operation"].text, kept.operation);
        }

        // Once the result's samples are edited the numbers no longer describe them:
        // the document itself is exported.
        ViewOf(result)->onDerivative();
        const std::string edited = importfx::ScratchPath("edited.csv");
        Trigger(cmd::FileExport, edited);
        const testfx::ReadTable samples = ReadExport(edited);
        EXPECT_EQ(samples.names.front(), "sample");
        EXPECT_EQ(samples.rows, result->record().wavHeader.dataSize / result->record().wavHeader.blockAlign);
        app_->workbench().CloseAllDocuments();
    }
}

// A full tree of the demo: one row per node, 3N/2 - 1 of them with N leaves, the
// times placed by the dialog's First and Interval.
TEST_F(ExportCommands, FullTreeExportsItsNodesWithTheStretchOfTheDialog) {
    CVarnelDoc* source = OpenFile(kDemo);
    CVarnelDoc* tree = Result(source, [](CVarnelView& v) {
        ScopedRunner runner([](ExchangeDialog& d) {
            AcceptIntervalDefaults(d);
            return d.result();
        });
        v.onFullTree();
    });
    ASSERT_EQ(tree->record().wavHeader.formatTag, varnel::WAVE_FORMAT_VARNEL);
    const std::uint32_t n = tree->record().treeHead.count1;
    const std::string out = importfx::ScratchPath("tree.json");
    Trigger(cmd::FileExport, out);
    const auto json = testfx::ParseJson(testfx::ReadText(out));
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["rows"].number, 3.0 * n / 2 - 1);
    const std::vector<double> leaf = testfx::JsonColumn(*json, "leaf");
    EXPECT_EQ(std::count(leaf.begin(), leaf.end(), 1.0), n);
    const std::uint32_t interval = varnel::DefaultInterval(varnel::FullLength(source->record().wavHeader));
    EXPECT_EQ((*json)["meta"]["stretch"]["interval"].number, interval);
    EXPECT_EQ((*json)["meta"]["command"].text, "Full Tree");
    EXPECT_EQ((*json)["meta"]["parameters"]["levels"].number, 192);
}

TEST_F(ExportCommands, EmptyDocumentsAndUnknownFormatsAreRefusedAndWriteNothing) {
    OpenFile(kDemo);
    app_->workbench().OpenDocumentFile();  // a new, empty document, now active
    const std::string out = importfx::ScratchPath("refused.json");
    messages_->clear();
    {
        // Refused before any dialog; one that opened all the same is cancelled.
        bool dialogShown = false;
        const varnel::ui::FileDialogRunner previous = varnel::ui::SetFileDialogRunner([&](QFileDialog& dialog) {
            dialogShown = true;
            dialog.reject();
            return QString();
        });
        app_->mainFrame()->action(cmd::FileExport)->trigger();
        varnel::ui::SetFileDialogRunner(previous);
        EXPECT_FALSE(dialogShown);
    }
    EXPECT_EQ(messages_->shown(), std::vector<std::string>{"Nothing to export: the document holds no samples."});
    EXPECT_FALSE(std::filesystem::exists(out));

    app_->workbench().CloseAllDocuments();
    OpenFile(kDemo);
    struct Case {
        int command;
        std::string path, message;
    };
    const std::string txt = importfx::ScratchPath("refused.txt"), bmp = importfx::ScratchPath("refused.bmp");
    for (const Case& c : {Case{cmd::FileExport, txt, "Cannot export to " + txt + ": the formats are .csv, .json or .npy"},
                          Case{cmd::FileExportPicture, bmp,
                               "Cannot write a picture to " + bmp + ": the formats are .png or .svg"}}) {
        messages_->clear();
        Trigger(c.command, c.path);
        EXPECT_EQ(messages_->shown(), std::vector<std::string>{c.message});
        EXPECT_FALSE(std::filesystem::exists(c.path));
    }
}

// Export Picture: the PNG holds exactly the pixels the view shows, fitted and zoomed
// in with the envelope, inside the frame, rulers and title that render --axes draws
// (the window's caption); the SVG has the same title.
TEST_F(ExportCommands, PictureIsTheViewsDrawingWithItsRulers) {
    CVarnelDoc* document = OpenFile(kDemo);
    CVarnelView* view = ViewOf(document);
    for (const bool zoomed : {false, true}) {
        SCOPED_TRACE(zoomed ? "zoomed in, envelope" : "fitted");
        if (zoomed) {
            view->ZoomIn();
            view->SetEnvelope(true);
        }
        const QImage& shown = view->canvas();
        const int w = view->width(), h = view->height();
        ASSERT_GT(w, 1);
        int W = 0, H = 0;
        varnel::AxesPictureSize(w, h, W, H);
        varnel::RasterSurface raster(W, H);
        varnel::PixelLettering letters(raster);
        const varnel::io::PictureLayout layout{W, H, true, "demo.wav", view->span()};
        std::size_t inked = 0;
        varnel::io::ComposePicture(raster, letters, document->record(), layout,
                                   [&](varnel::Surface& surface, int left, int top, int, int) {
                                       for (int y = 0; y < h; ++y)
                                           for (int x = 0; x < w; ++x)
                                               if (qGray(shown.pixel(x, y)) == 0) {
                                                   surface.setPixel(left + x, top + y, varnel::Rgb{});
                                                   ++inked;
                                               }
                                   });
        EXPECT_GT(inked, 0u) << "the view draws something";
        const std::string png = importfx::ScratchPath("view.png"), svg = importfx::ScratchPath("view.svg");
        Trigger(cmd::FileExportPicture, png);
        EXPECT_EQ(importfx::ReadBytes(png), varnel::EncodePng(W, H, raster.rgb()));
        Trigger(cmd::FileExportPicture, svg);
        const std::string text = testfx::ReadText(svg);
        EXPECT_NE(text.find(">demo.wav<"), std::string::npos);
        EXPECT_NE(text.find(">time (s)<"), std::string::npos);
    }
}

}  // namespace
