// The hand-off of results to new documents, and the globals that must never name a
// closed document, record or frame.
#include <QMdiArea>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "ui/CVarnelView.h"

using namespace apptest;

namespace {

// Follows one result from the command that makes it to the document that keeps it. A command run
// on a source document leaves its result pending in the workbench, beside a pointer to the source,
// and opens a new document at once. The next idle pass gives the result to the active document,
// unless that is the source itself, and clears both globals. The tests therefore alternate
// commands, window activation and Idle(), because the outcome depends on which document is active
// when the pass runs.
class HandOffTest : public AppFixture {
protected:
    // "Varnel1"-like source holding a mono 16-bit signal of 64 samples.
    CVarnelDoc* OpenSignal(const std::string& name = "source.wav", std::uint16_t channels = 1) {
        std::vector<std::int16_t> samples;
        // The value climbs by 37 and wraps inside -1000..999, so it always fits 16 bits: sample 0
        // is -1000, sample 54 is 998 and sample 55 is back at -965.
        for (int i = 0; i < 64 * channels; ++i) samples.push_back(static_cast<std::int16_t>((i * 37) % 2000 - 1000));
        return app_->workbench().OpenDocumentFile(Write(name, WavBytes(channels, 16, 11025, Pcm16(samples))));
    }
    // Returns a copy rather than a view, so a snapshot taken before a command can be compared with
    // the record after it.
    static std::vector<std::uint8_t> Bytes(const CVarnel& record) {
        return {record.pBuffer.data(), record.pBuffer.data() + record.pBuffer.size()};
    }
};

}  // namespace

TEST_F(HandOffTest, AResultOpensANewModifiedDocumentAndLeavesTheSourceAlone) {
    Start();
    CVarnelDoc* source = app_->workbench().OpenDocumentFile();  // Varnel1
    std::vector<std::int16_t> samples(64);
    for (int i = 0; i < 64; ++i) samples[i] = static_cast<std::int16_t>(i * 100 - 3200);
    source->operand().pvdData.release();
    app_->workbench().OpenDocumentFile(Write("in.wav", WavBytes(1, 16, 11025, Pcm16(samples))));
    CVarnelDoc* signal = active();
    const auto before = Bytes(signal->record());
    Idle();

    frame().Dispatch(cmd::Resample2n);
    ASSERT_EQ(app_->workbench().documents().size(), 3u);
    CVarnelDoc* result = active();
    // Only the untitled documents use up a number: in.wav was the second to open but carries its
    // file's name, so the third document is Varnel2.
    EXPECT_EQ(result->GetTitle(), "Varnel2");
    EXPECT_EQ(app_->workbench().resultSource(), signal);  // Pending
    EXPECT_FALSE(app_->workbench().pendingResult().empty());
    Idle();
    EXPECT_TRUE(app_->workbench().pendingResult().empty());  // Idle again
    EXPECT_EQ(app_->workbench().resultSource(), nullptr);
    EXPECT_TRUE(result->IsModified());
    EXPECT_EQ(result->record().wavHeader.formatTag, varnel::WAVE_FORMAT_PCM);
    // The adopted buffer is a whole file image, header included, so its size must exceed the data
    // size by exactly the header.
    EXPECT_EQ(result->record().pBuffer.size(), result->record().wavHeader.dataSize + varnel::kHeaderSize);
    EXPECT_GT(result->record().wavHeader.dataSize, 0u);
    EXPECT_EQ(Bytes(signal->record()), before);
    EXPECT_FALSE(signal->IsModified());
}

TEST_F(HandOffTest, TwoRunsGiveTwoDocumentsEachWithItsOwnResult) {
    Start();
    CVarnelDoc* signal = OpenSignal();
    Idle();
    frame().Dispatch(cmd::Resample2n);
    CVarnelDoc* first = active();
    // The first result has to be adopted here; a second command before this pass would replace it
    // while still pending.
    Idle();
    // The first result's document is active now, and commands act on the active one, so the source
    // is activated again before the second run.
    frame().mdiArea()->setActiveSubWindow(signal->frame());
    Idle();
    frame().Dispatch(cmd::Fft);
    CVarnelDoc* second = active();
    Idle();
    ASSERT_NE(first, second);
    EXPECT_NE(first->record().pBuffer.data(), second->record().pBuffer.data());
    EXPECT_NE(Bytes(first->record()), Bytes(second->record()));  // resampled signal vs spectrum
    EXPECT_TRUE(first->IsModified());
    EXPECT_TRUE(second->IsModified());
    EXPECT_FALSE(signal->IsModified());
}

