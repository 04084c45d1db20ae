/*
 * Keeps whole copies of a record's state on two stacks, one for undo and one for redo. Before an
 * edit, keep empties the redo stack, asks makeRoom for space in memory or on disk, and pushes a
 * copy of the buffer and headers. Undo and redo both run swapIn, which trades the record's state
 * with the top of one stack and pushes the replaced state on the other. The two byte totals have
 * to follow each push, pop and spill.
 */
#include "core/EditHistory.h"

#include <cstring>

#include "core/Varnel.h"
#include "platform/Failure.h"
#include "platform/ScratchFile.h"

namespace varnel {

namespace {
constexpr const char* kNoMemory = "Bad Memory Allocation";
}

// The total is picked by whether the state has a file at this moment, so a state must be
// subtracted before its file is set and added again afterwards.
void EditHistory::account(const State& state, bool add) {
    std::uint64_t& total = state.file ? onDisk_ : held_;
    total = add ? total + state.size : total - state.size;
}

std::string EditHistory::takeNotice() {
    std::string notice = std::move(notice_);
    notice_.clear();
    return notice;
}

void EditHistory::dropOldest() {
    State& oldest = undo_.front();
    notice_ = "Undo dropped its oldest step, " + oldest.name + ", to stay within its budget.";
    account(oldest, false);
    undo_.pop_front();
}

bool EditHistory::spill(State& state) {
    if (state.file || state.size == 0) return true;
    std::unique_ptr<std::FILE, FileCloser> file(OpenScratchFile());
    // The flush brings out a late write error, such as a full disk, while the copy in memory still
    // exists; on failure the state and the totals are unchanged.
    if (!file || std::fwrite(state.buffer.data(), 1, state.size, file.get()) != state.size ||
        std::fflush(file.get()) != 0)
        return false;
    account(state, false);
    state.file = std::move(file);
    state.buffer.release();
    account(state, true);
    return true;
}

bool EditHistory::makeRoom(std::uint64_t size, bool& toDisk) {
    toDisk = size > budget_;
    if (toDisk) {
        if (size > diskBudget_) return false;
        while (!undo_.empty() && onDisk_ + size > diskBudget_) dropOldest();
        return true;
    }
    // Older steps in memory move to disk, where the disk budget takes them; those it
    // cannot take are dropped.
    while (held_ + size > budget_ && !undo_.empty()) {
        // With a budget of 256 MiB, two held steps of 100 MiB and a new one of 100 MiB, the sum of
        // 300 is too much, so the oldest goes to disk and 100 + 100 fits.
        std::size_t i = 0;
        while (i < undo_.size() && (undo_[i].file || undo_[i].size == 0)) ++i;
        if (i == undo_.size()) break;
        State& state = undo_[i];
        // Steps older than this one give up their disk space first; pop_front on a deque leaves
        // the reference to a later element valid.
        if (state.size <= diskBudget_) {
            while (onDisk_ + state.size > diskBudget_ && &undo_.front() != &state) dropOldest();
            if (onDisk_ + state.size <= diskBudget_ && spill(state)) continue;
        }
        // It cannot go to disk: it and every older step go.
        while (!undo_.empty() && &undo_.front() != &undo_[i]) dropOldest();
        dropOldest();
    }
    return held_ + size <= budget_;
}

EditHistory::State EditHistory::store(const std::uint8_t* bytes, std::uint64_t size, HeapBlock* owned,
                                      const CVarnel& record, bool modified, const std::string& name) {
    State state{HeapBlock(), nullptr, size, record.wavHeader, record.treeHead, modified, name};
    if (owned) state.buffer = std::move(*owned);
    else if (size != 0) {
        state.buffer = HeapBlock::allocate(size, kNoMemory);
        std::memcpy(state.buffer.data(), bytes, size);
    }
    return state;
}

bool EditHistory::keep(const CVarnel& record, bool modified, const std::string& name) {
    // A new edit ends the redo branch, whose bytes must leave the totals before the deque is
    // emptied.
    for (const State& state : redo_) account(state, false);
    redo_.clear();
    const std::uint64_t size = record.pBuffer.size();
    bool toDisk = false;
    if (!makeRoom(size, toDisk)) {
        if (toDisk || size > budget_) {
            clear();
            notice_ = "This " + name + " cannot be undone: its state is larger than the undo budget.";
            return false;
        }
    }
    try {
        if (toDisk) {
            State state{HeapBlock(), std::unique_ptr<std::FILE, FileCloser>(OpenScratchFile()), size, record.wavHeader,
                        record.treeHead, modified, name};
            if (!state.file || std::fwrite(record.pBuffer.data(), 1, size, state.file.get()) != size ||
                std::fflush(state.file.get()) != 0)
                throw Failure("The undo step could not be written");
            account(state, true);
            undo_.push_back(std::move(state));
        } else {
            State state = store(record.pBuffer.data(), size, nullptr, record, modified, name);
            account(state, true);
            undo_.push_back(std::move(state));
        }
    } catch (const Failure&) {
        // The failure is not passed on, so perform still runs the edit, only without an undo step.
        clear();
        notice_ = "This " + name + " cannot be undone: there is no room to keep its state.";
        return false;
    }
    return true;
}

void EditHistory::dropLast() {
    account(undo_.back(), false);
    undo_.pop_back();
}

bool EditHistory::swapIn(CVarnel& record, bool& modified, std::deque<State>& from, std::deque<State>& to) {
    if (from.empty()) return false;
    State& last = from.back();
    // A step on disk is read back before anything changes.
    HeapBlock buffer;
    if (last.file) {
        buffer = HeapBlock::allocate(last.size, kNoMemory);
        if (std::fseek(last.file.get(), 0, SEEK_SET) != 0 ||
            std::fread(buffer.data(), 1, last.size, last.file.get()) != last.size)
            throw Failure("The undo step " + last.name + " could not be read back");
    } else {
        buffer = std::move(last.buffer);
    }
    State step = std::move(last);
    from.pop_back();
    // The moved step still owns its file here, so the bytes leave the right total; the file closes
    // when step goes out of scope.
    account(step, false);
    const std::uint64_t size = record.pBuffer.size();
    // The replaced state takes over the step's name, so an undone Normalize is offered as
    // Normalize to redo.
    State now{std::move(record.pBuffer), nullptr, size, record.wavHeader, record.treeHead, modified, step.name};
    record.pBuffer = std::move(buffer);
    record.wavHeader = step.wavHeader;
    record.treeHead = step.treeHead;
    // The record's sample pointers have to be set again because its buffer was exchanged.
    record.SetViews();
    modified = step.modified;
    account(now, true);
    to.push_back(std::move(now));
    // The state put aside may not fit in memory: it goes to disk when it can.
    if (held_ > budget_) spill(to.back());
    return true;
}

bool EditHistory::undo(CVarnel& record, bool modified) {
    swapIn(record, modified, undo_, redo_);
    return modified;
}

bool EditHistory::redo(CVarnel& record, bool modified) {
    swapIn(record, modified, redo_, undo_);
    return modified;
}

void EditHistory::clear() {
    undo_.clear();
    redo_.clear();
    held_ = 0;
    onDisk_ = 0;
}

}  // namespace varnel
