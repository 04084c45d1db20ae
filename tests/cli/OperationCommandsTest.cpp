// Every operation of the operation table is a command of varnel-cli, with an option
// for each of its parameters (and --export and its --format for those that keep their
// numbers).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "cli/Cli.h"
#include "ops/Operation.h"

namespace {

TEST(OperationCommands, EveryOperationIsACommandWithAnOptionPerParameter) {
    std::set<std::string> names;
    for (const auto& command : varnel::cli::Commands())
        EXPECT_TRUE(names.insert(command.name).second) << "command twice: " << command.name;
    for (const varnel::ops::Operation& op : varnel::ops::Operations()) {
        SCOPED_TRACE(op.name);
        const varnel::cli::Command* command = varnel::cli::FindCommand(op.name);
        ASSERT_NE(command, nullptr);
        EXPECT_STREQ(command->summary, op.summary);
        std::set<std::string> options(command->valueOptions.begin(), command->valueOptions.end());
        options.insert(command->flagOptions.begin(), command->flagOptions.end());
        std::set<std::string> expected;
        for (const auto& p : op.parameters) expected.insert(p.name);
        if (op.keepsNumbers()) expected.insert({"export", "format"});
        EXPECT_EQ(options, expected);
        for (const auto& p : op.parameters) {
            const auto& list = p.type == varnel::ops::Type::Flag ? command->flagOptions : command->valueOptions;
            EXPECT_NE(std::find(list.begin(), list.end(), p.name), list.end()) << p.name;
        }
    }
}

}  // namespace
