// The Edit and Test commands of a view. Each runs one operation of the document's
// record: the three in-place edits repaint this view, every other operation hands its
// result to a new document. Parameters come from a question box or one of the two
// parameter dialogs, which start from their defaults every time.
#include <QString>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/CompleteFullTree.h"
#include "analysis/IntervalRule.h"
#include "core/ResultNumbers.h"
#include "core/Varnel.h"
#include "platform/Services.h"
#include "platform/VectorState.h"
#include "ui/CDialog1.h"
#include "ui/CDialog2.h"
#include "ui/CVarnelView.h"
#include "ui/ViewHost.h"

namespace {

// The three in-place edits change the document: it is marked modified and only this
// view is redrawn (other views of the document keep their picture); the frames and
// the status line hear of the new samples.
void RepaintChanged(CVarnelView& view) {
    view.GetDocument()->SetModifiedFlag(true);
    view.InvalidateView();
    view.GetDocument()->SamplesChanged();
}

bool EightBit(const CVarnel& record) { return record.wavHeader.bitsPerSample == 8; }

using Parameters = std::vector<std::pair<std::string, double>>;

// Runs a result-producing operation and hands what it left to a new document, with
// the notes of the run: the command, its parameters and the numbers the operation
// kept before scaling them. Only the result of this run can be handed over: whatever
// the record still held is dropped first. Without a result the new document stays
// empty.
template <class Operation>
void RunAndPublish(CVarnelView& view, const char* command, Parameters parameters, Operation operation,
                   std::uint32_t first = 0, std::uint32_t interval = 1) {
    ShownDocument& document = *view.GetDocument();
    CVarnel& record = document.record;
    record.pvdData.release();
    ResultNotes notes{command, document.GetTitle().toStdString(), record.wavHeader, std::move(parameters),
                      first, interval, {}, 0};
    {
        varnel::KeepResultNumbers keep(notes.numbers);
        // The dialog or question before it painted: the operation starts with the
        // upper vector state clear (platform/VectorState.h).
        varnel::ClearUpperVectorState();
        // An operation that fails or is cancelled half-way leaves nothing in the slot.
        try {
            operation(record);
        } catch (...) {
            record.pvdData.release();
            throw;
        }
    }
    if (view.host()) view.host()->PublishResult(document, std::move(notes));
}

// Dialog 131, anew at level 0.5 with the derivative box cleared. False on Cancel.
bool AskSmoothing(CVarnelView& view, double& level, int& derivative) {
    CDialog1 dialog(&view);
    dialog.level = 0.5;
    dialog.derivative = 0;
    if (dialog.Run() != varnel::ui::kDialogOk) return false;
    level = dialog.level;
    derivative = dialog.derivative;
    return true;
}

struct IntervalChoice {
    std::uint32_t first, length, interval;
    std::int16_t levels;
    bool logScale;

    Parameters parameters() const {
        return {{"first", first}, {"length", length}, {"interval", interval}, {"levels", levels},
                {"log_scale", logScale ? 1 : 0}};
    }
};

// Dialog 132 over the record's full length F, its Interval spreading the default
// Length over the signal. False on Cancel.
bool AskInterval(CVarnelView& view, IntervalChoice& choice) {
    const std::uint32_t fullLength = varnel::FullLength(view.GetDocument()->record.wavHeader);
    CDialog2 dialog(&view);
    dialog.fullLength = fullLength;
    dialog.fullLengthText = QString::number(fullLength);
    dialog.interval = varnel::DefaultInterval(fullLength);
    if (const std::optional<varnel::Span> selected = view.selection(); selected && selected->from < fullLength) {
        // The selection, within the full length the dialog checks against.
        const std::uint64_t end = std::min<std::uint64_t>(selected->to, fullLength);
        dialog.StartFromSelection(static_cast<std::uint32_t>(selected->from),
                                  static_cast<std::uint32_t>(end - selected->from));
    }
    if (dialog.Run() != varnel::ui::kDialogOk) return false;
    choice = {dialog.first, dialog.length, dialog.interval, dialog.levels, dialog.logScale != 0};
    return true;
}

// Dialog 132, then the analysis over the chosen interval, published with its notes.
// Nothing runs on Cancel.
template <class Analysis>
void RunOverInterval(CVarnelView& view, const char* command, Analysis analysis) {
    IntervalChoice c{};
    if (!AskInterval(view, c)) return;
    RunAndPublish(view, command, c.parameters(), [&](CVarnel& record) { analysis(record, c); }, c.first, c.interval);
}

// "Use signal(Yes) or its derivation(No)?": 1 for the signal, 0 for its derivative.
int AskHistogramSource() {
    const auto answer = varnel::messages().show("Use signal(Yes) or its derivation(No)?",
                                                varnel::Messages::Buttons::YesNo, varnel::Messages::Icon::Question);
    return answer == varnel::Messages::Answer::Yes ? 1 : 0;
}

}  // namespace

// ---- in place ----

namespace {

// An in-place edit as an undoable step: the samples before it are kept in the
// document's history, the summary and status counts follow the change.
template <class Edit>
void EditInPlace(CVarnelView& view, const char* name, Edit edit) {
    ShownDocument& doc = *view.GetDocument();
    doc.SamplesChanging();
    try {
        doc.history.perform(doc.record, doc.IsModified(), name, [&] { edit(doc.record); });
    } catch (...) {
        doc.SamplesChanged();  // the edit may have changed some of them
        throw;
    }
    RepaintChanged(view);
}

}  // namespace

