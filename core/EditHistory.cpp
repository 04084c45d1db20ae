#include "core/EditHistory.h"

#include <cstring>

#include "core/Varnel.h"
#include "platform/Failure.h"

namespace varnel {

bool EditHistory::keep(const CVarnel& record, bool modified, const std::string& name) {
    for (const State& state : redo_) held_ -= state.buffer.size();
    redo_.clear();
    const std::uint64_t size = record.pBuffer.size();
    if (size > budget_) {
        clear();
        return false;
    }
    while (!undo_.empty() && held_ + size > budget_) {
        held_ -= undo_.front().buffer.size();
        undo_.pop_front();
    }
    State state{HeapBlock(), record.wavHeader, record.treeHead, modified, name};
    if (size != 0) {
        try {
            state.buffer = HeapBlock::allocate(size, "Bad Memory Allocation");
        } catch (const Failure&) {
            clear();
            return false;
        }
        std::memcpy(state.buffer.data(), record.pBuffer.data(), size);
    }
    held_ += size;
    undo_.push_back(std::move(state));
    return true;
}

void EditHistory::dropLast() {
    held_ -= undo_.back().buffer.size();
    undo_.pop_back();
}

bool EditHistory::swapIn(CVarnel& record, bool& modified, std::deque<State>& from, std::deque<State>& to) {
    if (from.empty()) return false;
    State step = std::move(from.back());
    from.pop_back();
    State now{std::move(record.pBuffer), record.wavHeader, record.treeHead, modified, step.name};
    // A recording may have changed the buffer's size: the held bytes follow.
    held_ = held_ - step.buffer.size() + now.buffer.size();
    record.pBuffer = std::move(step.buffer);
    record.wavHeader = step.wavHeader;
    record.treeHead = step.treeHead;
    record.SetViews();
    modified = step.modified;
    to.push_back(std::move(now));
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
}

}  // namespace varnel
