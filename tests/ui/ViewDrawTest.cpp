// The view shows exactly what the record draws on the headless surface, erased to
// white first; invalidation redraws it and resets the guide line memory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "render/DrawFixtures.h"
#include "app/CVarnelDoc.h"
#include "ui/CVarnelView.h"

using namespace drawtest;

namespace {

QApplication& App() {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// The grabbed view against the raster surface, pixel for pixel.
void ExpectSamePicture(CVarnel& record, CVarnelView& view, int width, int height) {
    view.resize(width, height);
    const QImage grabbed = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(grabbed.size(), QSize(width, height));
    varnel::RasterSurface surface(width, height);
    record.Draw(surface, 0, 0, width, height);
    int black = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const varnel::Rgb expected = surface.pixel(x, y);
            const QRgb got = grabbed.pixel(x, y);
            ASSERT_EQ(qRgb(expected.r, expected.g, expected.b), got) << "pixel " << x << ", " << y;
            black += expected == varnel::Rgb{};
        }
    EXPECT_GT(black, 0);
}

}  // namespace

TEST(ViewDraw, GrabbedViewMatchesTheHeadlessPicture) {
    App();
    {
        CVarnelDoc doc;
        std::vector<std::int16_t> frames;
        for (int s = 0; s < 400; ++s) {
            frames.push_back(static_cast<std::int16_t>((s * 997) % 60000 - 30000));
            frames.push_back(static_cast<std::int16_t>(s * 80 - 16000));
        }
        FillPcm16(doc.operand(), 2, frames);
        CVarnelView view(&doc);
        ExpectSamePicture(doc.operand(), view, 200, 120);
    }
    {
        CVarnelDoc doc;
        std::vector<std::vector<Rec>> levels;
        for (std::uint32_t l = 0; l < 40; ++l) levels.push_back({Rec{l, 2 * l}, Rec{100 + l, 150 - l}});
        FillLevels(doc.operand(), varnel::TREE_MAXIMA, 160, levels);
        CVarnelView view(&doc);
        ExpectSamePicture(doc.operand(), view, 160, 80);
    }
    {
        CVarnelDoc doc;
        FillFullTree(doc.operand(), 200, {{1.0, 0.0, 20, 60}, {0.8, 0.2, 150, 120}, {0.5, 0.1, 10, 190}});
        CVarnelView view(&doc);
        ExpectSamePicture(doc.operand(), view, 100, 60);
    }
    {
        // Node values that put strokes up to a billion rows outside the view: painted
        // at once, with the picture the headless surface draws of it.
        CVarnelDoc doc;
        FillFullTree(doc.operand(), 64,
                     {{-3.0e7, 0.5, 4, 30}, {0.25, 2.0e7, 60, 40}, {-7.5e6, 7.5e6, 20, 24}, {0.1, 0.9, 2, 32}});
        CVarnelView view(&doc);
        ExpectSamePicture(doc.operand(), view, 60, 90);
    }
}

TEST(ViewDraw, InvalidationRedrawsAndForgetsTheGuideLine) {
    App();
    CVarnelDoc doc;
    FillPcm8(doc.operand(), 1, std::vector<std::uint8_t>(50, 128));
    CVarnelView view(&doc);
    view.resize(50, 20);
    EXPECT_EQ(view.canvas().pixel(10, 10), qRgb(0, 0, 0));
    view.canvasSurface().setPixel(10, 3, varnel::Rgb{});
    view.guideX = 4;
    view.guideY = 3;
    EXPECT_EQ(view.canvas().pixel(10, 3), qRgb(0, 0, 0));  // pixel work stays until a redraw
    view.InvalidateView();
    EXPECT_EQ(view.canvas().pixel(10, 3), qRgb(255, 255, 255));
    EXPECT_EQ(view.guideX, -1);
    EXPECT_EQ(view.guideY, -1);
}
