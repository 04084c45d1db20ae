// Pictures with and without axes. Without them a picture is the drawing alone, byte
// for byte what the drawing gives on a raster or an SVG surface of the picture's size.
// With them the drawing moves into the plot area unchanged, a frame closes round it,
// the ticks stand where the drawing puts their values, and the SVG's lines are the
// PNG's lines (the PNG adds only its lettering, outside the frame).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/DocumentFile.h"
#include "core/Varnel.h"
#include "core/WavFixtures.h"
#include "io/Picture.h"
#include "io/SvgSurface.h"
#include "platform/headless/RasterSurface.h"
#include "support/SvgReplay.h"
#include "render/DrawAxes.h"
#include "render/DrawLettering.h"

using namespace fixtures;

namespace {

const std::string kDemo = std::string(VARNEL_EXAMPLES) + "/demo.wav";

struct Subject {
    const char* what;
    Bytes file;  // empty: the demo
    const char* verticalName;
};

std::vector<Subject> Subjects() {
    return {{"demo signal", {}, "amplitude"},
            {"8-bit stereo signal", CanonicalPcm({1, 2, 8000, 8}, Bytes{0, 255, 128, 128, 255, 0, 64, 192, 10, 20}),
             "amplitude"},
            {"maxima tree", StereoMaximaTree(), "level"},
            {"full tree", StereoFullTree(), "scale"}};
}

void Read(CVarnel& record, const Subject& s) {
    if (s.file.empty()) {
        varnel::ReadDocument(record, kDemo);
        return;
    }
    const std::string path = TestScratchPath("picture-subject.wav");
    WriteBytes(path, s.file);
    varnel::ReadDocument(record, path);
}

varnel::io::DrawInto WholeAxis(CVarnel& record) {
    return [&record](varnel::Surface& surface, int left, int top, int right, int bottom) {
        varnel::DrawSpan(record, surface, left, top, right, bottom, {0, varnel::AxisLength(record)}, false);
    };
}

struct NoLettering final : varnel::Lettering {
    void text(int, int, const std::string&, varnel::Anchor) override {}
};

// The SVG's text elements, by content, with their x, y.
std::multimap<std::string, std::pair<int, int>> Texts(const std::string& svg) {
    std::multimap<std::string, std::pair<int, int>> texts;
    std::size_t at = 0;
    while ((at = svg.find("<text x=\"", at)) != std::string::npos) {
        const int x = std::stoi(svg.substr(at + 9));
        const int y = std::stoi(svg.substr(svg.find("y=\"", at) + 3));
        const std::size_t open = svg.find('>', at) + 1, close = svg.find("</text>", open);
        texts.emplace(svg.substr(open, close - open), std::make_pair(x, y));
        at = close;
    }
    return texts;
}

bool Black(const std::vector<std::uint8_t>& rgb, int width, int x, int y) {
    const auto at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return rgb[at] == 0 && rgb[at + 1] == 0 && rgb[at + 2] == 0;
}

}  // namespace

TEST(Picture, WithoutAxesTheFilesHoldTheDrawingAlone) {
    for (const Subject& s : Subjects()) {
        CVarnel record;
        Read(record, s);
        const varnel::io::PictureLayout layout{200, 120, false, "ignored", {0, varnel::AxisLength(record)}};
        const std::string png = TestScratchPath("plain.png"), svg = TestScratchPath("plain.SVG");
        varnel::io::WritePicture(png, record, layout, WholeAxis(record));
        varnel::io::WritePicture(svg, record, layout, WholeAxis(record));
        varnel::RasterSurface raster(200, 120);
        WholeAxis(record)(raster, 0, 0, 200, 120);
        EXPECT_EQ(ReadBytes(png), varnel::EncodePng(200, 120, raster.rgb())) << s.what;
        varnel::io::SvgSurface lines(200, 120);
        WholeAxis(record)(lines, 0, 0, 200, 120);
        const std::string text = lines.document();
        const Bytes got = ReadBytes(svg);
        EXPECT_EQ(std::string(got.begin(), got.end()), text) << s.what;
    }
}

