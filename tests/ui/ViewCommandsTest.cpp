// The Edit and Test commands of a view, run on documents of a real workbench: what
// each asks first, which operation it runs with which arguments, and what follows.
#include <QLabel>
#include <QPushButton>

#include "WorkbenchFixture.h"
#include <cmath>
#include <cstring>

#include "analysis/CompleteFullTree.h"
#include "analysis/IntervalRule.h"
#include "ui/CDialog1.h"
#include "ui/CDialog2.h"

using uitest::Click;
using uitest::ControlOf;
using uitest::ScopedRunner;
using uitest::Type;
using varnel::Messages;
using varnel::ui::ExchangeDialog;
using varnel::ui::kDialogCancel;
using varnel::ui::kDialogOk;

namespace {

// Commands that compute a new result leave it in the workbench as the pending result until an idle
// pass hands it to the new document. The tests here look at it in between, while the bytes can
// still be compared with those of a direct run.
class ViewCommands : public uitest::ViewFixture {
protected:
    // The published result must be what the operation gives when run directly on a
    // record read from the same file.
    template <class Operation>
    void ExpectPublished(CVarnelDoc* source, const std::string& file, Operation operation) {
        // Two empty results would compare equal below, so an operation that published nothing has
        // to stop here. In a helper this assertion leaves the helper alone; the calling test goes
        // on.
        ASSERT_FALSE(app_->workbench().pendingResult().empty());
        EXPECT_EQ(app_->workbench().resultSource(), source);
        // The direct run starts from the file and not from the open document's record, so a
        // command that had altered its source could not make both sides wrong in the same way.
        CVarnel direct;
        varnel::ReadDocument(direct, file);
        operation(direct);
        EXPECT_EQ(Bytes(app_->workbench().pendingResult()), Bytes(direct.pvdData));
    }
};

// Runs each editing command on an 8-bit and a 16-bit file and compares the document's whole buffer
// with that of the same edit made directly. These commands change the open document itself, so the
// document count must stay as it was.
TEST_F(ViewCommands, InPlaceEditsChangeTheSamplesAndMarkTheDocument) {
    const std::string eight = importfx::ScratchPath("edit8.wav");
    // Eight-bit WAV samples are unsigned around 128, so 140 lies 12 above the zero line and 110
    // lies 18 below it. The mean of the seven is about 130.4, so the signal is off centre.
    importfx::WriteBytes(eight, importfx::WavBytes(1, 8, 8000, {140, 120, 130, 128, 110, 150, 135}));
    const std::string sixteen = importfx::WriteMono16("edit16.wav", {300, -120, 45, 7, -200, 90, 11});
    struct Case {
        const char* name;
        void (CVarnelView::*command)();
        // The lambdas capture nothing and therefore convert to plain function pointers; the sample
        // width has to come in as an argument.
        void (*direct)(CVarnel&, bool eightBit);
    };
    const Case cases[] = {
        {"normalize", &CVarnelView::onNormalize,
         [](CVarnel& r, bool e) { e ? r.Normalize8() : r.Normalize16(); }},
        {"adjust zero", &CVarnelView::onAdjustZero,
         [](CVarnel& r, bool e) { e ? r.AdjustZero8() : r.AdjustZero16(); }},
        {"derivative", &CVarnelView::onDerivative,
         [](CVarnel& r, bool e) {
             // The menu command is expected to normalize after deriving. Both calls are needed, in
             // this order, for the bytes to match.
             if (e) {
                 r.Derivative8();
                 r.Normalize8();
             } else {
                 r.Derivative16();
                 r.Normalize16();
             }
         }},
    };
    for (const Case& c : cases) {
        for (const std::string& file : {eight, sixteen}) {
            SCOPED_TRACE(std::string(c.name) + " " + file);
            CVarnelDoc* document = OpenFile(file);
            const std::size_t documents = DocumentCount();
            (ViewOf(document)->*c.command)();
            EXPECT_TRUE(document->IsModified());
            EXPECT_EQ(DocumentCount(), documents);
            CVarnel direct;
            // The command's edit lives in memory and is not saved, so the file still holds the
            // original samples for this second reading.
            varnel::ReadDocument(direct, file);
            c.direct(direct, file == eight);
            EXPECT_EQ(Bytes(document->record().pBuffer), Bytes(direct.pBuffer));
            // The edited document is dropped here, so that the next command starts from the
            // samples in the file and not from the result of this one.
            app_->workbench().CloseAllDocuments();
        }
    }
}

// One handler serves three dialogs: the first is changed and accepted, the second and third are
// cancelled. Checking the defaults at the start of each shows that the 0.8 and the tick of the
// first run are carried neither into the next Smooth Level nor into the FFT command.
TEST_F(ViewCommands, SmoothingDialogStartsFromItsDefaultsEveryTime) {
    const std::string file = importfx::WriteMono16("smooth.wav", importfx::Ramp(300, -150));
    CVarnelDoc* document = OpenFile(file);
    int runs = 0;
    ScopedRunner runner([&](ExchangeDialog& dialog) {
        ++runs;
        dialog.show();
        EXPECT_EQ(ControlOf<QLineEdit>(dialog, 1000)->text(), "0.5") << "run " << runs;
        EXPECT_FALSE(ControlOf<QCheckBox>(dialog, 1001)->isChecked()) << "run " << runs;
        if (runs == 1) {
            Type(ControlOf<QLineEdit>(dialog, 1000), "0.8");
            Click(ControlOf<QCheckBox>(dialog, 1001));
            Click(ControlOf<QPushButton>(dialog, kDialogOk));
        } else {
            Click(ControlOf<QPushButton>(dialog, kDialogCancel));
        }
        return dialog.result();
    });

    const std::size_t documents = DocumentCount();
    ViewOf(document)->onSmoothLevel();
    EXPECT_EQ(DocumentCount(), documents + 1);
    ExpectPublished(document, file, [](CVarnel& r) {
        std::uint32_t a = 0, b = 0;
        // The typed 0.8 arrives as the first argument and the ticked box as the final 1. The
        // locals a and b fill the two pointer arguments; their values are not checked.
        r.SmoothLevel(0.8, &a, &b, 1);
    });
    // The result must have left the source document's record: it belongs to the workbench until
    // the new document takes it.
    EXPECT_TRUE(document->record().pvdData.empty());

    ViewOf(document)->onSmoothLevel();  // cancelled: no window, nothing changes
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(DocumentCount(), documents + 1);
    ViewOf(document)->onSmoothFft();
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(DocumentCount(), documents + 1);
    EXPECT_FALSE(document->IsModified());
}

TEST_F(ViewCommands, HistogramAsksWhetherToUseTheSignalOrItsDerivative) {
    const std::string file = importfx::WriteMono16("histogram.wav", {5, 9, -3, 12, 40, -8, 0, 3});
    CVarnelDoc* document = OpenFile(file);
    struct Case {
        Messages::Answer answer;
        void (CVarnelView::*command)();
        int useSignal, logarithmic;
    };
    // The answer decides the first argument, Yes giving 1 and No giving 0, while the second
    // follows from the command chosen.
    const Case cases[] = {{Messages::Answer::Yes, &CVarnelView::onHistogram, 1, 0},
                          {Messages::Answer::No, &CVarnelView::onHistogram, 0, 0},
                          {Messages::Answer::No, &CVarnelView::onHistogramLog, 0, 1}};
    for (const Case& c : cases) {
        messages_->clear();
        // The question is put while the command runs, so its answer has to be queued beforehand.
        // The messages are cleared first so that the front one is this case's question.
        messages_->console().script(c.answer);
        (ViewOf(document)->*c.command)();
        ASSERT_FALSE(messages_->shown().empty());
        EXPECT_EQ(messages_->shown().front(), "Use signal(Yes) or its derivation(No)?");
        ExpectPublished(document, file, [&](CVarnel& r) { r.Histogram(c.useSignal, c.logarithmic); });
    }
}

TEST_F(ViewCommands, IntervalDialogShowsTheFullLengthOfTheSignal) {
    struct Case {
        std::size_t samples;
        const char* shown;
    };
    // A length of 5000 is shown unchanged, while 5007 is shown as 5000: the dialog may offer less
    // than the file holds.
    for (const Case c : {Case{5000, "5000"}, Case{5007, "5000"}}) {
        CVarnelDoc* document = OpenFile(importfx::WriteMono16("full" + std::to_string(c.samples) + ".wav",
                                                              importfx::Ramp(c.samples, 0)));
        ScopedRunner runner([&](ExchangeDialog& dialog) {
            EXPECT_EQ(ControlOf<QLabel>(dialog, 1002)->text(), c.shown);
            EXPECT_EQ(ControlOf<QLineEdit>(dialog, 1004)->text(), "1") << "F below 4096 gives Interval 1";
            Click(ControlOf<QPushButton>(dialog, kDialogCancel));
            return dialog.result();
        });
        const std::size_t documents = DocumentCount();
        ViewOf(document)->onMaximaTree();
        EXPECT_EQ(DocumentCount(), documents);
        EXPECT_TRUE(app_->workbench().pendingResult().empty());
    }
}

TEST_F(ViewCommands, IntervalCommandPassesTheChosenParameters) {
    const std::string file = importfx::WriteMono16("interval.wav", importfx::Ramp(4096, -2048));
    CVarnelDoc* document = OpenFile(file);
    ScopedRunner runner([&](ExchangeDialog& dialog) {
        dialog.show();
        Click(ControlOf<QCheckBox>(dialog, 1011));        // free the fields
        Type(ControlOf<QLineEdit>(dialog, 1003), "256");  // Interval follows: 4096 / 256
        Type(ControlOf<QLineEdit>(dialog, 1005), "12");
        Click(ControlOf<QPushButton>(dialog, kDialogOk));
        return dialog.result();
    });
    ViewOf(document)->onMaximaSkeleton();
    // The typed 256 gives the interval 4096 / 256 = 16, and 12 is passed on as typed. The last
    // argument, 1, is what the skeleton command adds.
    ExpectPublished(document, file, [](CVarnel& r) { r.MaximaTree(0, 256, 16, 12, false, false, 1); });
    EXPECT_FALSE(document->IsModified());
}

// Test > Complete Full Tree: the Interval Parameters dialog, then the complete full
// tree of the chosen stretch handed to a new document; here two strong cycles leave
// four extrema at the widest smoothing, where Full Tree would stop.
TEST_F(ViewCommands, CompleteFullTreeOfTheChosenStretch) {
    std::vector<std::int16_t> samples(4096);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = 2 * M_PI * static_cast<double>(i) / 4096;
        // The amplitudes add up to 3000 + 9000 + 3000 + 500 = 15500, well within 16 bits, so the
        // cast cannot overflow wherever the peaks fall.
        samples[i] = static_cast<std::int16_t>(std::lround(3000 * std::sin(t) + 9000 * std::sin(2 * t + 1) +
                                                           3000 * std::sin(3 * t) + 500 * std::sin(97 * t)));
    }
    const std::string file = importfx::WriteMono16("two-cycles.wav", samples);
    // The conversion dither of both runs from the tests' fixed seed (the records'
    // start-up one): seeded from the clock, runs a second apart would differ.
    CVarnelDoc* document = OpenFile(file);
    ScopedRunner runner([&](ExchangeDialog& dialog) {
        dialog.show();
        Click(ControlOf<QCheckBox>(dialog, 1011));        // free the fields
        Type(ControlOf<QLineEdit>(dialog, 1003), "256");  // Interval follows: 4096 / 256
        Click(ControlOf<QPushButton>(dialog, kDialogOk));
        return dialog.result();
    });
    ViewOf(document)->onCompleteFullTree();
    ExpectPublished(document, file, [](CVarnel& r) { varnel::CompleteFullTree(r, 0, 256, 16, true); });
    // The tree head is read from inside the result, behind the WAV header, so the size is checked
    // before the copy.
    ASSERT_GE(app_->workbench().pendingResult().size(), varnel::kTreeHeadersSize);
    varnel::TreeHead head;
    std::memcpy(&head, app_->workbench().pendingResult().data() + varnel::kHeaderSize, sizeof head);
    EXPECT_EQ(head.kind, varnel::TREE_FULL);
    // Checks the premise of the test: the two strong cycles must really leave more than two at the
    // top.
    EXPECT_GT(head.top1, 2u);
    EXPECT_FALSE(document->IsModified());
}

