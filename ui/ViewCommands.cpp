// The Edit and Test commands of a view: each runs one operation of the operation
// table (ops/Operation.h) on the document's record. The in-place edits repaint this
// view, every other operation hands its result to a new document. Parameters come
// from a question box or one of the two parameter dialogs, as the operation's entry
// says, and the dialogs start from their defaults every time.
#include <QString>
#include <algorithm>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/IntervalRule.h"
#include "core/PlaySpan.h"
#include "core/ResultNumbers.h"
#include "core/Varnel.h"
#include "ops/Operation.h"
#include "ops/Parameters.h"
#include "platform/Services.h"
#include "platform/VectorState.h"
#include "render/DrawSpan.h"
#include "render/ResultAxes.h"
#include "ui/CDialog1.h"
#include "ui/CDialog2.h"
#include "ui/CVarnelView.h"
#include "ui/KeptMessages.h"
#include "ui/ViewHost.h"

namespace {

// The three in-place edits change the document: it is marked modified and only this
// view is redrawn (other views of the document keep their picture); the frames and
// the status line then hear of the new samples (ShownDocument::EditSamples).
void RepaintChanged(CVarnelView& view) {
    view.GetDocument()->SetModifiedFlag(true);
    view.InvalidateView();
}

// The selected frames of a PCM signal when they are not all of it; nothing otherwise.
std::optional<varnel::Span> SelectedFrames(const CVarnelView& view) {
    const std::optional<varnel::Span> selected = view.selection();
    const CVarnel& record = view.GetDocument()->record();
    if (!selected || record.wavHeader.formatTag != varnel::WAVE_FORMAT_PCM) return std::nullopt;
    const std::uint64_t frames = varnel::AxisLength(record);
    const varnel::Span part{selected->from, std::min(selected->to, frames)};
    if (part.to <= part.from || (part.from == 0 && part.to == frames)) return std::nullopt;
    return part;
}

// A signal of the record's frames [from, to) alone, with its settings.
std::unique_ptr<CVarnel> FramesOf(const CVarnel& record, varnel::Span part) {
    auto selected = std::make_unique<CVarnel>(record.settings);
    const std::vector<std::uint8_t> image = varnel::SpanImage(record, part.from, part.to);
    varnel::HeapBlock signal = varnel::HeapBlock::allocate(image.size(), "Bad Memory Allocation");
    std::copy(image.begin(), image.end(), signal.data());
    selected->AdoptSignal(signal);
    return selected;
}

// Runs a result-producing operation and hands what it left to a new document, with
// the notes of the run: where the result came from (the command, its source, its
// parameters and the stretch of the source it covers), the numbers the operation kept
// before scaling them, and the informational messages kept instead of shown. Only
// the result of this run can be handed over: whatever the record still held is
// dropped first. Without a result the new document stays empty; a view without host
// keeps the result in its record. The spectrum of a selection is that of the selected
// frames alone.
void RunAndPublish(CVarnelView& view, const varnel::ops::Operation& operation, const varnel::ops::MenuCommand& command,
                   const varnel::ops::Values& values) {
    ShownDocument& document = *view.GetDocument();
    CVarnel& record = document.operand();
    record.pvdData.release();
    varnel::ops::Notes run = varnel::ops::NotesOf(operation, values, &command);
    const std::optional<varnel::Span> part =
        std::string(operation.name) == "fft" ? SelectedFrames(view) : std::nullopt;
    ResultNotes notes;
    varnel::ResultOrigin& origin = notes.origin;
    origin.command = run.command;
    origin.source = document.GetTitle().toStdString();
    origin.parameters = std::move(run.parameters);
    origin.sourceRate = record.wavHeader.sampleRate;
    origin.sourceBits = record.wavHeader.bitsPerSample;
    origin.first = part ? part->from : run.first;
    origin.interval = part ? 1 : run.interval;
    origin.length = part ? part->to - part->from : run.length;
    notes.sourceHeader = record.wavHeader;
    varnel::ops::Output output;
    {
        varnel::KeepResultNumbers keep(notes.numbers);
        KeptMessages kept(notes.messages);
        // The dialog or question before it painted: the operation starts with the
        // upper vector state clear (platform/VectorState.h).
        varnel::ClearUpperVectorState();
        if (part)
            output = operation.apply(*FramesOf(record, *part), values);
        else
            output = operation.apply(record, values);
    }
    // A spectrum's samples can be read in dB of a full-scale sine (View > Decibels).
    origin.decibels = varnel::SpectrumDecibels(notes.numbers, part ? part->to - part->from : varnel::AxisLength(record));
    if (output.kind == varnel::ops::Output::Kind::Signal) {
        if (view.host()) view.host()->PublishSignal(document, std::move(output.block), std::move(notes));
        return;
    }
    record.pvdData = std::move(output.block);
    if (view.host()) view.host()->PublishResult(document, std::move(notes));
}

// The smoothing dialog, anew at the level's default with the derivative box cleared.
// False on Cancel.
bool AskSmoothing(CVarnelView& view, varnel::ops::Values& values) {
    CDialog1 dialog(&view);
    dialog.level = varnel::ops::kSmoothingLevel.defaultValue;
    dialog.derivative = 0;
    if (dialog.Run() != varnel::ui::kDialogOk) return false;
    values.set(varnel::ops::kSmoothingLevel.name, dialog.level);
    values.set(varnel::ops::kSmoothingDerivative.name, dialog.derivative);
    return true;
}

// The Interval Parameters dialog over the record's full length F, its Interval
// spreading the default Length over the signal. False on Cancel.
bool AskInterval(CVarnelView& view, varnel::ops::Values& values) {
    const std::uint32_t fullLength = varnel::FullLength(view.GetDocument()->record().wavHeader);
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
    const varnel::ops::Values chosen =
        varnel::ops::Interval{dialog.first, dialog.length, dialog.interval, dialog.levels, dialog.logScale != 0}
            .values();
    for (const auto& [name, value] : chosen.numbers()) values.set(name, value);
    return true;
}

// The Yes/No question of each flag the operation asks that way; there is no way to
// cancel it.
void AskQuestions(const varnel::ops::Operation& operation, varnel::ops::Values& values) {
    for (const varnel::ops::Parameter& p : operation.parameters) {
        if (!*p.question) continue;
        const bool yes = varnel::messages().show(p.question, varnel::Messages::Buttons::YesNo,
                                                 varnel::Messages::Icon::Question) == varnel::Messages::Answer::Yes;
        values.set(p.name, yes != p.questionYesClears ? 1 : 0);
    }
}

// An in-place edit as an undoable step: the samples before it are kept in the
// document's history, the summary and status counts follow the change.
template <class Edit>
void EditInPlace(CVarnelView& view, const std::string& name, Edit edit) {
    ShownDocument& doc = *view.GetDocument();
    doc.EditSamples([&](CVarnel& record) {
        doc.history.perform(record, doc.IsModified(), name, [&] { edit(record); });
        // The samples no longer stand for the physical units or decibels they had.
        doc.notes.origin.physical.reset();
        doc.notes.origin.decibels.reset();
        RepaintChanged(view);
    });
    if (const std::string notice = doc.history.takeNotice(); !notice.empty())
        emit doc.notice(QString::fromStdString(notice));
}

}  // namespace

