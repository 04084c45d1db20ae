// The command table stays consistent as commands are added: one entry per number,
// no two items on one menu or toolbar place, a handler for every command that can be
// enabled, and every entry reachable through the frame's actions.
#include <map>
#include <set>
#include <utility>

#include "AppTestSupport.h"
#include "app/CommandTable.h"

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
