#pragma once
// ShownDocument: what the views and dialogs know of a document. It holds the signal
// record for its whole life, its title and modified flag, the capture state that the
// view's Record update shows, and signals what changed so that frames, the caption
// and the status line follow. The workbench's document (app/CVarnelDoc) is one.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <optional>

#include "analysis/StatusText.h"
#include "core/EditHistory.h"
#include "core/Varnel.h"
#include "render/DrawSpan.h"
#include "render/DrawSummaryCache.h"
#include "ui/DocumentLinks.h"
#include "ui/ResultNotes.h"

class ShownDocument : public QObject {
    Q_OBJECT

    // First, so that it outlives everything below that reads it (a summary being built).
    CVarnel record_;

public:
    // What changed, as the bits of changed()'s argument.
    enum Change { Samples = 1, Title = 2, Modified = 4, Notes = 8 };

    ShownDocument();
    ~ShownDocument() override;

    // The signal record, to read.
    const CVarnel& record() const { return record_; }
    // The record for what leaves its samples as they are: the analyses (their result
    // goes beside the samples), playing, the settings, the hand-off of a result.
    CVarnel& operand() { return record_; }
    // The one way to change the samples: runs fn(record) and then tells the followers,
    // also when fn throws (it may have changed some of them). A summary being built
    // from the samples in the background is stopped first.
    template <class Edit>
    decltype(auto) EditSamples(Edit&& fn) {
        SamplesChanging();
        struct Changed {
            ShownDocument& doc;
            ~Changed() { doc.SamplesChanged(); }
        } changed{*this};
        return fn(record_);
    }
    // A capture writes the samples from its own thread: CaptureSamples runs fn(record),
    // which starts or stops it, and the followers are told when the view shows the
    // recording (CaptureShown).
    template <class Start>
    void CaptureSamples(Start&& fn) {
        SamplesChanging();
        fn(record_);
    }
    void CaptureShown() { SamplesChanged(); }

    std::int32_t recording = 0;      // 1 while a capture started by Record runs
    std::int32_t recordPending = 0;  // 1 from a Record command until the view showed it
    ResultNotes notes;               // of the command that made the document's result, if one did
    DocumentLinks links;             // to the document its result was made from, for linked views

    const QString& GetTitle() const { return title_; }
    void SetTitle(const QString& title);
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true);
    // Tells the followers (the caption, the rulers) that the notes were set.
    void NotesChanged() { emit changed(Notes); }

    // ---- what follows the samples ----
    // Changes with every change of the samples: the summary and the status counts
    // are kept for one generation.
    std::uint64_t sampleGeneration() const { return generation_; }
    varnel::SummaryCache summaries;
    varnel::StatusLineCache statusLine;
    // The status line text, its extremum counts taken once per generation (afresh
    // while a recording writes the samples).
    QString StatusText();
    // Undo and redo of the in-place edits.
    varnel::EditHistory history;

    // ---- a selection being played ----
    // Marks frames [from, to) as being played from now on (nothing: no selection
    // plays); views show a play cursor at PlayPosition and are told to redraw it
    // (playMoved) while it runs.
    void StartedPlaying(std::optional<varnel::Span> played);
    // The frame reached; nothing when no selection plays or it has ended.
    std::optional<std::uint64_t> PlayPosition() const;
    // Stops the sound Play started (Stop, Esc); false when nothing was playing.
    bool StopPlaying();

signals:
    void changed(int what);
    // Before the samples change: what reads them from another thread stops now.
    void samplesChanging();
    void playMoved();
    // Something the user should hear of in passing (an undo step dropped).
    void notice(const QString& text);

private:
    // Every change of the samples is preceded by SamplesChanging, which stops a summary
    // being built from them in the background, and followed by SamplesChanged.
    void SamplesChanging() {
        summaries.samplesChanging();
        emit samplesChanging();
    }
    void SamplesChanged();

    QString title_;
    bool modified_ = false;
    std::uint64_t generation_ = 0;
    std::optional<varnel::Span> playing_;
    QElapsedTimer playClock_;
    QTimer playCursor_;
};
