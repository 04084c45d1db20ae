// Documents tell what changed; frames and the caption follow without an idle pass.
#include <QMdiArea>
#include <QSignalSpy>

#include "platform/Failure.h"

#include "AppTestSupport.h"

using namespace apptest;

namespace {
using DocumentChangeTest = AppFixture;
}

TEST_F(DocumentChangeTest, ANewTitleRenamesEveryFrameAndTheCaption) {
    Start();
    CVarnelDoc* doc = app_->workbench().OpenDocumentFile();
    CChildFrame* second = app_->workbench().CreateFrame(doc);
    CVarnelDoc* other = app_->workbench().OpenDocumentFile();
    frame().mdiArea()->setActiveSubWindow(second);
    Idle();
    ASSERT_EQ(frame().windowTitle(), "Varnel - Varnel1");

    doc->SetTitle("renamed.wav");
    for (CChildFrame* shown : doc->frames()) EXPECT_EQ(shown->caption(), "renamed.wav");
    EXPECT_EQ(frame().windowTitle(), "Varnel - renamed.wav");
    EXPECT_EQ(other->frame()->caption(), "Varnel2");
    // Another document's new title leaves the caption to the active one.
    other->SetTitle("elsewhere.wav");
    EXPECT_EQ(frame().windowTitle(), "Varnel - renamed.wav");
}

TEST_F(DocumentChangeTest, EachChangeIsSignalledOnceWithWhatChanged) {
    CVarnelDoc doc;
    QSignalSpy spy(&doc, &ShownDocument::changed);
    doc.SetTitle("a");
    doc.SetTitle("a");  // no change
    doc.SetModifiedFlag(true);
    doc.SetModifiedFlag(true);  // no change
    doc.SetModifiedFlag(false);
    doc.EditSamples([](CVarnel&) {});
    std::vector<int> what;
    for (const QList<QVariant>& call : spy) what.push_back(call.at(0).toInt());
    EXPECT_EQ(what, (std::vector<int>{ShownDocument::Title, ShownDocument::Modified, ShownDocument::Modified,
                                      ShownDocument::Samples}));
}

// An edit of the samples that fails part way is still told, once, with a new generation
// (the status counts are taken again), and its failure goes on to the caller.
TEST_F(DocumentChangeTest, AFailedEditOfTheSamplesIsToldAllTheSame) {
    CVarnelDoc doc;
    QSignalSpy spy(&doc, &ShownDocument::changed);
    const std::uint64_t generation = doc.sampleGeneration();
    EXPECT_THROW(doc.EditSamples([](CVarnel& record) {
        record.wavHeader.dataSize = 0;
        throw varnel::Failure("Bad Memory Reallocation");
    }),
                 varnel::Failure);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.front().at(0).toInt(), ShownDocument::Samples);
    EXPECT_EQ(doc.sampleGeneration(), generation + 1);
    EXPECT_EQ(doc.EditSamples([](CVarnel& record) { return record.wavHeader.dataSize; }), 0u);
    EXPECT_EQ(spy.size(), 2);
}

// Closing the source while its result is pending leaves no source: nothing adopts it.
TEST_F(DocumentChangeTest, AClosedSourceReadsAsNull) {
    Start();
    CVarnelDoc* source = app_->workbench().OpenDocumentFile(Write("s.wav", WavBytes(1, 16, 11025, Pcm16({1, 2, 3, 4}))));
    source->operand().Resample2n();
    app_->workbench().PublishResult(*source, {});
    ASSERT_EQ(app_->workbench().resultSource(), source);
    delete source->frame();
    EXPECT_EQ(app_->workbench().resultSource(), nullptr);
    Idle();
    EXPECT_FALSE(active()->IsModified());
}