TEST_F(HandOffTest, AnOperationWithoutResultStillOpensAnEmptyDocument) {
    Start();
    OpenSignal();  // mono: Channel Correlation refuses
    Idle();
    frame().Dispatch(cmd::ChannelCorrelation);
    ASSERT_EQ(app_->workbench().documents().size(), 2u);
    CVarnelDoc* empty = active();
    Idle();
    // No result was pending, so the idle pass had nothing to hand over: the document stays empty
    // and, holding nothing to lose, unmodified.
    EXPECT_EQ(empty->record().pBuffer.size(), 0u);
    EXPECT_FALSE(empty->IsModified());
    EXPECT_EQ(frame().activeFrame()->statusText(), "Samples:0 Chan:1 Bits:16 Freq:0 Maximums:0");
}

TEST_F(HandOffTest, TheSourceViewDoesNotAdoptAndAThirdDocumentDoes) {
    Start();
    CVarnelDoc* signal = OpenSignal();
    Idle();
    frame().Dispatch(cmd::Resample2n);
    CVarnelDoc* created = active();
    // Back on the source before the first idle pass: it does not adopt.
    frame().mdiArea()->setActiveSubWindow(signal->frame());
    Idle();
    EXPECT_FALSE(app_->workbench().pendingResult().empty());
    // Neither the source nor the command's own document: it is active at the next idle pass, and
    // that alone decides that it receives the result.
    CVarnelDoc* third = app_->workbench().OpenDocumentFile();
    Idle();
    EXPECT_TRUE(app_->workbench().pendingResult().empty());
    EXPECT_TRUE(third->IsModified());
    EXPECT_GT(third->record().wavHeader.dataSize, 0u);
    // The document opened for the result missed its turn and stays empty, since a pending result
    // is handed over once.
    EXPECT_EQ(created->record().pBuffer.size(), 0u);
}

TEST_F(HandOffTest, AReplacedResultIsReleasedAndOnlyTheNewOneIsAdopted) {
    Start();
    CVarnelDoc* signal = OpenSignal();
    Idle();
    signal->operand().Resample2n();
    app_->workbench().PublishResult(*signal, {});
    const std::uint8_t* firstBuffer = app_->workbench().pendingResult().data();
    ASSERT_NE(firstBuffer, nullptr);
    EXPECT_TRUE(signal->record().pvdData.empty());  // the hand-off owns it now
    signal->operand().Spectrum(0.5, nullptr, nullptr);
    // The size is read before publishing, because PublishResult moves the buffer out of pvdData
    // and leaves it empty.
    const std::uint32_t spectrumSize = varnel::HeaderOf(signal->record().pvdData.data())->dataSize;
    app_->workbench().PublishResult(*signal, {});
    // No idle pass ran between the two calls, so the document opened by the first one never
    // adopted; this is the one opened by the second.
    CVarnelDoc* last = active();
    Idle();
    EXPECT_EQ(last->record().wavHeader.dataSize, spectrumSize);
}

TEST_F(HandOffTest, ClosingClearsEveryGlobalThatNamesTheClosedDocument) {
    Start();
    CVarnelDoc* signal = OpenSignal();
    Idle();
    EXPECT_EQ(app_->workbench().activeRecord(), &signal->record());
    EXPECT_EQ(app_->workbench().statusBar(), signal->frame()->statusBar());
    frame().Dispatch(cmd::Resample2n);  // Pending with signal as source
    ASSERT_EQ(app_->workbench().resultSource(), signal);
    frame().mdiArea()->setActiveSubWindow(signal->frame());
    // Points the global at a buffer inside the document about to close, so that the null check
    // after the close has something to prove.
    app_->workbench().setActiveBuffer(&signal->operand().pBuffer);
    frame().Dispatch(cmd::FileClose);
    EXPECT_EQ(app_->workbench().resultSource(), nullptr);
    EXPECT_NE(app_->workbench().activeRecord(), &signal->record());  // compared, never read
    for (const auto& doc : app_->workbench().documents()) EXPECT_NE(doc.get(), signal);
    EXPECT_EQ(app_->workbench().activeBuffer(), nullptr);
    Idle();
    // The remaining document took over the globals.
    EXPECT_EQ(app_->workbench().activeRecord(), &active()->record());
    frame().Dispatch(cmd::FileClose);
    Idle();
    EXPECT_TRUE(app_->workbench().documents().empty());
    EXPECT_EQ(app_->workbench().activeRecord(), nullptr);
    EXPECT_EQ(app_->workbench().statusBar(), nullptr);
}
