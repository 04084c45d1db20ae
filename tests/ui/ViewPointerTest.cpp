// Pointer input of a view: the guide line on tree documents and the level pick by
// double-click.
#include <QMouseEvent>
#include <cstddef>
#include <cstring>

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

    // A mono 8-bit signal of a few slow waves.
    static std::string WriteMono8Signal(const std::string& name, std::size_t frames) {
        std::vector<std::uint8_t> samples(frames);
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i);
            samples[i] = static_cast<std::uint8_t>(128 + 70 * std::sin(t / 29.0) + 30 * std::sin(t / 4.1));
        }
        const std::string path = importfx::ScratchPath(name);
        importfx::WriteBytes(path, importfx::WavBytes(1, 8, 11025, samples));
        return path;
    }

    // Makes a tree result claim another analysed length: its levels then extend to it.
    static void SetExtent(varnel::HeapBlock& tree, std::uint32_t extent) {
        std::memcpy(tree.data() + varnel::kHeaderSize + offsetof(varnel::TreeHead, extent), &extent, sizeof extent);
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

// Each double-click opens an untitled, modified document whose signal the next idle
// pass hands over: byte for byte what adopting ExtractLevel's result gives, for the
// level of the row within its channel's band, smooth (left) or linear (right), mono
// 8-bit and stereo 16-bit.
TEST_F(ViewPointer, DoubleClickExtractsTheLevelOfTheRowWithinItsBand) {
    CVarnelDoc* stereo = OpenTree(varnel::TREE_MAXIMA);
    ASSERT_EQ(stereo->record().treeHead.levels, 192u);
    CVarnelDoc* mono = OpenFile(WriteTree("pointer-mono8-tree.wav", WriteMono8Signal("pointer-mono8.wav", 1024),
                                          [](CVarnel& r) { r.MaximaTree(0, 1024, 1, 100, false, false, 1); }));
    ASSERT_EQ(mono->record().treeHead.levels, 100u);

    auto adopted = [](CVarnelDoc* tree, std::uint32_t level, std::int16_t mode) {
        CVarnel direct;
        varnel::ReadDocument(direct, tree->GetPathName().toStdString());
        direct.ExtractLevel(level, mode);
        CVarnel signal;
        EXPECT_TRUE(signal.AdoptResult(direct.pvdData));
        return Bytes(signal.pBuffer);
    };
    ASSERT_NE(adopted(stereo, 95, 0), adopted(stereo, 96, 0)) << "neighbouring levels must tell apart";

    struct Case {
        CVarnelDoc* tree;
        Qt::MouseButton button;
        int y;  // in a view of 400 rows
        std::uint32_t level;
        std::int16_t mode;
    };
    const Case cases[] = {
        {stereo, Qt::LeftButton, 200, 0, 0},   // first row of the lower band
        {stereo, Qt::LeftButton, 300, 96, 0},  // half-way down it
        {stereo, Qt::LeftButton, 100, 96, 0},  // the same place in the upper band
        {stereo, Qt::RightButton, 300, 96, 1},
        {stereo, Qt::RightButton, 399, 191, 1},
        {mono, Qt::LeftButton, 0, 0, 0},  // one band over the whole view
        {mono, Qt::LeftButton, 200, 50, 0},
        {mono, Qt::RightButton, 399, 99, 1},
    };
    messages_->clear();  // what the analyses of the fixtures showed
    int untitled = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.tree == stereo ? "stereo row " : "mono row ") + std::to_string(c.y));
        CVarnelView* view = SizedView(c.tree);
        const QImage before = view->canvas().copy();
        const auto treeBytes = Bytes(c.tree->record().pBuffer);
        const std::size_t documents = DocumentCount();
        QTest::mouseDClick(view, c.button, {}, QPoint(20, c.y));
        ASSERT_EQ(DocumentCount(), documents + 1);
        CVarnelDoc* result = app_->workbench().documents().back().get();
        EXPECT_EQ(app_->workbench().resultSource(), c.tree);
        EXPECT_EQ(result->record().pBuffer.size(), 0u) << "handed over at the next idle pass";
        EXPECT_EQ(result->GetTitle(), "Varnel" + QString::number(++untitled));
        EXPECT_FALSE(result->IsModified());
        app_->workbench().OnIdle();
        EXPECT_TRUE(app_->workbench().pendingResult().empty());
        EXPECT_EQ(app_->workbench().resultSource(), nullptr);
        EXPECT_EQ(Bytes(result->record().pBuffer), adopted(c.tree, c.level, c.mode));
        EXPECT_EQ(std::memcmp(&result->record().wavHeader, result->record().pBuffer.data(), varnel::kHeaderSize), 0);
        EXPECT_EQ(result->record().pSamples8, result->record().pBuffer.data() + varnel::kHeaderSize);
        EXPECT_TRUE(result->IsModified());
        EXPECT_TRUE(result->GetPathName().isEmpty());
        EXPECT_EQ(Bytes(c.tree->record().pBuffer), treeBytes);
        EXPECT_TRUE(c.tree->record().pvdData.empty());
        EXPECT_FALSE(c.tree->IsModified());
        EXPECT_EQ(view->canvas(), before);
        EXPECT_TRUE(messages_->shown().empty());
    }

    // A failing allocation at any step of the extraction is shown at the pointer
    // event and opens nothing.
    CVarnelView* view = SizedView(stereo);
    for (long step = 0;; ++step) {
        SCOPED_TRACE("allocation " + std::to_string(step));
        messages_->clear();
        const std::size_t documents = DocumentCount();
        varnel::HeapBlock::failAfter(step);
        QTest::mouseDClick(view, Qt::RightButton, {}, QPoint(20, 300));
        varnel::HeapBlock::failAfter(-1);
        if (messages_->shown().empty()) {
            EXPECT_EQ(DocumentCount(), documents + 1) << "every allocation has been made to fail";
            ASSERT_GE(step, 3) << "the knots, the piece and the signal";
            break;
        }
        EXPECT_EQ(messages_->shown().size(), 1u);
        EXPECT_EQ(DocumentCount(), documents);
        EXPECT_TRUE(stereo->record().pvdData.empty());
    }

    // A line still shown is erased by the left double-click.
    const QImage before = view->canvas().copy();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(20, 250));
    QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(20, 250));
    EXPECT_EQ(view->canvas(), before);
    EXPECT_EQ(view->guideY, -1);
}

