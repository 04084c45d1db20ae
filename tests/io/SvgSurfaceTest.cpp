// The SVG surface: the pictures it writes are well-formed XML, and replaying their
// polylines and points on a raster gives exactly the pixels the PNG drawing has, for a
// signal and for both tree drawings.
#include <gtest/gtest.h>

#include <sstream>

#include "core/DocumentFile.h"
#include "core/Varnel.h"
#include "core/WavFixtures.h"
#include "io/SvgSurface.h"
#include "platform/headless/RasterSurface.h"
#include "support/XmlCheck.h"

using namespace fixtures;

namespace {

// The SVG's lines and points drawn on a raster with the surface calls they stand for.
std::vector<std::uint8_t> Replay(const std::string& svg, int width, int height) {
    varnel::RasterSurface raster(width, height);
    const std::string problem = testfx::XmlProblem(svg, [&](const std::string& name, const auto& attributes) {
        if (name == "polyline") {
            std::istringstream points(attributes.at("points"));
            int x, y, n = 0;
            char comma;
            while (points >> x >> comma >> y) {
                if (n++ == 0)
                    raster.moveTo(x, y);
                else
                    raster.lineTo(x, y);
            }
        } else if (name == "path") {
            std::istringstream d(attributes.at("d"));
            char m;
            int x, y;
            char comma;
            std::string rest(8, ' ');
            while (d >> m >> x >> comma >> y && d.read(rest.data(), 8)) {
                EXPECT_EQ(m, 'M');
                EXPECT_EQ(rest, "h1v1h-1z");
                raster.setPixel(x, y, varnel::Rgb{});
            }
        }
    });
    EXPECT_EQ(problem, "");
    return raster.rgb();
}

}  // namespace

TEST(SvgSurface, PicturesAreWellFormedAndMatchThePngDrawing) {
    struct Case {
        const char* what;
        Bytes file;
        int width, height;
    };
    const std::string demo = std::string(VARNEL_EXAMPLES) + "/demo.wav";
    for (const Case& c : {Case{"demo", testfx::ReadBytes(demo), 640, 480}, Case{"maxima tree", StereoMaximaTree(), 8, 12},
                          Case{"skeleton", StereoMaximaTree(varnel::TREE_SKELETON), 8, 12},
                          Case{"full tree", StereoFullTree(), 16, 20}}) {
        const std::string path = TestScratchPath("picture.wav");
        WriteBytes(path, c.file);
        CVarnel record;
        varnel::ReadDocument(record, path);
        varnel::RasterSurface raster(c.width, c.height);
        record.Draw(raster, 0, 0, c.width, c.height);
        varnel::io::SvgSurface svg(c.width, c.height);
        record.Draw(svg, 0, 0, c.width, c.height);
        const std::string text = svg.document();
        EXPECT_TRUE(Replay(text, c.width, c.height) == raster.rgb()) << c.what << "\n" << text.substr(0, 400);
        EXPECT_NE(raster.rgb(), std::vector<std::uint8_t>(raster.rgb().size(), 255)) << c.what << " draws nothing";
    }
}

TEST(SvgSurface, TextIsEscapedAndFileSavedWhole) {
    varnel::io::SvgSurface svg(10, 10);
    svg.text(1, 9, "a<b & \"c\"\n", "start");
    const std::string text = svg.document();
    EXPECT_EQ(testfx::XmlProblem(text), "");
    EXPECT_NE(text.find("a&lt;b &amp; &quot;c&quot; </text>"), std::string::npos) << text;
    const std::string path = TestScratchPath("text.svg");
    svg.write(path);
    const Bytes written = testfx::ReadBytes(path);
    EXPECT_EQ(std::string(written.begin(), written.end()), text);
}
