// Trees linked to their source: hovering a record or node marks its stretch of source
// samples in the source's views, a click selects it there, the pointer over the source
// marks the matching column of the tree, and Link Views keeps the zoom of both in step.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <cmath>

#include "AppTestSupport.h"
#include "LinkedTreeFixture.h"
#include "app/CommandIds.h"
#include "core/TreeFormat.h"
#include "ui/CDialog2.h"
#include "ui/CVarnelView.h"
#include "ui/ExchangeDialog.h"
#include "ui/ViewLinks.h"

using namespace linkedfx;

namespace {
class LinkedViewsTest : public LinkedTreeTest {};
}  // namespace

// A record of the coarsest level of a maxima tree and of a skeleton: hovered where it is
// drawn, its stretch from its extremum to the next is marked in the source; a click
// selects it there.
TEST_F(LinkedViewsTest, HoverMarksARecordsStretchAndAClickSelectsIt) {
    for (int command : {cmd::MaximaTree, cmd::MaximaSkeleton}) {
        MakeTree(command);
        const CVarnel& tree = tree_->GetDocument()->record();
        const std::uint32_t level = tree.treeHead.levels - 1;
        const std::uint32_t firstRec = varnel::LoadU32(tree.pLevels1, level);
        const std::uint64_t count = tree.treeHead.count1 - firstRec;
        ASSERT_GE(count, 2u);
        const varnel::TreeRec rec = varnel::LoadRec(tree.pRecs1, firstRec);
        const varnel::TreeRec next = varnel::LoadRec(tree.pRecs1, firstRec + 1);
        const std::uint64_t plotted = command == cmd::MaximaTree ? rec.mid : rec.pos;
        const int x = static_cast<int>(plotted * tree_->width() / tree.treeHead.extent);
        // The first row of the level in the drawing.
        const int y = static_cast<int>((std::uint64_t{level} * tree_->height() + tree.treeHead.levels - 1) /
                                       tree.treeHead.levels);
        Move(tree_, QPoint(x, y));
        ShownDocument& source = *source_->GetDocument();
        ASSERT_TRUE(ViewLinks::Of(tree_)->hovered()) << command;
        EXPECT_EQ(ViewLinks::Of(tree_)->hovered()->index, firstRec);
        ASSERT_TRUE(source.links.mark()) << command;
        EXPECT_EQ(*source.links.mark(), SourceSpan(rec.pos, next.pos));
        EXPECT_FALSE(source_->selection());
        Click(tree_, QPoint(x, y));
        EXPECT_EQ(source_->selection(), SourceSpan(rec.pos, next.pos));
        // The picture of the tree is untouched by the hover and the click.
        EXPECT_EQ(tree_->guideY, -1);
        // Far from every record: nothing is marked.
        Move(tree_, QPoint(x, tree_->height() + 5));
        EXPECT_FALSE(source.links.mark());
        app_->workbench().CloseAllDocuments();
        app_.reset();
    }
}