// ---- the operations of the table ----

void CVarnelView::RunOperation(const varnel::ops::Operation& operation, const varnel::ops::MenuCommand& command) {
    varnel::ops::Values values = command.preset;
    if (operation.result == varnel::ops::ResultKind::InPlace) {
        const std::string name = varnel::ops::NotesOf(operation, values, &command).command;
        EditInPlace(*this, name, [&](CVarnel& record) { operation.apply(record, values); });
        return;
    }
    switch (operation.form) {
        case varnel::ops::Form::SmoothingDialog:
            if (!AskSmoothing(*this, values)) return;
            break;
        case varnel::ops::Form::IntervalDialog:
            if (!AskInterval(*this, values)) return;
            break;
        case varnel::ops::Form::Question:
            AskQuestions(operation, values);
            break;
        case varnel::ops::Form::None:
        case varnel::ops::Form::LevelRow:
            break;
    }
    RunAndPublish(*this, operation, command, values);
}

void CVarnelView::RunOperationCommand(int id) {
    const varnel::ops::MenuCommand* command = nullptr;
    if (const varnel::ops::Operation* operation = varnel::ops::OperationOfCommand(id, &command))
        RunOperation(*operation, *command);
}

namespace {

// The operation's menu command number `index` (Complete Full Tree is the full tree's
// second).
void RunNamed(CVarnelView& view, const char* name, std::size_t index = 0) {
    const varnel::ops::Operation& operation = *varnel::ops::FindOperation(name);
    view.RunOperation(operation, operation.menu.at(index));
}

}  // namespace

void CVarnelView::onNormalize() { RunNamed(*this, "normalize"); }
void CVarnelView::onAdjustZero() { RunNamed(*this, "adjust-zero"); }
void CVarnelView::onDerivative() { RunNamed(*this, "derivative"); }
void CVarnelView::onSmoothLevel() { RunNamed(*this, "smooth-level"); }
void CVarnelView::onSmoothFft() { RunNamed(*this, "smooth-fft"); }
void CVarnelView::onFft() { RunNamed(*this, "fft"); }
void CVarnelView::onResample2n() { RunNamed(*this, "resample2n"); }
void CVarnelView::onHistogram() { RunNamed(*this, "histogram"); }
void CVarnelView::onHistogramLog() { RunNamed(*this, "histogram-log"); }
void CVarnelView::onChannelCorrelation() { RunNamed(*this, "correlation"); }
void CVarnelView::onMaximaTree() { RunNamed(*this, "maxima-tree"); }
void CVarnelView::onMaximaSkeleton() { RunNamed(*this, "maxima-skeleton"); }
void CVarnelView::onTreeHistogram() { RunNamed(*this, "tree-histogram"); }
void CVarnelView::onFullHistogram() { RunNamed(*this, "full-histogram"); }
void CVarnelView::onFullTree() { RunNamed(*this, "full-tree"); }
void CVarnelView::onCompleteFullTree() { RunNamed(*this, "full-tree", 1); }

// ---- undo and redo ----

void CVarnelView::onUndo() { StepHistory(true); }
void CVarnelView::onRedo() { StepHistory(false); }

void CVarnelView::StepHistory(bool back) {
    ShownDocument* doc = GetDocument();
    if (!doc || (back ? !doc->history.canUndo() : !doc->history.canRedo())) return;
    doc->EditSamples([&](CVarnel& record) {
        const bool modified =
            back ? doc->history.undo(record, doc->IsModified()) : doc->history.redo(record, doc->IsModified());
        doc->SetModifiedFlag(modified);
        InvalidateView();
    });
}
