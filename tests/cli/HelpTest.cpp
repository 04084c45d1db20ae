// The help and the manual page come from the command table: every command has a
// summary and a help line for each of its options, and the manual lists them all.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "cli/Cli.h"

namespace {

TEST(Help, EveryCommandAndOptionIsDescribed) {
    for (const auto& command : varnel::cli::Commands()) {
        SCOPED_TRACE(command.name);
        EXPECT_STRNE(command.summary, "");
        std::ostringstream help;
        varnel::cli::PrintCommandHelp(command, help);
        for (const auto* list : {&command.valueOptions, &command.flagOptions})
            for (const std::string& option : *list) {
                bool described = false;
                for (const auto& line : command.options) described |= option == line.name && *line.text;
                EXPECT_TRUE(described) << "--" << option << " has no help line";
                EXPECT_NE(help.str().find("--" + option), std::string::npos) << help.str();
            }
    }
}

// The manual the build made (and install ships) names every command and option.
TEST(Help, TheManualPageListsEveryCommand) {
    std::ifstream file(VARNEL_MANPAGE);
    ASSERT_TRUE(file) << VARNEL_MANPAGE;
    const std::string page{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::ostringstream fresh;
    varnel::cli::WriteManPage(fresh);
    EXPECT_EQ(page, fresh.str()) << "the built manual page is out of date";
    auto roff = [](std::string text) {
        for (std::size_t at = 0; (at = text.find('-', at)) != std::string::npos; at += 2) text.insert(at, "\\");
        return text;
    };
    for (const auto& command : varnel::cli::Commands()) {
        EXPECT_NE(page.find(".SS " + roff(command.name) + "\n"), std::string::npos) << command.name;
        for (const auto& option : command.options)
            EXPECT_NE(page.find(".B " + roff(std::string("--") + option.name)), std::string::npos) << option.name;
    }
    EXPECT_EQ(page.rfind(".TH VARNEL\\-CLI 1 ", 0), 0u);
}

}  // namespace
