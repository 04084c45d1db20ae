#pragma once
// Undo and redo of the edits that change a document's samples in place (Adjust Zero,
// Normalize, Derivative, Record over a signal). Before each edit the record's buffer
// is copied, byte for byte, with its header images and the document's modified flag;
// undoing puts that state back and keeps the state it replaces as the redo step, so
// undo and redo swap blocks without copying. The snapshots of a document together
// stay within a memory budget: the oldest steps go first, and an edit whose snapshot
// alone exceeds the budget (or cannot be had) cannot be undone and clears the history.
#include <cstdint>
#include <deque>
#include <string>

#include "core/TreeFormat.h"
#include "core/WaveHeader.h"
#include "platform/HeapBlock.h"

class CVarnel;

namespace varnel {

class EditHistory {
public:
    static constexpr std::uint64_t kDefaultBudget = std::uint64_t{256} << 20;  // bytes per document

    explicit EditHistory(std::uint64_t budget = kDefaultBudget) : budget_(budget) {}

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
    // (and `modified` comes back) when there is nothing to undo.
    bool undo(CVarnel& record, bool modified);
    // Does the last undone step again: the record as it was after it.
    bool redo(CVarnel& record, bool modified);

    // Forgets every step: the document's content was replaced another way.
    void clear();
    std::uint64_t bytesHeld() const { return held_; }
    std::uint64_t budget() const { return budget_; }

private:
    struct State {
        HeapBlock buffer;
        WaveHeader wavHeader;
        TreeHead treeHead;
        bool modified;
        std::string name;
    };

    bool keep(const CVarnel& record, bool modified, const std::string& name);
    void dropLast();
    bool swapIn(CVarnel& record, bool& modified, std::deque<State>& from, std::deque<State>& to);

    std::uint64_t budget_;
    std::uint64_t held_ = 0;
    std::deque<State> undo_, redo_;
};

}  // namespace varnel