void CVarnelView::onNormalize() {
    EditInPlace(*this, "Normalize", [](CVarnel& record) {
        if (EightBit(record))
            record.Normalize8();
        else
            record.Normalize16();
    });
}

void CVarnelView::onAdjustZero() {
    EditInPlace(*this, "Adjust Zero", [](CVarnel& record) {
        if (EightBit(record))
            record.AdjustZero8();
        else
            record.AdjustZero16();
    });
}

void CVarnelView::onDerivative() {
    EditInPlace(*this, "Derivative", [](CVarnel& record) {
        if (EightBit(record)) {
            record.Derivative8();
            record.Normalize8();
        } else {
            record.Derivative16();
            record.Normalize16();
        }
    });
}

void CVarnelView::onUndo() { StepHistory(true); }
void CVarnelView::onRedo() { StepHistory(false); }

void CVarnelView::StepHistory(bool back) {
    ShownDocument* doc = GetDocument();
    if (!doc || (back ? !doc->history.canUndo() : !doc->history.canRedo())) return;
    doc->SamplesChanging();
    const bool modified = back ? doc->history.undo(doc->record, doc->IsModified())
                               : doc->history.redo(doc->record, doc->IsModified());
    doc->SetModifiedFlag(modified);
    InvalidateView();
    doc->SamplesChanged();
}

// ---- smoothing ----

void CVarnelView::onSmoothLevel() {
    double level = 0;
    int derivative = 0;
    if (!AskSmoothing(*this, level, derivative)) return;
    RunAndPublish(*this, "Smooth Level", {{"level", level}, {"derivative", derivative}}, [&](CVarnel& record) {
        std::uint32_t count1 = 0, count2 = 0;
        record.SmoothLevel(level, &count1, &count2, derivative);
    });
}

void CVarnelView::onSmoothFft() {
    double level = 0;
    int derivative = 0;
    if (!AskSmoothing(*this, level, derivative)) return;
    RunAndPublish(*this, "Smooth FFT", {{"level", level}, {"derivative", derivative}}, [&](CVarnel& record) {
        std::uint32_t count1 = 0, count2 = 0;
        record.SmoothFFT(level, &count1, &count2, derivative);
    });
}

// ---- without parameters ----

void CVarnelView::onFft() {
    RunAndPublish(*this, "FFT", {}, [](CVarnel& record) {
        std::uint32_t count1 = 0, count2 = 0;
        record.Spectrum(0.5, &count1, &count2);
    });
}

void CVarnelView::onResample2n() {
    RunAndPublish(*this, "Resample2n", {}, [](CVarnel& record) { record.Resample2n(); });
}

void CVarnelView::onChannelCorrelation() {
    RunAndPublish(*this, "Channel Correlation", {}, [](CVarnel& record) { record.ChannelCorrelation(1); });
}

// ---- histograms: the signal or its derivative, no way to cancel ----

void CVarnelView::onHistogram() {
    const int useSignal = AskHistogramSource();
    RunAndPublish(*this, "Histogram", {{"signal", useSignal}},
                  [&](CVarnel& record) { record.Histogram(useSignal, 0); });
}

void CVarnelView::onHistogramLog() {
    const int useSignal = AskHistogramSource();
    RunAndPublish(*this, "Histogram Log", {{"signal", useSignal}},
                  [&](CVarnel& record) { record.Histogram(useSignal, 1); });
}

// ---- multi-level analyses over the interval of dialog 132 ----

void CVarnelView::onMaximaTree() {
    RunOverInterval(*this, "Maxima Tree", [](CVarnel& r, const IntervalChoice& c) {
        r.MaximaTree(c.first, c.length, c.interval, c.levels, c.logScale, true, 0);
    });
}

void CVarnelView::onMaximaSkeleton() {
    RunOverInterval(*this, "Maxima Skeleton", [](CVarnel& r, const IntervalChoice& c) {
        r.MaximaTree(c.first, c.length, c.interval, c.levels, c.logScale, true, 1);
    });
}

void CVarnelView::onTreeHistogram() {
    RunOverInterval(*this, "Tree Histogram", [](CVarnel& r, const IntervalChoice& c) {
        r.TreeHistogram(c.first, c.length, c.interval, c.levels, c.logScale, true);
    });
}

void CVarnelView::onFullHistogram() {
    RunOverInterval(*this, "Full Histogram", [](CVarnel& r, const IntervalChoice& c) {
        r.FullHistogram(c.first, c.length, c.interval, c.levels, c.logScale, true, 0);
    });
}

void CVarnelView::onFullTree() {
    RunOverInterval(*this, "Full Tree", [](CVarnel& r, const IntervalChoice& c) {
        r.FullTree(c.first, c.length, c.interval, c.levels, c.logScale, true, 0);
    });
}

void CVarnelView::onCompleteFullTree() {
    RunOverInterval(*this, "Complete Full Tree", [](CVarnel& r, const IntervalChoice& c) {
        varnel::CompleteFullTree(r, c.first, c.length, c.interval, true);
    });
}
