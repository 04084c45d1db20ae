// The command table stays consistent as commands are added: one entry per number,
// no two items on one menu or toolbar place, a handler for every command that can be
// enabled, and every entry reachable through the frame's actions.
#include <map>
#include <set>
#include <utility>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "ops/Operation.h"

using namespace apptest;

namespace {
using CommandTableTest = AppFixture;
}

TEST_F(CommandTableTest, EntriesAreUniqueAndHandled) {
    std::set<int> ids;
    std::set<std::pair<Popup, int>> menuPlaces;
    std::set<int> toolbarSlots;
    for (const CommandEntry& entry : Commands()) {
        EXPECT_TRUE(ids.insert(entry.id).second) << "number twice: " << entry.id;
        if (entry.menu.popup != Popup::None) {
            EXPECT_TRUE(menuPlaces.insert({entry.menu.popup, entry.menu.slot}).second) << "menu place twice: " << entry.id;
        }
        if (entry.toolbarSlot) {
            EXPECT_TRUE(toolbarSlots.insert(entry.toolbarSlot).second) << "button twice: " << entry.id;
            EXPECT_NE(entry.icon, nullptr) << "button without picture: " << entry.id;
        }
        EXPECT_EQ(entry.run == nullptr, entry.enabled == Enabled::Never) << entry.id;
        EXPECT_EQ(FindCommand(entry.id), &entry);
    }
    EXPECT_EQ(FindCommand(1), nullptr);
}

TEST_F(CommandTableTest, EveryEntryHasItsActionAndAnUnknownNumberDoesNothing) {
    Start();
    for (const CommandEntry& entry : Commands()) {
        QAction* act = frame().action(entry.id);
        ASSERT_NE(act, nullptr) << entry.id;
        EXPECT_EQ(act->data().toInt(), entry.id);
    }
    frame().Dispatch(1);
    EXPECT_TRUE(app_->workbench().documents().empty());
    EXPECT_TRUE(messages_.shown().empty());
}

// Every operation of the operation table is a workbench command: its entry carries
// the table's number, text, prompt and menu place, and the number the frame knows it
// by (app/CommandIds.h) is the table's.
TEST_F(CommandTableTest, EveryOperationOfTheTableIsAMenuCommand) {
    const std::map<std::string, int> named = {
        {"normalize", cmd::Normalize},       {"adjust-zero", cmd::AdjustZero},
        {"derivative", cmd::Derivative},     {"smooth-level", cmd::SmoothLevel},
        {"smooth-fft", cmd::SmoothFft},      {"fft", cmd::Fft},
        {"resample2n", cmd::Resample2n},     {"correlation", cmd::ChannelCorrelation},
        {"histogram", cmd::Histogram},       {"histogram-log", cmd::HistogramLog},
        {"maxima-tree", cmd::MaximaTree},    {"maxima-skeleton", cmd::MaximaSkeleton},
        {"tree-histogram", cmd::TreeHistogram}, {"full-histogram", cmd::FullHistogram},
        {"full-tree", cmd::FullTree},
    };
    for (const varnel::ops::Operation& op : varnel::ops::Operations()) {
        SCOPED_TRACE(op.name);
        if (auto id = named.find(op.name); id != named.end()) {
            ASSERT_FALSE(op.menu.empty());
            EXPECT_EQ(op.menu.front().id, id->second);
        }
        for (const varnel::ops::MenuCommand& command : op.menu) {
            const CommandEntry* entry = FindCommand(command.id);
            ASSERT_NE(entry, nullptr);
            EXPECT_STREQ(entry->text, command.text);
            EXPECT_STREQ(entry->prompt, command.prompt);
            EXPECT_EQ(entry->menu.popup, std::string(command.popup) == "Edit" ? Popup::Edit : Popup::Test);
            EXPECT_EQ(entry->menu.slot, command.place);
            EXPECT_EQ(entry->toolbarSlot, command.toolbarSlot);
            EXPECT_EQ(entry->enabled, Enabled::WithDocument);
        }
    }
    const varnel::ops::MenuCommand* complete = nullptr;
    EXPECT_EQ(varnel::ops::OperationOfCommand(cmd::CompleteFullTree, &complete), varnel::ops::FindOperation("full-tree"));
    ASSERT_NE(complete, nullptr);
    EXPECT_TRUE(complete->preset.flag("complete"));
}