TEST(Picture, AxesFrameTheUnchangedDrawingAndTheSvgHasThePngsLines) {
    const int W = 480, H = 300;
    for (const Subject& s : Subjects()) {
        CVarnel record;
        Read(record, s);
        const varnel::io::PictureLayout layout{W, H, true, "Title & <name>", {0, varnel::AxisLength(record)}};
        const varnel::PlotArea plot = varnel::AxesPlotArea(W, H);
        ASSERT_TRUE(plot.framed);

        varnel::RasterSurface png(W, H);
        varnel::PixelLettering letters(png);
        varnel::io::ComposePicture(png, letters, record, layout, WholeAxis(record));
        // Inside the frame: exactly the drawing made into that rectangle alone.
        varnel::RasterSurface alone(W, H);
        WholeAxis(record)(alone, plot.left, plot.top, plot.right, plot.bottom);
        std::size_t differing = 0, frameGaps = 0, inked = 0;
        for (int y = plot.top; y < plot.bottom; ++y)
            for (int x = plot.left; x < plot.right; ++x) {
                differing += Black(png.rgb(), W, x, y) != Black(alone.rgb(), W, x, y);
                inked += Black(alone.rgb(), W, x, y);
            }
        EXPECT_EQ(differing, 0u) << s.what;
        EXPECT_GT(inked, 0u) << s.what << " draws nothing";
        for (int x = plot.left - 1; x <= plot.right; ++x)
            frameGaps += !Black(png.rgb(), W, x, plot.top - 1) + !Black(png.rgb(), W, x, plot.bottom);
        for (int y = plot.top - 1; y <= plot.bottom; ++y)
            frameGaps += !Black(png.rgb(), W, plot.left - 1, y) + !Black(png.rgb(), W, plot.right, y);
        EXPECT_EQ(frameGaps, 0u) << s.what;

        // The SVG: its lines and points are the PNG's without the lettering, which the
        // PNG has outside the frame only; its texts name the axes and the title.
        varnel::io::SvgSurface svg(W, H);
        varnel::io::ComposePicture(svg, svg, record, layout, WholeAxis(record));
        const std::string text = svg.document();
        varnel::RasterSurface unlettered(W, H);
        NoLettering none;
        varnel::io::ComposePicture(unlettered, none, record, layout, WholeAxis(record));
        EXPECT_TRUE(testfx::Replay(text, W, H) == unlettered.rgb()) << s.what;
        std::size_t letteringInside = 0, lettering = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (Black(png.rgb(), W, x, y) && !Black(unlettered.rgb(), W, x, y)) {
                    ++lettering;
                    letteringInside += x >= plot.left - 1 && x <= plot.right && y >= plot.top - 1 && y <= plot.bottom;
                }
        EXPECT_GT(lettering, 0u) << s.what;
        EXPECT_EQ(letteringInside, 0u) << s.what;
        const auto texts = Texts(text);
        EXPECT_EQ(texts.count("Title &amp; &lt;name&gt;"), 1u) << s.what;
        EXPECT_EQ(texts.count(s.verticalName), 1u) << s.what;
        EXPECT_EQ(texts.count(record.wavHeader.formatTag == 1 ? "time (s)" : "position (samples)"), 1u) << s.what;
    }
}

// The demo (one channel, 16 bits, 11025 Hz): the amplitude tick 0 on the row where
// DrawPcm draws the value 0, and the tick of 1 second on the column of frame 11025.
TEST(Picture, TicksStandWhereTheDrawingPutsTheirValues) {
    const int W = 640, H = 480;
    CVarnel record;
    varnel::ReadDocument(record, kDemo);
    const std::uint64_t frames = varnel::AxisLength(record);
    ASSERT_GT(frames, 11025u);
    varnel::io::SvgSurface svg(W, H);
    varnel::io::ComposePicture(svg, svg, record, {W, H, true, "demo", {0, frames}}, WholeAxis(record));
    const std::string text = svg.document();
    const varnel::PlotArea plot = varnel::AxesPlotArea(W, H);
    const int zeroRow = plot.top + (plot.bottom - plot.top) / 2;
    const int second = plot.left + static_cast<int>(11025ull * static_cast<unsigned>(plot.right - plot.left) / frames);
    const auto texts = Texts(text);
    const auto zero = texts.equal_range("0");
    ASSERT_NE(zero.first, zero.second);
    EXPECT_EQ(zero.first->second.second, zeroRow + 3);  // the label centred on its tick
    const std::string zeroTick = std::to_string(plot.left - 2) + "," + std::to_string(zeroRow) + " " +
                                 std::to_string(plot.left - 6) + "," + std::to_string(zeroRow);
    EXPECT_NE(text.find("<polyline points=\"" + zeroTick + "\"/>"), std::string::npos) << zeroTick;
    const auto one = texts.find("1.0");
    ASSERT_NE(one, texts.end());
    EXPECT_EQ(one->second.first, second);
    const std::string secondTick = std::to_string(second) + "," + std::to_string(plot.bottom + 1) + " " +
                                   std::to_string(second) + "," + std::to_string(plot.bottom + 5);
    EXPECT_NE(text.find("<polyline points=\"" + secondTick + "\"/>"), std::string::npos) << secondTick;
}

// A picture too small for the margins is drawn without a frame, as without axes.
TEST(Picture, TooSmallForAxesIsTheDrawingAlone) {
    CVarnel record;
    varnel::ReadDocument(record, kDemo);
    const varnel::io::PictureLayout layout{60, 40, true, "demo", {0, varnel::AxisLength(record)}};
    varnel::RasterSurface framed(60, 40), plain(60, 40);
    varnel::PixelLettering letters(framed);
    varnel::io::ComposePicture(framed, letters, record, layout, WholeAxis(record));
    record.Draw(plain, 0, 0, 60, 40);
    EXPECT_TRUE(framed.rgb() == plain.rgb());
}
