#pragma once
// CVarnelDoc: one open signal or analysis result. It is shown by one or more child
// frames, each with one view; what the views show (the record, title, modified flag)
// and the change signal they follow come from ShownDocument. The workbench owns the
// documents; a document goes when its last frame closes.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/ReadModes.h"
#include "ui/ShownDocument.h"

class CChildFrame;
class CVarnelView;
class Workbench;

// The document template's strings: document name (also the stem of new titles) and
// the file filters of the Open and Save As dialogs.
inline constexpr const char* kDocumentName = "Varnel";
inline constexpr const char* kWaveFilter = "Wave File (*.wav)";
inline constexpr const char* kAllFilesFilter = "All Files (*.*)";

class CVarnelDoc : public ShownDocument {
    Q_OBJECT

public:
    // A document of the workbench (null: a document on its own, as tests make them).
    explicit CVarnelDoc(Workbench* workbench = nullptr);
    ~CVarnelDoc() override;
    CVarnelDoc(const CVarnelDoc&) = delete;
    CVarnelDoc& operator=(const CVarnelDoc&) = delete;

    // The file the document was read from or saved to; empty for a new document.
    const QString& GetPathName() const { return path_; }
    // A document that no longer stands for its file: no path, the given title.
    void MakeUntitled(const QString& title) {
        path_.clear();
        SetTitle(title);
    }

    // ---- reading and writing (Failure on any fault) ----
    // Reads the file into the record with the armed reading modes (none when null);
    // the modified flag is set only when the read merged the file with the active
    // signal, which then no longer equals the file.
    void OnOpenDocument(const QString& path, varnel::ReadModes* modes = nullptr);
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

    // ---- views and frames showing the document ----
    const std::vector<CVarnelView*>& views() const { return views_; }
    void AddView(CVarnelView* view);
    void RemoveView(CVarnelView* view);
    // The frame of the first view; null when the document is not shown.
    CChildFrame* frame() const;
    // The frames of all its views.
    std::vector<CChildFrame*> frames() const;

private:
    Workbench* workbench_;
    QString path_;
    std::vector<CVarnelView*> views_;
    std::vector<std::uint8_t> playImage_;  // the selection being played
};