TEST_F(ViewCommands, TreeDocumentHasNoFullLengthToAnalyse) {
    const std::string signal = WriteStereoSignal("tree-source.wav", 512);
    CVarnelDoc* tree = OpenFile(WriteTree("tree-f0.wav", signal, [](CVarnel& r) {
        r.MaximaTree(0, 512, 1, 8, false, false, 0);
    }));
    // Building and opening the tree may already have shown messages; the exact comparison below
    // must see those of the dialog alone.
    messages_->clear();
    ScopedRunner runner([&](ExchangeDialog& dialog) {
        dialog.show();
        EXPECT_EQ(ControlOf<QLabel>(dialog, 1002)->text(), "0");
        // OK is refused because no sample range fits a length of 0: one message appears and the
        // dialog stays open, so Cancel is needed to end it.
        Click(ControlOf<QPushButton>(dialog, kDialogOk));
        EXPECT_TRUE(dialog.isVisible());
        Click(ControlOf<QPushButton>(dialog, kDialogCancel));
        return dialog.result();
    });
    const std::size_t documents = DocumentCount();
    ViewOf(tree)->onFullTree();
    EXPECT_EQ(messages_->shown(), std::vector<std::string>{varnel::kLastSampleExceeds});
    EXPECT_EQ(DocumentCount(), documents);
}

// A mono signal has no second channel to correlate, so the operation reports this and publishes
// nothing, yet the new document is opened all the same.
TEST_F(ViewCommands, OperationWithoutResultStillOpensAnEmptyDocument) {
    CVarnelDoc* document = OpenFile(importfx::WriteMono16("mono.wav", importfx::Ramp(64, 0)));
    const std::size_t documents = DocumentCount();
    ViewOf(document)->onChannelCorrelation();
    EXPECT_EQ(DocumentCount(), documents + 1);
    EXPECT_TRUE(app_->workbench().pendingResult().empty());
    EXPECT_EQ(messages_->shown(), std::vector<std::string>{"Only 2 Channels"});
    // This is the pass that would hand over a result; with none pending, the newest document must
    // keep its empty buffer.
    app_->workbench().OnIdle();
    EXPECT_EQ(app_->workbench().documents().back()->record().pBuffer.size(), 0u);
}

}  // namespace
