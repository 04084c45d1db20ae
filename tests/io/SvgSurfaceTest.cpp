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
#include "support/SvgReplay.h"
#include "support/XmlCheck.h"

using namespace fixtures;

using testfx::Replay;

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
        // Each case passes through the same scratch file, the demo included, so all are loaded by
        // the same reader.
        const std::string path = TestScratchPath("picture.wav");
        WriteBytes(path, c.file);
        CVarnel record;
        varnel::ReadDocument(record, path);
        varnel::RasterSurface raster(c.width, c.height);
        record.Draw(raster, 0, 0, c.width, c.height);
        varnel::io::SvgSurface svg(c.width, c.height);
        // The record, rectangle and drawing code are those of the raster above; only the surface
        // differs, so a mismatch lies in the SVG output or its replay.
        record.Draw(svg, 0, 0, c.width, c.height);
        const std::string text = svg.document();
        EXPECT_TRUE(Replay(text, c.width, c.height) == raster.rgb()) << c.what << "\n" << text.substr(0, 400);
        // A picture of nothing but 255 is blank white. Two blank pictures would match in the check
        // above, so this one demands that something was drawn.
        EXPECT_NE(raster.rgb(), std::vector<std::uint8_t>(raster.rgb().size(), 255)) << c.what << " draws nothing";
    }
}

TEST(SvgSurface, TextIsEscapedAndFileSavedWhole) {
    varnel::io::SvgSurface svg(10, 10);
    // The string holds each character that needs care: the markup characters become entities, and
    // the line break becomes a single space, seen before the closing tag below.
    svg.text(1, 9, "a<b & \"c\"\n", varnel::Anchor::Start);
    const std::string text = svg.document();
    EXPECT_EQ(testfx::XmlProblem(text), "");
    EXPECT_NE(text.find("a&lt;b &amp; &quot;c&quot; </text>"), std::string::npos) << text;
    const std::string path = TestScratchPath("text.svg");
    svg.write(path);
    const Bytes written = testfx::ReadBytes(path);
    // The saved bytes must equal the document exactly, with nothing cut off or added.
    EXPECT_EQ(std::string(written.begin(), written.end()), text);
}
