// The document's Record and Play commands. The view's idle-time update of Record
// (CVarnelView::OnUpdateRecord) shows the recording state as the check mark of the
// Record menu item and toolbar button.
// Recording over a signal is an undoable step: the samples before it are kept when
// the capture starts (and forgotten if the rewrite question is cancelled). Play with
// a selection plays only the selected frames; either shows the play cursor.
#include "app/CVarnelDoc.h"
#include "core/PlaySpan.h"
#include "render/DrawSpan.h"

void CVarnelDoc::onRecord() {
    recordPending = 1;
    CaptureSamples([&](CVarnel& record) {
        if (recording == 0 && record.pBuffer.size() > varnel::kHeaderSize) {
            if (history.perform(record, IsModified(), "Record", [&] { record.RecordSignal(0); }) &&
                record.rewriteAnswer == 2)
                history.forgetLast();
        } else {
            record.RecordSignal(recording);
        }
    });
    if (const std::string text = history.takeNotice(); !text.empty()) emit notice(QString::fromStdString(text));
    recording = 1 - recording;
}

void CVarnelDoc::onPlay(std::optional<varnel::Span> selection) {
    StartedPlaying(std::nullopt);
    CVarnel& record = operand();
    const bool pcm = record.wavHeader.formatTag == varnel::WAVE_FORMAT_PCM;
    if (record.playing != 0 || !selection || !pcm) {
        record.TogglePlay();
        // The whole signal playing shows the play cursor too.
        if (record.playing != 0 && pcm) StartedPlaying(varnel::Span{0, varnel::AxisLength(record)});
        return;
    }
    varnel::PlaySpan(record, selection->from, selection->to, playImage_);
    if (!playImage_.empty()) StartedPlaying(selection);
}
