// The document's Record and Play commands, and the view's idle-time update of Record,
// which shows the recording state as the check mark of the Record menu item and
// toolbar button (they share one action).
#include <QAction>
#include <QTimer>

#include "app/CVarnelDoc.h"
#include "core/PlaySpan.h"
#include "ui/CVarnelView.h"

// Recording over a signal is an undoable step: the samples before it are kept when
// the capture starts (and forgotten if the rewrite question is cancelled).
void CVarnelDoc::onRecord() {
    recordPending = 1;
    SamplesChanging();
    if (recording == 0 && record.pBuffer.size() > varnel::kHeaderSize) {
        if (history.perform(record, IsModified(), "Record", [&] { record.RecordSignal(0); }) &&
            record.rewriteAnswer == 2)
            history.forgetLast();
    } else if (recording == 0) {
        record.RecordSignal(0);
    } else {
        record.RecordSignal(recording);
        SamplesChanged();
    }
    recording = 1 - recording;
}

void CVarnelDoc::onPlay(std::optional<varnel::Span> selection) {
    playing_.reset();
    if (record.playing != 0 || !selection || record.wavHeader.formatTag != varnel::WAVE_FORMAT_PCM) {
        record.TogglePlay();
        return;
    }
    varnel::PlaySpan(record, selection->from, selection->to, playImage_);
    if (playImage_.empty()) return;
    playing_ = selection;
    playClock_.start();
    if (!playCursor_) {
        playCursor_ = std::make_unique<QTimer>();
        playCursor_->setInterval(40);
        QObject::connect(playCursor_.get(), &QTimer::timeout, [this] {
            if (!PlayPosition()) playCursor_->stop();
            for (CVarnelView* view : views_) view->update();
        });
    }
    playCursor_->start();
}

std::optional<std::uint64_t> CVarnelDoc::PlayPosition() const {
    if (!playing_ || record.playing == 0 || record.wavHeader.sampleRate == 0) return std::nullopt;
    const auto played = static_cast<std::uint64_t>(playClock_.elapsed()) * record.wavHeader.sampleRate / 1000;
    const std::uint64_t at = playing_->from + played;
    if (at >= playing_->to) return std::nullopt;
    return at;
}

void CVarnelView::OnUpdateRecord(QAction* recordAction) {
    CVarnelDoc* doc = GetDocument();
    if (!doc) return;
    auto check = [recordAction](bool on) {
        if (recordAction) recordAction->setChecked(on);
    };
    if (doc->recording == 1) {
        check(true);
        // The start was refused ("Rewrite this file?" answered Cancel).
        if (doc->record.rewriteAnswer == 2) {
            check(false);
            doc->recording = 0;
        }
    } else if (doc->recordPending == 1) {
        doc->SetModifiedFlag(true);
        InvalidateView();
        check(false);
        doc->recordPending = 0;
    }
}
