// Pointer input of a view: the guide line on tree documents and the level pick by
// double-click.
#include <QMouseEvent>

#include "WorkbenchFixture.h"

namespace {

class ViewPointer : public uitest::ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        signal_ = WriteStereoSignal("pointer-source.wav", 1024);
    }

    // A stereo maxima tree (kind 0) or full tree (kind 2) of the signal.
    CVarnelDoc* OpenTree(std::uint16_t kind) {
        const std::string name = "pointer-tree" + std::to_string(kind) + ".wav";
        if (kind != varnel::TREE_FULL)
            return OpenFile(
                WriteTree(name, signal_, [&](CVarnel& r) { r.MaximaTree(0, 1024, 1, 192, false, false, kind); }));
        // Two plain waves per channel: a few extrema that merge cleanly.
        std::vector<std::int16_t> samples(2 * 256);
        for (std::size_t i = 0; i < 256; ++i) {
            const double t = 2 * 3.14159265358979 * static_cast<double>(i) / 256.0;
            samples[2 * i] = static_cast<std::int16_t>(9000 * std::sin(t) + 3000 * std::sin(4 * t));
            samples[2 * i + 1] = static_cast<std::int16_t>(9000 * std::cos(t) + 2000 * std::sin(3 * t));
        }
        const std::string source = importfx::ScratchPath("pointer-full-source.wav");
        importfx::WriteBytes(source, importfx::WavBytes(2, 16, 11025, importfx::Words(samples)));
        return OpenFile(WriteTree(name, source, [](CVarnel& r) { r.FullTree(0, 256, 1, 0, false, false, 0); }));
    }

    // The view at a known size: bands of 200 rows for two channels.
    CVarnelView* SizedView(CVarnelDoc* document, int height = 400) {
        CVarnelView* view = ViewOf(document);
        view->resize(300, height);
        view->canvas();
        return view;
    }

    static void MoveWithoutButton(CVarnelView* view, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(view->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
    }

    static bool RowComplemented(const QImage& now, const QImage& before, int row) {
        for (int x = 0; x < now.width(); ++x) {
            const QRgb a = now.pixel(x, row), b = before.pixel(x, row);
            if (qRed(a) != 255 - qRed(b) || qGreen(a) != 255 - qGreen(b) || qBlue(a) != 255 - qBlue(b)) return false;
        }
        return true;
    }

    std::string signal_;
};

TEST_F(ViewPointer, GuideLineFollowsTheHeldButtonAndLeavesNoTrace) {
    CVarnelView* view = SizedView(OpenTree(varnel::TREE_MAXIMA));
    const QImage before = view->canvas().copy();

    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_TRUE(RowComplemented(view->canvas(), before, 30));
    EXPECT_EQ(view->guideX, 50);
    EXPECT_EQ(view->guideY, 30);

    QTest::mouseMove(view, QPoint(60, 70));
    EXPECT_TRUE(RowComplemented(view->canvas(), before, 70));
    EXPECT_EQ(view->canvas().copy(0, 30, 300, 1), before.copy(0, 30, 300, 1)) << "the old row is restored";
    QTest::mouseMove(view, QPoint(80, 70));  // same row: the line stays
    EXPECT_TRUE(RowComplemented(view->canvas(), before, 70));
    EXPECT_EQ(view->guideX, 80);

    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(80, 70));
    EXPECT_EQ(view->canvas(), before);
    EXPECT_EQ(view->guideX, -1);
    EXPECT_EQ(view->guideY, -1);

    // A release elsewhere: the next move over the view without the button erases.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(10, 120));
    MoveWithoutButton(view, QPoint(12, 140));
    EXPECT_EQ(view->canvas(), before);
    EXPECT_EQ(view->guideY, -1);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(12, 140));
    EXPECT_EQ(view->canvas(), before);
}

