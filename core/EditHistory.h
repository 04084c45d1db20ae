#pragma once
// Undo and redo of the edits that change a document's samples in place (Adjust Zero,
// Normalize, Derivative, Record over a signal). Before each edit the record's buffer
// is kept, byte for byte, with its header images and the document's modified flag;
// undoing puts that state back and keeps the state it replaces as the redo step.
//
// Steps are held in memory within a memory budget; steps that do not fit are written
// to unnamed scratch files on disk (platform/ScratchFile.h; removed when they close)
// within a disk budget, so that even the states of long recordings can be taken back:
// the defaults keep at least 8 steps of a 1-hour stereo recording at 48000 Hz. When a
// budget is full the oldest steps go first; an edit whose state cannot be kept at all
// cannot be undone and clears the history. Each time a step is dropped the history
// says so (notice()).
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>

#include "core/TreeFormat.h"
#include "core/WaveHeader.h"
#include "platform/HeapBlock.h"

class CVarnel;

namespace varnel {

class EditHistory {
public:
    static constexpr std::uint64_t kDefaultBudget = std::uint64_t{256} << 20;      // memory, bytes per document
    static constexpr std::uint64_t kDefaultDiskBudget = std::uint64_t{8} << 30;   // temporary files, bytes per document

    explicit EditHistory(std::uint64_t budget = kDefaultBudget, std::uint64_t diskBudget = kDefaultDiskBudget)
        : budget_(budget), diskBudget_(diskBudget) {}

    // Runs `edit` on the record as the undoable step `name`. When the edit throws, the
    // step is forgotten and the exception goes on. Returns false when the step could
    // not be kept (the edit has run all the same).
    template <class Edit>
    bool perform(CVarnel& record, bool modified, const std::string& name, Edit&& edit) {
        const bool kept = keep(record, modified, name);
        try {
            edit();
        } catch (...) {
            if (kept) dropLast();
            throw;
        }
        return kept;
    }

    // Forgets the last step kept, when its edit turned out to change nothing.
    void forgetLast() {
        if (!undo_.empty()) dropLast();
    }

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // The name of the step Undo or Redo would take back or do again; empty if none.
    std::string undoName() const { return undo_.empty() ? std::string() : undo_.back().name; }
    std::string redoName() const { return redo_.empty() ? std::string() : redo_.back().name; }

    // Puts back the record as it was before the last step and returns the modified
    // flag the document had then; `modified` is the flag it has now. Nothing happens
    // (and `modified` comes back) when there is nothing to undo. Failure when a step
    // kept on disk cannot be read back (the record and the history stay as they were).
    bool undo(CVarnel& record, bool modified);
    // Does the last undone step again: the record as it was after it.
    bool redo(CVarnel& record, bool modified);

    // Forgets every step: the document's content was replaced another way.
    void clear();
    std::uint64_t bytesHeld() const { return held_; }        // in memory
    std::uint64_t bytesOnDisk() const { return onDisk_; }    // in temporary files
    std::uint64_t budget() const { return budget_; }
    std::uint64_t diskBudget() const { return diskBudget_; }
    std::size_t steps() const { return undo_.size(); }

    // What the last edit cost the history ("Undo dropped the oldest step, Normalize,
    // to stay within its budget."), taken once; empty when nothing was dropped.
    std::string takeNotice();

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    struct State {
        HeapBlock buffer;                                 // in memory, or
        std::unique_ptr<std::FILE, FileCloser> file;      // on disk
        std::uint64_t size = 0;
        WaveHeader wavHeader;
        TreeHead treeHead;
        bool modified;
        std::string name;
    };

    bool keep(const CVarnel& record, bool modified, const std::string& name);
    void dropLast();
    void dropOldest();
    // Makes room for `size` bytes: in memory (spilling older steps to disk) when it
    // fits the memory budget, else on disk; false when the step fits neither.
    bool makeRoom(std::uint64_t size, bool& toDisk);
    bool spill(State& state);
    void account(const State& state, bool add);
    State store(const std::uint8_t* bytes, std::uint64_t size, HeapBlock* owned, const CVarnel& record, bool modified,
                const std::string& name);
    bool swapIn(CVarnel& record, bool& modified, std::deque<State>& from, std::deque<State>& to);

    std::uint64_t budget_;
    std::uint64_t diskBudget_;
    std::uint64_t held_ = 0;
    std::uint64_t onDisk_ = 0;
    std::deque<State> undo_, redo_;
    std::string notice_;
};

}  // namespace varnel
