// Undo and redo of in-place edits: exact bytes and modified flag back and forth, the
// step names, the memory budget, and edits that fail.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/EditHistory.h"
#include "support/SignalFixtures.h"

using varnel::EditHistory;

namespace {

// Header and samples are compared together, so an undo that restored only the samples would be
// noticed.
std::vector<std::uint8_t> BytesOf(const CVarnel& record) {
    return {record.pBuffer.data(), record.pBuffer.data() + record.pBuffer.size()};
}

// The samples run from 50 to 249. They are quiet and lie off zero, so both normalising and zero
// adjustment have something to change.
void Quiet16(CVarnel& record, std::size_t n) {
    std::vector<std::int16_t> samples(n);
    for (std::size_t i = 0; i < n; ++i) samples[i] = static_cast<std::int16_t>((i * 37) % 200 + 50);
    testfx::LoadSignal(record, testfx::PcmHeader(1, 16, static_cast<std::uint32_t>(n * 2)), samples);
}

}  // namespace

TEST(EditHistory, UndoAndRedoGiveTheExactBytesAndFlagOfEitherSide) {
    CVarnel record;
    Quiet16(record, 1000);
    const auto before = BytesOf(record);
    EditHistory history;
    EXPECT_FALSE(history.canUndo());
    // The second argument is the document's modified flag before the edit. The return value says
    // whether the edit can be undone.
    EXPECT_TRUE(history.perform(record, false, "Normalize", [&] { record.Normalize16(); }));
    const auto after = BytesOf(record);
    // Without a real change, the comparisons after undo and redo would hold even if neither did
    // anything.
    ASSERT_NE(before, after);
    EXPECT_EQ(history.undoName(), "Normalize");

    // Undo takes the current flag and returns the one stored with the step. The true given here is
    // kept for the way back, and the redo below returns it.
    EXPECT_FALSE(history.undo(record, true));  // the document was unmodified before
    EXPECT_EQ(BytesOf(record), before);
    // The restored bytes may sit in another block, so the sample pointer has to be set to match.
    EXPECT_EQ(record.pSamples16, reinterpret_cast<std::int16_t*>(record.pBuffer.data() + varnel::kHeaderSize));
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.redoName(), "Normalize");

    EXPECT_TRUE(history.redo(record, false));
    EXPECT_EQ(BytesOf(record), after);
    EXPECT_EQ(history.undoName(), "Normalize");
    EXPECT_FALSE(history.canRedo());
    // With nothing to redo, the record and the flag stay.
    EXPECT_TRUE(history.redo(record, true));
    EXPECT_EQ(BytesOf(record), after);
}

TEST(EditHistory, StepsUndoInReverseOrderAndANewEditDropsTheRedoSteps) {
    CVarnel record;
    Quiet16(record, 500);
    const auto original = BytesOf(record);
    EditHistory history;
    history.perform(record, false, "Adjust Zero", [&] { record.AdjustZero16(); });
    const auto adjusted = BytesOf(record);
    // Two operations inside one call form a single step, so one undo takes both back.
    history.perform(record, true, "Derivative", [&] {
        record.Derivative16();
        record.Normalize16();
    });
    EXPECT_EQ(history.undoName(), "Derivative");
    // Each step carries its own flag: this one began on a modified document and returns true, the
    // first one began unmodified and returns false.
    EXPECT_TRUE(history.undo(record, true));
    EXPECT_EQ(BytesOf(record), adjusted);
    EXPECT_EQ(history.undoName(), "Adjust Zero");
    EXPECT_FALSE(history.undo(record, true));
    EXPECT_EQ(BytesOf(record), original);
    // Redo starts with the step undone last, which is the oldest edit.
    EXPECT_EQ(history.redoName(), "Adjust Zero");

    // The steps waiting for redo started from a state that this edit leaves behind, so they are
    // dropped.
    history.perform(record, false, "Normalize", [&] { record.Normalize16(); });
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.undoName(), "Normalize");
    history.undo(record, true);
    EXPECT_EQ(BytesOf(record), original);
}

