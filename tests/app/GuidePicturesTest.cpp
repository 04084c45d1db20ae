// The picture of the guide's chapter on exploring a tree, taken of the real windows:
// the demo and its maxima tree side by side, a record of the tree under the pointer
// (its stretch marked in the demo), the demo smoothed at the level of the pointer's row
// over its waveform, and the spectrogram under it. The test checks that each shows in
// the demo's window; with VARNEL_GUIDE_PICTURES set to a folder it also saves the
// picture there (scripts/make-guide-pictures.sh).
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMouseEvent>
#include <cstdlib>

#include "AppTestSupport.h"
#include "LinkedTreeFixture.h"
#include "app/CommandIds.h"
#include "ui/CVarnelView.h"
#include "ui/ExchangeDialog.h"
#include "ui/ScaleScrubber.h"
#include "ui/SpectrogramPane.h"
#include "ui/ViewLinks.h"

namespace {

class GuidePictures : public apptest::AppFixture {
protected:
    void TearDown() override {
        ScaleScrubber::SetSynchronous(false);
        AppFixture::TearDown();
    }
};

// Pixels of the picture near `colour`.
int CountNear(const QImage& picture, QColor colour) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) < 40)
                ++count;
        }
    return count;
}

}  // namespace

TEST_F(GuidePictures, ExploringATree) {
    Start();
    app_->workbench().OpenDocumentFile(QString::fromStdString(std::string(VARNEL_EXAMPLES) + "/demo.wav"));
    Idle();
    CVarnelView* source = frame().activeView();
    const varnel::ui::DialogRunner previous = varnel::ui::SetDialogRunner([](varnel::ui::ExchangeDialog& d) {
        d.OnOk();  // the dialog's defaults: the whole demo in 4096 positions
        return d.result();
    });
    frame().Dispatch(cmd::MaximaTree);
    varnel::ui::SetDialogRunner(previous);
    Idle();
    CVarnelView* tree = frame().activeView();
    ASSERT_NE(tree, source);
    frame().resize(1000, 640);
    frame().show();
    frame().mdiArea()->tileSubWindows();
    QCoreApplication::processEvents();
    source->parentWidget()->parentWidget()->setFocus();
    CChildFrame* sourceFrame = nullptr;
    for (QMdiSubWindow* w : frame().mdiArea()->subWindowList())
        if (auto* f = dynamic_cast<CChildFrame*>(w); f && f->view() == source) sourceFrame = f;
    ASSERT_TRUE(sourceFrame);
    sourceFrame->SetSpectrogram(true);
    QCoreApplication::processEvents();

    ScaleScrubber::SetSynchronous(true);
    // A record of a coarse level: the pointer on its row, on the column it is drawn in.
    const CVarnel& t = tree->GetDocument()->record();
    const std::uint32_t level = 150;
    const std::uint32_t first = varnel::LoadU32(t.pLevels1, level);
    const varnel::TreeRec rec = varnel::LoadRec(t.pRecs1, first + 2);
    const int x = static_cast<int>(std::uint64_t{rec.mid} * tree->width() / t.treeHead.extent);
    const int y = static_cast<int>((std::uint64_t{level} * tree->height() + t.treeHead.levels - 1) / t.treeHead.levels);
    linkedfx::Move(tree, QPoint(x, y));
    ASSERT_TRUE(source->GetDocument()->links.mark());
    ASSERT_TRUE(ScaleScrubber::Of(tree)->shownLevel());
    QCoreApplication::processEvents();

    const QImage demo = sourceFrame->grab().toImage();
    EXPECT_GT(CountNear(demo, QColor(20, 90, 220)), 100);   // the smoothed level
    EXPECT_GT(CountNear(demo, QColor(248, 223, 185)), 100);  // the marked stretch, over white
    EXPECT_GT(CountNear(demo, QColor(188, 55, 84)), 100);   // the spectrogram's middle colours
    if (const char* folder = std::getenv("VARNEL_GUIDE_PICTURES")) {
        EXPECT_TRUE(frame().mdiArea()->grab().save(QString::fromLocal8Bit(folder) + "/exploring-a-tree.png"));
    }
}
