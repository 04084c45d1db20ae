#pragma once
// CVarnelDoc: one open signal or analysis result. It embeds its signal record for its
// whole life and is shown by one or more child frames, each with one view. The
// application owns the documents (CVarnelApp); a document goes when its last frame
// closes.
#include <QElapsedTimer>
#include <QTimer>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/EditHistory.h"
#include "core/StatusText.h"
#include "core/Varnel.h"
#include "ui/DrawSpan.h"
#include "ui/DrawSummaryCache.h"

class CChildFrame;
class CVarnelView;

class CVarnelDoc {
public:
    CVarnelDoc();
    ~CVarnelDoc();
    CVarnelDoc(const CVarnelDoc&) = delete;
    CVarnelDoc& operator=(const CVarnelDoc&) = delete;

    // ---- fields ----
    CVarnel record;
    std::int32_t recording = 0;      // 1 while a capture started by Record runs
    std::int32_t recordPending = 0;  // 1 from a Record command until the view showed it

    // ---- what follows the samples ----
    // Undo and redo of the in-place edits.
    varnel::EditHistory history;
    // Changes whenever the samples change; the summary and the status counts are kept
    // for one generation. Every change of the samples is framed by SamplesChanging
    // (which stops a summary being built from them) and SamplesChanged.
    std::uint64_t sampleGeneration() const { return generation_; }
    void SamplesChanging();
    void SamplesChanged();
    varnel::SummaryCache summaries;
    varnel::StatusLineCache statusLine;

    // ---- the document's state as the frames show it ----
    const QString& GetTitle() const { return title_; }
    void SetTitle(const QString& title);  // also renames every frame of the document
    // The file the document was read from or saved to; empty for a new document.
    const QString& GetPathName() const { return path_; }
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true);

    // ---- reading and writing (Failure on any fault) ----
    // Reads the file into the record; the modified flag is clear afterwards.
    void OnOpenDocument(const QString& path);
    // Writes the record to the file, which becomes the document's path and title.
    void OnSaveDocument(const QString& path);

    // ---- commands handled by the document ----
    // File Save: Save As for a document without a file. False when cancelled or failed
    // (the failure has been shown).
    bool DoFileSave();
    // File Save As: asks for a name ("Wave File (*.wav)"). False when cancelled or failed.
    bool DoSaveAs();
    // Asks "Save changes to <title>?" when modified. False when the user cancels (or
    // the save fails): the document must stay open.
    bool SaveModified();
    void onRecord();  // 32773 "&Record": starts or ends a capture into the record
    // 32771 "P&lay": starts or stops playing the signal, or only the selection of the
    // view it came from.
    void onPlay(std::optional<varnel::Span> selection = std::nullopt);
    // The frame a selection being played has reached (its views show a play cursor
    // there); nothing when no selection plays or it has ended.
    std::optional<std::uint64_t> PlayPosition() const;

    // ---- views and frames showing the document ----
    const std::vector<CVarnelView*>& views() const { return views_; }
    void AddView(CVarnelView* view);
    void RemoveView(CVarnelView* view);
    // The frame of the first view; null when the document is not shown.
    CChildFrame* frame() const;
    // The frames of all its views.
    std::vector<CChildFrame*> frames() const;

private:
    QString title_;
    QString path_;
    bool modified_ = false;
    std::uint64_t generation_ = 0;
    std::vector<std::uint8_t> playImage_;  // the selection being played
    std::optional<varnel::Span> playing_;
    QElapsedTimer playClock_;
    std::unique_ptr<QTimer> playCursor_;
    std::vector<CVarnelView*> views_;
};