// A level whose signal could not be stored is refused before anything is allocated;
// as after any operation without result, the new document stays empty.
TEST_F(ViewPointer, DoubleClickOnALevelTooLargeToStoreIsRefused) {
    CVarnelDoc* tree = OpenFile(WriteTree("pointer-huge-tree.wav", signal_, [](CVarnel& r) {
        r.MaximaTree(0, 1024, 1, 192, false, false, 0);
        SetExtent(r.pvdData, 0x40000000u);  // 4 GiB of stereo 16-bit frames
    }));
    CVarnelView* view = SizedView(tree);
    const auto treeBytes = Bytes(tree->record().pBuffer);
    const std::size_t documents = DocumentCount();
    messages_->clear();
    const std::uint64_t held = varnel::HeapBlock::bytesHeld();
    varnel::HeapBlock::resetPeakHeld();
    QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(20, 300));
    EXPECT_LT(varnel::HeapBlock::peakHeld() - held, 1u << 20);
    EXPECT_EQ(messages_->shown(), std::vector<std::string>{varnel::kResultTooLarge});
    ASSERT_EQ(DocumentCount(), documents + 1);
    app_->workbench().OnIdle();
    CVarnelDoc* empty = app_->workbench().documents().back().get();
    EXPECT_EQ(empty->record().pBuffer.size(), 0u);
    EXPECT_FALSE(empty->IsModified());
    EXPECT_EQ(Bytes(tree->record().pBuffer), treeBytes);
}

// The level is built straight into the new document's signal: from the double-click
// to the document holding it, the memory held grows by that signal and a small piece,
// never by the eight bytes a sample that a result in doubles would take.
TEST_F(ViewPointer, DoubleClickHoldsNoMoreThanTheNewSignal) {
    constexpr std::uint32_t kFrames = 1u << 21;  // 8 MiB of stereo 16-bit samples
    CVarnelDoc* tree = OpenFile(WriteTree("pointer-long-tree.wav", signal_, [](CVarnel& r) {
        r.MaximaTree(0, 1024, 1, 192, false, false, 0);
        SetExtent(r.pvdData, kFrames);
    }));
    CVarnelView* view = SizedView(tree);
    const std::uint64_t signalBytes = varnel::kHeaderSize + std::uint64_t{kFrames} * 4;
    messages_->clear();
    const std::uint64_t held = varnel::HeapBlock::bytesHeld();
    varnel::HeapBlock::resetPeakHeld();
    QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(20, 300));
    app_->workbench().OnIdle();
    CVarnelDoc* result = app_->workbench().documents().back().get();
    ASSERT_EQ(result->record().pBuffer.size(), signalBytes);
    EXPECT_EQ(varnel::HeapBlock::bytesHeld() - held, signalBytes);
    EXPECT_LT(varnel::HeapBlock::peakHeld() - held, signalBytes + (1u << 20));
    EXPECT_TRUE(messages_->shown().empty());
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