TEST(EditHistory, TheBudgetDropsTheOldestStepsAndRefusesOversizedOnes) {
    CVarnel record;
    Quiet16(record, 1000);  // 2044 bytes a snapshot
    const std::uint64_t snapshot = record.pBuffer.size();
    // Room for two snapshots of 2044 bytes and 10 bytes more, 4098 in all; a third would need
    // 6132. The second budget, for disk, is zero.
    EditHistory history(2 * snapshot + 10, 0);  // in memory only
    // The edit is the same each time and only the name changes, so the names tell which steps are
    // left.
    for (const char* name : {"Adjust Zero", "Normalize", "Derivative"})
        EXPECT_TRUE(history.perform(record, true, name, [&] { record.AdjustZero16(); }));
    EXPECT_EQ(history.bytesHeld(), 2 * snapshot);
    history.undo(record, true);
    history.undo(record, true);
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.redoName(), "Normalize");
    // Undone steps still count against the budget, because each one holds the bytes that its redo
    // needs.
    EXPECT_EQ(history.bytesHeld(), 2 * snapshot);

    EXPECT_EQ(history.takeNotice(), "Undo dropped its oldest step, Adjust Zero, to stay within its budget.");
    EXPECT_EQ(history.takeNotice(), "");  // said once
    // One byte less than a snapshot needs: no step can be kept, and dropping older ones would not
    // help.
    EditHistory small(snapshot - 1, 0);
    EXPECT_FALSE(small.perform(record, true, "Normalize", [&] { record.Normalize16(); }));
    EXPECT_FALSE(small.canUndo());
    EXPECT_EQ(small.bytesHeld(), 0u);
    EXPECT_NE(small.takeNotice().find("cannot be undone"), std::string::npos);
}

// Steps beyond the memory budget go to temporary files: every step of a long edit
// chain comes back exactly, the disk budget drops the oldest and says so, and the
// default budgets keep 8 steps of a 1-hour stereo recording at 48000 Hz.
TEST(EditHistory, StepsBeyondMemoryGoToDiskAndComeBackExactly) {
    CVarnel record;
    Quiet16(record, 1000);
    const std::uint64_t snapshot = record.pBuffer.size();
    EditHistory history(snapshot + 10, 3 * snapshot);  // one step in memory, three on disk
    // Entry 0 is the signal before any edit, and entry k the signal after edit k.
    std::vector<std::vector<std::uint8_t>> states{BytesOf(record)};
    const char* names[] = {"Adjust Zero", "Derivative", "Normalize", "Derivative", "Derivative"};
    for (const char* name : names) {
        EXPECT_TRUE(history.perform(record, true, name, [&] {
            record.Derivative16();
            record.Normalize16();
        }));
        states.push_back(BytesOf(record));
    }
    // Five edits with room for four steps: the first can no longer be undone, so going back ends
    // at states[1] and not at the original.
    EXPECT_EQ(history.steps(), 4u);  // 1 in memory, 3 on disk: the oldest was dropped
    EXPECT_EQ(history.bytesHeld(), snapshot);
    EXPECT_EQ(history.bytesOnDisk(), 3 * snapshot);
    EXPECT_EQ(history.takeNotice(), "Undo dropped its oldest step, Adjust Zero, to stay within its budget.");
    for (std::size_t back = 1; back <= 4; ++back) {
        history.undo(record, true);
        // One step back from six states is states[4], and four steps back is states[1].
        EXPECT_EQ(BytesOf(record), states[states.size() - 1 - back]) << back;
    }
    EXPECT_FALSE(history.canUndo());
    // Counts from 3 down to 0 without an unsigned value going below zero, so the redos run from
    // states[2] up to states[5].
    for (std::size_t again = 4; again-- > 0;) {
        history.redo(record, true);
        EXPECT_EQ(BytesOf(record), states[states.size() - 1 - again]) << again;
    }
    // One such snapshot is 691,200,044 bytes. Eight are 5,529,600,352, more than 32 bits can hold,
    // hence the 64-bit type.
    constexpr std::uint64_t kHourStereo = 44 + std::uint64_t{3600} * 48000 * 4;
    // A snapshot of this size does not fit in memory at all, so the disk budget has to carry all
    // eight steps.
    EXPECT_LT(EditHistory::kDefaultBudget, kHourStereo);
    EXPECT_GE(EditHistory::kDefaultDiskBudget, 8 * kHourStereo);
}

TEST(EditHistory, AFailingEditLeavesNoStepAndASnapshotThatCannotBeHadClearsTheHistory) {
    CVarnel record;
    Quiet16(record, 100);
    EditHistory history;
    history.perform(record, false, "Normalize", [&] { record.Normalize16(); });
    // The exception reaches the caller, and the snapshot taken for the failed edit is discarded,
    // so the step before it stays on top.
    EXPECT_THROW(history.perform(record, true, "Derivative", [] { throw std::runtime_error("no"); }),
                 std::runtime_error);
    EXPECT_EQ(history.undoName(), "Normalize");

    // The next block allocation is the snapshot itself. Without it the older steps go as well, as
    // an undo to one of them would pass over an edit that was never recorded.
    varnel::HeapBlock::failAfter(0);
    const bool kept = history.perform(record, true, "Adjust Zero", [&] { record.AdjustZero16(); });
    varnel::HeapBlock::failAfter(-1);
    EXPECT_FALSE(kept);
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.bytesHeld(), 0u);
}