TEST_F(ViewPointer, SignalDocumentRemembersThePointerButDrawsNothing) {
    CVarnelDoc* document = OpenFile(signal_);
    CVarnelView* view = SizedView(document);
    const QImage before = view->canvas().copy();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(40, 33));
    EXPECT_EQ(view->guideY, 33);
    QTest::mouseMove(view, QPoint(41, 90));
    EXPECT_EQ(view->guideY, 90);
    EXPECT_EQ(view->canvas(), before);
    const std::size_t documents = DocumentCount();
    QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(41, 90));
    EXPECT_EQ(DocumentCount(), documents) << "a double-click does nothing on a signal";
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(41, 90));
    EXPECT_EQ(view->canvas(), before);
}

TEST_F(ViewPointer, DoubleClickExtractsTheLevelOfTheRowWithinItsBand) {
    CVarnelDoc* tree = OpenTree(varnel::TREE_MAXIMA);
    ASSERT_EQ(tree->record.treeHead.levels, 192u);
    CVarnelView* view = SizedView(tree);  // bands of 200 rows
    const QImage before = view->canvas().copy();

    auto extracted = [&](std::uint32_t level, std::int16_t mode) {
        CVarnel direct;
        varnel::ReadDocument(direct, tree->GetPathName().toStdString());
        direct.ExtractLevel(level, mode);
        return Bytes(direct.pvdData);
    };
    ASSERT_NE(extracted(95, 0), extracted(96, 0)) << "neighbouring levels must tell apart";

    struct Case {
        Qt::MouseButton button;
        int y;
        std::uint32_t level;
        std::int16_t mode;
    };
    const Case cases[] = {
        {Qt::LeftButton, 200, 0, 0},   // first row of the lower band
        {Qt::LeftButton, 300, 96, 0},  // half-way down it
        {Qt::LeftButton, 100, 96, 0},  // the same place in the upper band
        {Qt::RightButton, 300, 96, 1},
        {Qt::RightButton, 399, 191, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.y));
        const std::size_t documents = DocumentCount();
        QTest::mouseDClick(view, c.button, {}, QPoint(20, c.y));
        EXPECT_EQ(DocumentCount(), documents + 1);
        EXPECT_EQ(app_->workbench().resultSource(), tree);
        EXPECT_EQ(Bytes(app_->workbench().pendingResult()), extracted(c.level, c.mode));
        EXPECT_EQ(view->canvas(), before);
    }

    // A failing extraction is shown at the pointer event and opens nothing.
    messages_->clear();
    const std::size_t documents = DocumentCount();
    varnel::HeapBlock::failAfter(0);
    QTest::mouseDClick(view, Qt::RightButton, {}, QPoint(20, 300));
    varnel::HeapBlock::failAfter(-1);
    EXPECT_EQ(DocumentCount(), documents);
    EXPECT_EQ(messages_->shown().size(), 1u);
    EXPECT_TRUE(tree->record.pvdData.empty());

    // A line still shown is erased by the left double-click.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(20, 250));
    QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(20, 250));
    EXPECT_EQ(view->canvas(), before);
    EXPECT_EQ(view->guideY, -1);
}

TEST_F(ViewPointer, DoubleClickWithoutLevelsToPickDoesNothing) {
    CVarnelView* full = SizedView(OpenTree(varnel::TREE_FULL));
    std::size_t documents = DocumentCount();
    QTest::mouseDClick(full, Qt::LeftButton, {}, QPoint(20, 250));
    QTest::mouseDClick(full, Qt::RightButton, {}, QPoint(20, 250));
    EXPECT_EQ(DocumentCount(), documents) << "a full tree has no levels";

    CVarnelView* flat = SizedView(OpenTree(varnel::TREE_MAXIMA), 1);  // bands of 0 rows
    documents = DocumentCount();
    QTest::mouseDClick(flat, Qt::LeftButton, {}, QPoint(20, 0));
    EXPECT_EQ(DocumentCount(), documents);
}

}  // namespace
