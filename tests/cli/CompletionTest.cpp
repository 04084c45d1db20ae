// The bash completion made from the command table offers the commands, each command's
// own options and the common ones, the words of a value list, files and folders where
// an option takes them, and nothing for a number.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/RunCli.h"
#include "support/ScratchFiles.h"

namespace {

// What the completion offers for the words typed so far (the last one being completed),
// one per line in bash's order.
std::string Offered(const std::string& script, const std::vector<std::string>& words) {
    std::string line = "bash -c 'source \"" + script + "\"; COMP_WORDS=(";
    for (const std::string& word : words) line += "\"" + word + "\" ";
    line += "); COMP_CWORD=" + std::to_string(words.size() - 1) +
            "; _varnel_cli; printf \"%s\\n\" \"${COMPREPLY[@]}\"' 2>&1";
    std::string offered = clifx::RunShell(line).out;
    if (offered == "\n") offered.clear();
    return offered;
}

TEST(Completion, OffersWhatTheCommandTableAccepts) {
    const std::string script = testfx::TestScratchPath("varnel-cli.bash");
    {
        std::ofstream out(script);
        varnel::cli::WriteBashCompletion(out);
    }
    const std::string folder = testfx::TestScratchPath("inputs");
    std::filesystem::create_directories(folder + "/sub");
    testfx::WriteBytes(folder + "/take.wav", {});
    struct Case {
        std::vector<std::string> words;
        std::string offered;
    } cases[] = {
        {{"varnel-cli", "maxima-"}, "maxima-tree\nmaxima-skeleton\n"},
        {{"varnel-cli", "help", "histogram"}, "histogram\nhistogram-log\n"},
        {{"varnel-cli", "fft", "--ex"}, "--export\n"},
        {{"varnel-cli", "full-tree", "--c"}, "--complete\n"},
        {{"varnel-cli", "import", "--progress", "--b"}, "--bits\n"},
        {{"varnel-cli", "export", "--format", ""}, "csv\njson\nnpy\n"},
        {{"varnel-cli", "export", "--format", "=", "j"}, "json\n"},
        {{"varnel-cli", "info", "--seed", "t"}, "time\n"},
        {{"varnel-cli", "maxima-tree", "--levels", ""}, ""},
        {{"varnel-cli", "fft", "-o", folder + "/t"}, folder + "/take.wav\n"},
        {{"varnel-cli", "fft", folder + "/ta"}, folder + "/take.wav\n"},
        {{"varnel-cli", "save", "-O", folder + "/"}, folder + "/sub\n"},
        {{"varnel-cli", "no-such-command", "--"}, ""},
    };
    for (const Case& c : cases) {
        std::string typed;
        for (const std::string& word : c.words) typed += word + " ";
        EXPECT_EQ(Offered(script, c.words), c.offered) << typed;
    }
    // Every command offers each of its options and the common ones.
    for (const varnel::cli::Command& command : varnel::cli::Commands()) {
        const std::string offered = Offered(script, {"varnel-cli", command.name, "--"});
        std::vector<std::string> options = command.valueOptions;
        options.insert(options.end(), command.flagOptions.begin(), command.flagOptions.end());
        for (const char* common : {"seed", "threads", "jobs", "quiet", "progress", "help"}) options.push_back(common);
        for (const std::string& option : options)
            EXPECT_NE(offered.find("--" + option + "\n"), std::string::npos) << command.name << " --" << option;
    }
}

}  // namespace