// A full-tree node hovered half-way between its ends: its segment at that scale.
TEST_F(LinkedViewsTest, HoverMarksAFullTreeNodesSegmentAtItsScale) {
    MakeTree(cmd::CompleteFullTree);
    const CVarnel& tree = tree_->GetDocument()->record();
    const std::uint32_t nodes = (3 * tree.treeHead.count1 - tree.treeHead.top1) / 2;
    // A node with a long stroke that does not wrap.
    std::optional<std::uint32_t> pick;
    for (std::uint32_t j = 2; j < nodes && !pick; ++j) {
        const varnel::TreeNode n = varnel::LoadNode(tree.pNodes1, j);
        if (n.scaleCoarse - n.scaleFine > 0.2 && std::abs(static_cast<double>(n.mid2Coarse) - n.mid2Fine) < 50) pick = j;
    }
    ASSERT_TRUE(pick);
    const varnel::TreeNode n = varnel::LoadNode(tree.pNodes1, *pick);
    const int band = tree_->height();
    const double rowCoarse = std::floor(n.scaleCoarse * band), rowFine = std::floor(n.scaleFine * band);
    const int row = static_cast<int>((rowCoarse + rowFine) / 2);
    const double along = (row - rowFine) / (rowCoarse - rowFine);
    const double mid2 = n.mid2Fine + along * (static_cast<double>(n.mid2Coarse) - n.mid2Fine);
    const int x = static_cast<int>(mid2 * tree_->width() / tree.treeHead.extent);
    Move(tree_, QPoint(x, row));
    const auto& hovered = ViewLinks::Of(tree_)->hovered();
    ASSERT_TRUE(hovered);
    const varnel::TreeNode h = varnel::LoadNode(tree.pNodes1, hovered->index);
    // The node found is the picked one or another whose stroke passes as near.
    const double spanHere = h.spanFine + along * (static_cast<double>(h.spanCoarse) - h.spanFine);
    ASSERT_TRUE(source_->GetDocument()->links.mark());
    const varnel::Span mark = *source_->GetDocument()->links.mark();
    EXPECT_NEAR(static_cast<double>(mark.to - mark.from), (std::round(spanHere) - 1) * kInterval + 1, kInterval);
    EXPECT_LE(mark.from, kFirst + static_cast<std::uint64_t>(mid2 / 2) * kInterval);
    EXPECT_GE(mark.to, kFirst + static_cast<std::uint64_t>(mid2 / 2) * kInterval);
    Click(tree_, QPoint(x, row));
    EXPECT_EQ(source_->selection(), mark);
}

// The pointer over the source marks the matching sample in the tree's links; zooming
// either view moves the other while Link Views is on, and not once it is off.
TEST_F(LinkedViewsTest, SourcePointerAndLinkedZoom) {
    MakeTree(cmd::MaximaTree);
    Move(source_, QPoint(200, 50));
    EXPECT_EQ(source_->GetDocument()->links.pointer(), source_->PositionAt(200));
    EXPECT_TRUE(tree_->GetDocument()->links.linkViews);  // trees made from a stretch link at once

    tree_->ZoomIn(tree_->width() / 2);
    const varnel::Span shown = tree_->span();
    EXPECT_EQ(source_->span(), SourceSpan(shown.from, shown.to));
    source_->ZoomToFit();
    EXPECT_TRUE(tree_->fitted());  // the whole stretch

    source_->ShowPositions({kFirst + 300, kFirst + 300 + 3000});
    EXPECT_EQ(tree_->span(), (varnel::Span{100, 1100}));

    frame().activeFrame()->setFocus();
    QAction* link = frame().action(cmd::ViewLinkViews);
    ASSERT_TRUE(link);
    ASSERT_EQ(frame().activeView(), tree_);
    frame().Dispatch(cmd::ViewLinkViews);
    EXPECT_FALSE(tree_->GetDocument()->links.linkViews);
    const varnel::Span before = tree_->span();
    source_->ZoomToFit();
    EXPECT_EQ(tree_->span(), before);
}

// A tree that closes takes its mark and its level off the source.
TEST_F(LinkedViewsTest, ClosingTheTreeClearsItsMarks) {
    MakeTree(cmd::MaximaTree);
    const CVarnel& tree = tree_->GetDocument()->record();
    const std::uint32_t level = tree.treeHead.levels - 1;
    const varnel::TreeRec rec = varnel::LoadRec(tree.pRecs1, varnel::LoadU32(tree.pLevels1, level));
    const int x = static_cast<int>(std::uint64_t{rec.mid} * tree_->width() / tree.treeHead.extent);
    const int y = static_cast<int>((std::uint64_t{level} * tree_->height() + tree.treeHead.levels - 1) /
                                   tree.treeHead.levels);
    Move(tree_, QPoint(x, y));
    ShownDocument* source = source_->GetDocument();
    ASSERT_TRUE(source->links.mark());
    tree_->GetDocument()->SetModifiedFlag(false);  // closes without asking to save
    frame().activeFrame()->close();
    Idle();
    EXPECT_FALSE(source->links.mark());
    ASSERT_EQ(app_->workbench().documents().size(), 1u);
}
